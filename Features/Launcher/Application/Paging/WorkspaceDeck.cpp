/*
 * Describes the workspace as a row of slots built on demand from the composition and the grid's
 * page count. The page count, the library's index and the kind of a page all read that one list,
 * so they cannot disagree.
 */
#include "Features/Launcher/Application/Paging/WorkspaceDeck.h"

WorkspaceDeck WorkspaceDeck::make(LauncherNavigationMode navigation, bool showsGrid, bool showsLibrary,
                                  int gridPageCount) {
    // The grid's page count is dropped to 0 here, so library-only decks from this function compare
    // equal whatever count was passed.
    if (!showsGrid)
        return {WorkspaceComposition::libraryOnly(), 0};
    const BrowseMode mode =
        navigation == LauncherNavigationMode::scroll ? BrowseMode::scrolling : BrowseMode::paged;
    return {showsLibrary ? WorkspaceComposition::gridPlusLibrary(mode) : WorkspaceComposition::gridOnly(mode),
            gridPageCount};
}

QList<WorkspaceDeck::Slot> WorkspaceDeck::slots() const {
    if (composition.kind == WorkspaceComposition::Kind::libraryOnly)
        return {Slot::library};
    // A negative count gives no grid slots. With 3 grid pages the library, if shown, gets index 3.
    QList<Slot> result(qMax(0, gridPageCount), Slot::grid);
    if (composition.kind == WorkspaceComposition::Kind::gridPlusLibrary)
        result.append(Slot::library);
    return result;
}

int WorkspaceDeck::pageCount() const {
    return int(slots().size());
}

std::optional<int> WorkspaceDeck::libraryPageIndex() const {
    const qsizetype index = slots().indexOf(Slot::library);
    return index < 0 ? std::nullopt : std::optional<int>(int(index));
}

bool WorkspaceDeck::isLibraryPage(int index) const {
    // An index out of range has no kind, and an empty optional equals no slot, so the answer is
    // false.
    return kind(index) == Slot::library;
}

std::optional<WorkspaceDeck::Slot> WorkspaceDeck::kind(int index) const {
    const QList<Slot> all = slots();
    if (index < 0 || index >= all.size())
        return std::nullopt;
    return all.at(index);
}
