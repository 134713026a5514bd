#pragma once

// What the folder open and close transition shows at one progress step.
struct FolderTransitionSnapshot {
    double progress = 0;        // 0 (the folder icon in the grid) to 1 (the panel at rest)
    double gridAlpha = 0;       // the panel glass: 0 below 0.9, rising to 1 at 1.0
    bool isGridVisible = false; // equal to isGridInteractive
    bool isGridInteractive = false;
    double scrimAlpha = 0; // 0.5 × progress

    // The snapshot of a clamped `progress` with the step's interactivity.
    static FolderTransitionSnapshot make(double progress, bool isGridInteractive);

    friend bool operator==(const FolderTransitionSnapshot&, const FolderTransitionSnapshot&) = default;
};
