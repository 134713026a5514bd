#pragma once

// The launcher grid's opacity behind a folder: hidden until the content is revealed, 0.6 while a
// dragged app is leaving the open folder (the grid is where it will land), fading out as the
// background dims for an open folder (`dimming` from 0, not dimmed, to 1, dimmed), else fully shown.
namespace FolderContentTransition {

double gridOpacity(bool contentRevealed, bool isFolderOpen, bool isExitingFolder, double dimming);

} // namespace FolderContentTransition
