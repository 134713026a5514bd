/*
 * Keeps the selected grid cell for keyboard use as an index into the filtered items, plus a flag
 * for whether keyboard navigation is active. Arrow moves shift the index, then turn the page
 * through the injected callback if the index landed on another page; page turns in their own right
 * carry an active selection along. Page and row arithmetic rests on the item count, page size and
 * column count read afresh from the view model, so nothing here caches the layout. Scroll mode
 * runs through the same arithmetic as one single page.
 */
#include "Features/Launcher/Presentation/Keyboard/KeyboardNavigationController.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeGridIndex.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/KeyCodeMap.h"

#include <algorithm>

// Steps are (dx, dy) with y growing downwards, matching moveSelection, which adds dy whole rows to
// the index. Any other key gives no value.
std::optional<std::pair<int, int>> arrowDelta(quint16 keyCode) {
    switch (keyCode) {
    case KeyCodeMap::leftArrow:
        return std::pair(-1, 0);
    case KeyCodeMap::rightArrow:
        return std::pair(1, 0);
    case KeyCodeMap::downArrow:
        return std::pair(0, 1);
    case KeyCodeMap::upArrow:
        return std::pair(0, -1);
    default:
        return std::nullopt;
    }
}

const QSet<quint16>& KeyboardNavigationController::navigationKeyCodes() {
    static const QSet<quint16> codes = {KeyCodeMap::returnKey,  KeyCodeMap::tab,       KeyCodeMap::leftArrow,
                                        KeyCodeMap::rightArrow, KeyCodeMap::downArrow, KeyCodeMap::upArrow};
    return codes;
}

KeyboardNavigationController::KeyboardNavigationController(LauncherViewModel& appStore,
                                                           PageTurner animateToPage, QObject* parent)
    : QObject(parent)
    , m_appStore(appStore)
    , m_animateToPage(std::move(animateToPage)) {}

bool KeyboardNavigationController::isScrollMode() const {
    return m_appStore.preferences().navigationModeValue() == LauncherNavigationMode::scroll;
}

// Scroll mode counts all visible items as one page, so index / itemsPerPage() is 0 for each valid
// index. The floor of 1 keeps the divisions and modulos elsewhere defined when the grid is empty.
int KeyboardNavigationController::itemsPerPage() const {
    if (isScrollMode())
        return std::max(1, itemCount());
    return std::max(1, m_appStore.preferences().itemsPerPage());
}

int KeyboardNavigationController::columns() const {
    return int(std::max<qint64>(1, m_appStore.preferences().gridColumns()));
}

// In scroll mode the count comes from ScrollModeGridIndex, and selectedItem() must resolve the
// index through the same helper, not by indexing the filtered list directly.
int KeyboardNavigationController::itemCount() const {
    const QList<LauncherItem>& items = m_appStore.state().filteredItems();
    return isScrollMode() ? ScrollModeGridIndex::visibleCount(items) : int(items.size());
}

int KeyboardNavigationController::currentPage() const {
    return isScrollMode() ? 0 : m_appStore.state().currentPage();
}

std::optional<LauncherItem> KeyboardNavigationController::selectedItem() const {
    if (!m_selectedIndex)
        return std::nullopt;
    const QList<LauncherItem>& items = m_appStore.state().filteredItems();
    if (isScrollMode())
        return ScrollModeGridIndex::item(items, *m_selectedIndex);
    if (*m_selectedIndex < 0 || *m_selectedIndex >= items.size())
        return std::nullopt;
    return items[*m_selectedIndex];
}

// Needs a selection: the index is dereferenced unchecked, so callers set it first.
void KeyboardNavigationController::followSelection(bool animated) {
    const int page = *m_selectedIndex / itemsPerPage();
    if (page != currentPage())
        navigateToPage(page, animated);
}

