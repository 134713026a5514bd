/*
 * Derives a frame's glass and scrim strength from one progress; the glass gains whatever opacity
 * the flight gives up.
 */
#include "Features/Launcher/Presentation/FolderPresentation/FolderTransitionSnapshot.h"

#include "Features/Launcher/Presentation/FolderPresentation/FolderHandoff.h"

FolderTransitionSnapshot FolderTransitionSnapshot::make(double progress, bool isGridInteractive) {
    return {progress, 1 - FolderHandoff::flightAlpha(progress), isGridInteractive, isGridInteractive,
            0.5 * progress};
}
