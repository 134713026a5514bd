#include "Features/Launcher/Presentation/Folder/FolderContentTransition.h"

double FolderContentTransition::gridOpacity(bool contentRevealed, bool isFolderOpen, bool isExitingFolder,
                                            bool isBackgroundDimmed) {
    if (!contentRevealed)
        return 0;
    if (isFolderOpen && isExitingFolder)
        return 0.6;
    return isBackgroundDimmed ? 0 : 1;
}
