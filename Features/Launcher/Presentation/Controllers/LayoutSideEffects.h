#pragma once

#include <functional>

// The callbacks through which the layout editors ask the launcher to follow an edit. Each does
// nothing until the hub binds it.
struct LayoutSideEffects {
    // The items changed; the filtered items must follow now.
    std::function<void()> filteredChanged = [] {};
    // The grid must redraw.
    std::function<void()> gridRefresh = [] {};
    // A folder edit happened.
    std::function<void()> layoutMutated = [] {};
    // Compaction with refresh and redraw; bound by the hub, fired by no editor.
    std::function<void()> deferredCompact = [] {};
    // The layout must be stored.
    std::function<void()> saveRequested = [] {};
};
