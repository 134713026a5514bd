#pragma once

#include "Features/Launcher/Public/LauncherNavigationMode.h"

#include <QList>

#include <optional>

// How the grid moves while it is shown.
enum class BrowseMode { paged, scrolling, library };

// Which surfaces the workspace shows, and the grid's browse mode where it shows the grid.
struct WorkspaceComposition {
    enum class Kind { gridOnly, gridPlusLibrary, libraryOnly };
    Kind kind = Kind::libraryOnly;
    BrowseMode mode = BrowseMode::paged; // ignored for libraryOnly

    static WorkspaceComposition gridOnly(BrowseMode mode) { return {Kind::gridOnly, mode}; }
    static WorkspaceComposition gridPlusLibrary(BrowseMode mode) { return {Kind::gridPlusLibrary, mode}; }
    static WorkspaceComposition libraryOnly() { return {Kind::libraryOnly, BrowseMode::paged}; }

    friend bool operator==(const WorkspaceComposition& a, const WorkspaceComposition& b) {
        return a.kind == b.kind && (a.kind == Kind::libraryOnly || a.mode == b.mode);
    }
};

// The horizontal slots of the workspace: the grid's pages, then the library page where it is shown.
struct WorkspaceDeck {
    enum class Slot { grid, library };

    WorkspaceComposition composition;
    int gridPageCount = 0;

    // Without the grid the library is shown alone, whatever showsLibrary says.
    static WorkspaceDeck make(LauncherNavigationMode navigation, bool showsGrid, bool showsLibrary,
                              int gridPageCount);

    QList<Slot> slots() const;
    int pageCount() const;
    std::optional<int> libraryPageIndex() const;
    bool isLibraryPage(int index) const;
    std::optional<Slot> kind(int index) const;

    friend bool operator==(const WorkspaceDeck&, const WorkspaceDeck&) = default;
};
