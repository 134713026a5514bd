#pragma once

// The launcher grid's opacity behind a folder: hidden until the content is revealed, 0.6 while a
// dragged app is leaving the open folder (the grid is where it will land), hidden while the
// background is dimmed for an open folder, else fully shown.
namespace FolderContentTransition {

double gridOpacity(bool contentRevealed, bool isFolderOpen, bool isExitingFolder, bool isBackgroundDimmed);

} // namespace FolderContentTransition
