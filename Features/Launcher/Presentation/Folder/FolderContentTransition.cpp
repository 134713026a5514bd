/*
 * The first matching rule wins, so leaving an open folder overrides the dimming; otherwise a
 * dimming of 0.3 gives 0.7.
 */
#include "Features/Launcher/Presentation/Folder/FolderContentTransition.h"

#include <algorithm>

double FolderContentTransition::gridOpacity(bool contentRevealed, bool isFolderOpen, bool isExitingFolder,
                                            double dimming) {
    if (!contentRevealed)
        return 0;
    if (isFolderOpen && isExitingFolder)
        return 0.6;
    return 1 - std::clamp(dimming, 0.0, 1.0);
}
