#pragma once

// What a drag grid allows. The engine reads only `allowsEdgePaging`; the other two are for the
// grid's own views.
struct LauncherDragCapabilities {
    bool allowsFolders = false;
    bool allowsEdgePaging = false;
    bool showsPreview = false;

    friend bool operator==(const LauncherDragCapabilities&, const LauncherDragCapabilities&) = default;
};
