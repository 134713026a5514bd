#pragma once

#include "Features/Launcher/Public/LauncherItem.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <optional>
#include <utility>

struct FolderInfo;
class LauncherViewModel;

// The step of an arrow key's code: Left (−1, 0), Right (1, 0), Down (0, 1), Up (0, −1); none for any
// other key. The open folder's keyboard handling uses it too.
std::optional<std::pair<int, int>> arrowDelta(quint16 keyCode);

// The keyboard selection of the launcher grid: an index and whether keyboard navigation is under
// way (the grids draw the selection only then). In the paged mode the index is a position in the
// filtered items, empty cells included, and moves go by columns and rows over that flat list, never
// wrap, and turn the page so the selection stays on the page shown; a page turn keeps the
// selection's row and column. In the scroll mode the index is a position in the vertical grid's
// visible list (the filtered items without empty cells), which is one tall page that scrolls
// instead of turning. Main thread only; writing an equal value notifies nobody.
class KeyboardNavigationController : public QObject {
    Q_OBJECT

public:
    // Turns the grid to a page: the page becomes current at once, the motion follows.
    using PageTurner = std::function<void(int page, bool animated)>;

    // Return, Tab and the four arrows.
    static const QSet<quint16>& navigationKeyCodes();

    KeyboardNavigationController(LauncherViewModel& appStore, PageTurner animateToPage,
                                 QObject* parent = nullptr);

    const std::optional<int>& selectedIndex() const { return m_selectedIndex; }
    bool isKeyboardNavigationActive() const { return m_isActive; }
    void setSelectedIndex(std::optional<int> index);
    // The item the selection stands on, read through the index of the current mode; none when
    // there is no selection or it lies outside the list.
    std::optional<LauncherItem> selectedItem() const;
    // The page the selection moves on: the grid's current page; always 0 in the scroll mode.
    int currentPage() const;

    // Starts navigation on the current page's first item; false when it was already under way.
    bool beginNavigationIfNeeded();
    void setSelectionToPageStart(int page);
    // Brings an active selection back into the list and onto its page.
    void clampSelection();
    // A selection that is not drawn yet.
    void setupInitialSelection();
    void resetForWindowShown();
    void resetForWindowHidden();
    void resetForSearchTextChange(int itemCount);
    // Ends navigation; the selection stays.
    void deactivate();

    void moveSelection(int dx, int dy);
    // Up: from a page's top row it ends navigation instead of leaving the page.
    void moveUp();
    void navigateToPage(int page, bool animated);
    void navigateToNextPage();
    void navigateToPreviousPage();
    // The index at the selection's row and column on another page, else that page's last item.
    std::optional<int> desiredIndexForPageKeepingPosition(int targetPage) const;
    // Puts the selection back on a folder's cell after the folder closes.
    void restoreSelection(const FolderInfo& folder);

Q_SIGNALS:
    void selectedIndexChanged();
    void keyboardNavigationActiveChanged();

private:
    bool isScrollMode() const;
    // Items on one page; in the scroll mode the whole visible list is one page.
    int itemsPerPage() const;
    int columns() const;
    int itemCount() const;
    void setActive(bool active);
    // Turns to the selection's page where it is not the current one.
    void followSelection(bool animated);

    LauncherViewModel& m_appStore;
    PageTurner m_animateToPage;
    std::optional<int> m_selectedIndex;
    bool m_isActive = false;
};