void KeyboardNavigationController::setSelectedIndex(std::optional<int> index) {
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

void KeyboardNavigationController::setActive(bool active) {
    if (active == m_isActive)
        return;
    m_isActive = active;
    Q_EMIT keyboardNavigationActiveChanged();
}

// Returns true only for the call that switches navigation on, so a caller can tell that key press
// from later ones.
bool KeyboardNavigationController::beginNavigationIfNeeded() {
    if (m_isActive)
        return false;
    // Must come before clampSelection(), which does nothing while inactive.
    setActive(true);
    setSelectionToPageStart(currentPage());
    clampSelection();
    return true;
}

// With 35 per page and 50 items, page 1 selects 35; page 2 would start at 70, so the last item,
// 49, is taken. An empty grid clears the selection.
void KeyboardNavigationController::setSelectionToPageStart(int page) {
    const int start = page * itemsPerPage();
    const int count = itemCount();
    if (start >= 0 && start < count)
        setSelectedIndex(start);
    else
        setSelectedIndex(count > 0 ? std::optional<int>(count - 1) : std::nullopt);
}

void KeyboardNavigationController::clampSelection() {
    if (!m_isActive)
        return;
    const int count = itemCount();
    if (count == 0) {
        setSelectedIndex(std::nullopt);
        return;
    }
    setSelectedIndex(std::clamp(m_selectedIndex.value_or(0), 0, count - 1));
    followSelection(true);
}

void KeyboardNavigationController::setupInitialSelection() {
    if (!m_selectedIndex && itemCount() > 0)
        setSelectedIndex(0);
}

void KeyboardNavigationController::resetForWindowShown() {
    setActive(false);
    setSelectedIndex(0);
}

void KeyboardNavigationController::resetForWindowHidden() {
    setSelectedIndex(0);
}

void KeyboardNavigationController::resetForSearchTextChange(int itemCount) {
    if (itemCount != 0)
        setSelectedIndex(0);
    deactivate();
    clampSelection();
}

void KeyboardNavigationController::deactivate() {
    setActive(false);
}

void KeyboardNavigationController::moveSelection(int dx, int dy) {
    if (!m_selectedIndex)
        return;
    // A vertical step wins over dx. With 7 columns and 35 per page, down from 33 gives 40, which
    // is on page 1, so followSelection turns the page. Targets outside the list leave the
    // selection alone.
    const int target = dy != 0 ? *m_selectedIndex + dy * columns() : *m_selectedIndex + dx;
    if (target < 0 || target >= itemCount())
        return;
    setSelectedIndex(target);
    followSelection(true);
}

void KeyboardNavigationController::moveUp() {
    if (!m_selectedIndex) {
        moveSelection(0, -1);
        return;
    }
    // Row within the page: with 35 per page and 7 columns, index 44 is in row 1 and moves up to
    // 37, while 37 is in row 0. Up from the top row leaves keyboard navigation instead of going to
    // the previous page.
    const int row = (*m_selectedIndex % itemsPerPage()) / columns();
    if (row != 0) {
        moveSelection(0, -1);
        return;
    }
    setActive(false);
    setSelectedIndex(std::nullopt);
}

void KeyboardNavigationController::navigateToPage(int page, bool animated) {
    const LauncherState& state = m_appStore.state();
    // Without a search in paged mode, the larger of the filtered and full lists sets the last
    // reachable page; otherwise only the countable items do.
    const int count = state.searchText().isEmpty() && !isScrollMode()
                          ? int(std::max(state.filteredItems().size(), state.items().size()))
                          : itemCount();
    const int lastPage = std::max(count - 1, 0) / itemsPerPage();
    if (page < 0 || page > lastPage)
        return;
    m_animateToPage(page, animated);
    // When followSelection led here, the index already lies on this page, so keeping its position
    // yields the same index and no second change signal.
    if (m_isActive && m_selectedIndex) {
        if (const std::optional<int> index = desiredIndexForPageKeepingPosition(page))
            setSelectedIndex(index);
    }
}

void KeyboardNavigationController::navigateToNextPage() {
    navigateToPage(currentPage() + 1, true);
}

void KeyboardNavigationController::navigateToPreviousPage() {
    navigateToPage(currentPage() - 1, true);
}

// Keeps the slot within the page, or falls back to the page's last item. With 35 per page and 50
// items, going from 30 to page 1 asks for 65 and gets 49. A page without items gives no value, and
// navigateToPage then keeps the old selection.
std::optional<int> KeyboardNavigationController::desiredIndexForPageKeepingPosition(int targetPage) const {
    if (!m_selectedIndex)
        return std::nullopt;
    const int perPage = itemsPerPage();
    const int count = itemCount();
    const int position = *m_selectedIndex % perPage;
    const int candidate = position + perPage * targetPage;
    if (candidate >= 0 && candidate < count)
        return candidate;
    const int start = perPage * targetPage;
    const int end = std::min(count, (targetPage + 1) * perPage);
    if (end - 1 < start)
        return std::nullopt;
    return end - 1;
}

void KeyboardNavigationController::restoreSelection(const FolderInfo& folder) {
    if (!m_isActive)
        return;
    const QList<LauncherItem>& items = m_appStore.state().filteredItems();
    const LauncherItem cell = LauncherItem::folder(folder);
    // Scroll mode has a single page, so finding the folder's cell by id is enough and no page turn
    // follows.
    if (isScrollMode()) {
        if (const std::optional<int> index = ScrollModeGridIndex::index(items, cell.id()))
            setSelectedIndex(index);
        return;
    }
    for (int i = 0; i < items.size(); ++i) {
        if (items[i] == cell) {
            setSelectedIndex(i);
            // Calls the page callback directly and without animation; the index comes from the
            // list itself, so navigateToPage's range check isn't needed.
            m_animateToPage(i / itemsPerPage(), false);
            return;
        }
    }
}
