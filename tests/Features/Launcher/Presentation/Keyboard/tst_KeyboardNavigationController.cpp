/*
 * Drives the keyboard selection of the launcher's grid without a window: items and preferences go
 * into a store, moves go to the controller, and the tests read back the selected index, the page,
 * the active flag and the recorded page turns. The controller asks for a page through a callback,
 * which the fixture answers by writing the page into the same state the controller works from.
 * Paged cases count positions in the filtered list, scroll cases in that list without its empty
 * cells. All cases share one store file, so the fixture sets the mode and grid size afresh.
 */
#include "Features/Launcher/Presentation/Keyboard/KeyboardNavigationController.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/KeyCodeMap.h"

#include "Support/HubFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Item i carries i in both its name and its path, so comparing two items also compares their
// positions. A count of 0 gives an empty list.
QList<LauncherItem> apps(int count) {
    QList<LauncherItem> items;
    for (int i = 0; i < count; ++i)
        items.append(LauncherItem::app(
            {QStringLiteral("App %1").arg(i), {}, QStringLiteral("/Apps/App%1.app").arg(i), std::nullopt}));
    return items;
}

// A 7 x 5 grid (35 items a page) whose page turns are recorded and take effect at once, as the
// paging engine's do.
struct Navigation {
    // The order of the members matters: keyboard is built from fixture.appStore and its callback
    // writes to turns, so both are declared before it and outlive it.
    HubFixture fixture;
    QList<std::pair<int, bool>> turns;
    KeyboardNavigationController keyboard;

    // The callback holds this, so a Navigation has to stay where it was built; a copy's controller
    // would still write to the first one.
    explicit Navigation(const QString& store)
        : fixture(store)
        , keyboard(fixture.appStore, [this](int page, bool animated) {
            // The page is in the state before the callback returns, so whatever the controller
            // does next already sees the new page.
            turns.append({page, animated});
            fixture.appStore.state().setCurrentPage(page);
        }) {
        // The preferences are stored between the cases: each starts in the paged mode.
        fixture.preferences.setNavigationModeValue(LauncherNavigationMode::pagination);
        fixture.preferences.setGridColumns(7);
        fixture.preferences.setGridRows(5);
    }
    LauncherState& state() { return fixture.appStore.state(); }
    // The scroll mode's list: 40 cells, empty at 2, 9 and 20, so 37 visible.
    void setScrollItems() {
        // This has to come after the constructor, which puts the mode back to paged. The change
        // lands in the shared store, and the next Navigation undoes it.
        fixture.preferences.setNavigationModeValue(LauncherNavigationMode::scroll);
        QList<LauncherItem> items = apps(40);
        for (const int hole : scrollHoles)
            items[hole] = LauncherItem::empty(QString::number(hole));
        // The full and the filtered list get the same items, as with no search under way;
        // positions in the tests refer to the filtered one.
        state().setItems(items);
        state().setFilteredItems(items);
    }
    // With these holes, visible 0 to 1 are filtered 0 to 1, visible 2 to 7 are 3 to 8, visible 8
    // to 17 are 10 to 19, and visible 18 to 36 are 21 to 39. The "item" column of the scroll cases
    // follows from this.
    static constexpr int scrollHoles[] = {2, 9, 20};
    void setItems(int count) {
        state().setItems(apps(count));
        state().setFilteredItems(apps(count));
    }
    // Navigation under way with `index` selected on its page.
    void selectActive(int index) {
        // The page goes first because beginning navigation selects the first item of the current
        // page. For index 75 that is page 2 and item 70, which the next call replaces by 75. The
        // record is cleared last, so it holds just the turns of the move under test.
        state().setCurrentPage(index / 35);
        keyboard.beginNavigationIfNeeded();
        keyboard.setSelectedIndex(index);
        turns.clear();
    }
};

} // namespace

class tst_KeyboardNavigationController : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // The directory lives as long as the test object, so every case opens the same file and finds
    // the preferences the case before it left.
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    // 7 columns, 5 rows, 80 items (pages 0 to 2, the last holding 70 to 79), navigation active.
    void movesAndPageTurns_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected"); // -1: no selection
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("active");
        // Down adds the 7 columns: 30 + 7 = 37, the top row of page 1 in the same column, 2. The
        // page has to follow the selection.
        QTest::newRow("30 Down: 37, page 1") << 30 << "down" << 37 << 1 << true;
        // Item 37 is in row 0 of its page, since 37 - 35 = 2. Up from there leaves the grid and
        // drops the selection instead of going back to item 30 on page 0.
        QTest::newRow("37 Up: top row of page 1 ends navigation") << 37 << "up" << -1 << 1 << false;
        QTest::newRow("34 Right: 35, page 1") << 34 << "right" << 35 << 1 << true;
        QTest::newRow("76 Down: 83 is beyond the list") << 76 << "down" << 76 << 2 << true;
        QTest::newRow("79 Right: nothing") << 79 << "right" << 79 << 2 << true;
        QTest::newRow("0 Left: nothing") << 0 << "left" << 0 << 0 << true;
        QTest::newRow("45 Up: one row up") << 45 << "up" << 38 << 1 << true;
        // The place on the page is kept: 40 - 35 = 5, and 70 + 5 = 75. For 68 it is 33, and 70 +
        // 33 = 103 passes the end, so the last item, 79, is taken.
        QTest::newRow("40 to page 2: same row and column, 75") << 40 << "page 2" << 75 << 2 << true;
        QTest::newRow("68 to page 2: 103 is beyond, the page's last item")
            << 68 << "page 2" << 79 << 2 << true;
        QTest::newRow("page 3 of 80: nothing") << 40 << "page 3" << 40 << 1 << true;
        QTest::newRow("page -1: nothing") << 3 << "page -1" << 3 << 0 << true;
        // Page 3 would start at 105, beyond the 80 items, so the selection falls back to 79. The
        // page stays 0, because choosing a page start moves the selection without turning the
        // page.
        QTest::newRow("page start 3 of 80: the last item") << 3 << "start 3" << 79 << 0 << true;
    }

    void movesAndPageTurns() {
        QFETCH(int, selected);
        QFETCH(QString, action);
        Navigation n(store());
        n.setItems(80);
        n.selectActive(selected);
        if (action == QLatin1String("down"))
            n.keyboard.moveSelection(0, 1);
        else if (action == QLatin1String("right"))
            n.keyboard.moveSelection(1, 0);
        else if (action == QLatin1String("left"))
            n.keyboard.moveSelection(-1, 0);
        else if (action == QLatin1String("up"))
            n.keyboard.moveUp();
        else if (action.startsWith(QLatin1String("page ")))
            n.keyboard.navigateToPage(action.mid(5).toInt(), true);
        else if (action.startsWith(QLatin1String("start ")))
            n.keyboard.setSelectionToPageStart(action.mid(6).toInt());
        // QTEST compares with the column of that name in the current row, which is why "expected",
        // "page" and "active" are not fetched above.
        QTEST(n.keyboard.selectedIndex().value_or(-1), "expected");
        QTEST(n.state().currentPage(), "page");
        QTEST(n.keyboard.isKeyboardNavigationActive(), "active");
        // Rows without a page turn pass here with an empty record; whether a page was turned is
        // checked by the "page" column.
        for (const auto& [page, animated] : std::as_const(n.turns))
            QVERIFY2(animated, "keyboard page turns animate");
    }

    // The scroll mode's one index: positions in the visible list (empty cells left out), moves by the
    // vertical grid's 7 columns over it, and no page turns. "item" is the filtered position of the
    // item the selection then stands on.
    void scrollModeMoves_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected"); // -1: no selection
        QTest::addColumn<int>("item");     // -1: none
        QTest::addColumn<bool>("active");
        // Counting in visible cells gives 3 + 7 = 10, which is filtered 12. Counting over the
        // filtered list would start at 4 and reach 11, a cell one column off on the screen.
        QTest::newRow("3 Down follows the visible rows: 10") << 3 << "down" << 10 << 12 << true;
        QTest::newRow("1 Right: the cell after the hole") << 1 << "right" << 2 << 3 << true;
        QTest::newRow("9 Up: 2") << 9 << "up" << 2 << 3 << true;
        QTest::newRow("5 Up: the top row ends navigation") << 5 << "up" << -1 << -1 << false;
        // In the paged grid index 35 would be the first item of page 1; here it must be reached
        // without a turn.
        QTest::newRow("28 Down: 35 stays on the one tall page") << 28 << "down" << 35 << 38 << true;
        QTest::newRow("31 Down: 38 is beyond the 37 visible") << 31 << "down" << 31 << 34 << true;
        QTest::newRow("36 Right: nothing after the last") << 36 << "right" << 36 << 39 << true;
        QTest::newRow("page 1: there is none") << 12 << "page 1" << 12 << 14 << true;
        QTest::newRow("page start: the first item") << 30 << "start" << 0 << 0 << true;
    }

    void scrollModeMoves() {
        QFETCH(int, selected);
        QFETCH(QString, action);
        QFETCH(int, item);
        Navigation n(store());
        n.setScrollItems();
        // Were this page counted, navigation would begin at 35 instead of 0.
        n.state().setCurrentPage(1); // a page left from the paged mode does not count
        QVERIFY(n.keyboard.beginNavigationIfNeeded());
        QCOMPARE(n.keyboard.selectedIndex(), 0);
        n.keyboard.setSelectedIndex(selected);
        if (action == QLatin1String("down"))
            n.keyboard.moveSelection(0, 1);
        else if (action == QLatin1String("right"))
            n.keyboard.moveSelection(1, 0);
        else if (action == QLatin1String("up"))
            n.keyboard.moveUp();
        else if (action == QLatin1String("page 1"))
            n.keyboard.navigateToNextPage();
        else if (action == QLatin1String("start"))
            n.keyboard.setSelectionToPageStart(n.keyboard.currentPage());
        QTEST(n.keyboard.selectedIndex().value_or(-1), "expected");
        QTEST(n.keyboard.isKeyboardNavigationActive(), "active");
        const std::optional<LauncherItem> selectedItem = n.keyboard.selectedItem();
        // The index alone could be right while the wrong cell is read, so the item is compared
        // too, through its filtered position. A row with -1 expects no item.
        QCOMPARE(selectedItem, item < 0 ? std::nullopt : std::optional(n.state().filteredItems()[item]));
        QVERIFY(n.turns.isEmpty());
    }

    void scrollModeClampsAndRestoresOverTheVisibleList() {
        Navigation n(store());
        n.setScrollItems();
        const FolderInfo folder{QStringLiteral("F"), QStringLiteral("Work"), {}, {}};
        QList<LauncherItem> items = n.state().filteredItems();
        // Filtered 25 has the three holes before it, so the folder is visible cell 22, the index
        // expected after restoring.
        items[25] = LauncherItem::folder(folder);
        n.state().setFilteredItems(items);
        n.keyboard.beginNavigationIfNeeded();
        // The setter takes the index as it is, even beyond the 37 visible cells. Bringing it back
        // into range, to 36, is left to clampSelection.
        n.keyboard.setSelectedIndex(39); // a filtered position, past the visible list
        n.keyboard.clampSelection();
        QCOMPARE(n.keyboard.selectedIndex(), 36);
        n.keyboard.restoreSelection(folder);
        QCOMPARE(n.keyboard.selectedIndex(), 22);
        QCOMPARE(n.keyboard.selectedItem(), LauncherItem::folder(folder));
        // One past the last visible cell is no item, although filtered position 37 holds an app.
        n.keyboard.setSelectedIndex(37);
        QCOMPARE(n.keyboard.selectedItem(), std::nullopt);
        QVERIFY(n.turns.isEmpty());
    }

    void aSearchLimitsThePagesToItsMatches() {
        Navigation n(store());
        n.setItems(80);
        n.state().setSearchText(QStringLiteral("app"));
        // The full list still has 80 items and a page 1. The 10 matches fill less than one page,
        // so a page count taken from the full list would wrongly allow the turn.
        n.state().setFilteredItems(apps(10));
        n.keyboard.navigateToPage(1, true);
        QVERIFY(n.turns.isEmpty());
        QCOMPARE(n.state().currentPage(), 0);
    }

    void pageStartWithoutItemsClearsTheSelection() {
        Navigation n(store());
        // A selection can be set while the list is empty; asking for a page start then has no item
        // to fall back on, and the index becomes empty rather than 0.
        n.keyboard.setSelectedIndex(4);
        n.keyboard.setSelectionToPageStart(3);
        QCOMPARE(n.keyboard.selectedIndex(), std::nullopt);
    }

    void beginningSelectsTheCurrentPagesFirstItemOnce() {
        Navigation n(store());
        n.setItems(80);
        n.state().setCurrentPage(1);
        QVERIFY(n.keyboard.beginNavigationIfNeeded());
        QCOMPARE(n.keyboard.selectedIndex(), 35);
        QVERIFY(n.keyboard.isKeyboardNavigationActive());
        n.keyboard.setSelectedIndex(40);
        // A second call while navigation is active returns false and leaves the selection at 40.
        // Callers can use the result to tell a press that starts navigation from one that should
        // move it.
        QVERIFY(!n.keyboard.beginNavigationIfNeeded());
        QCOMPARE(n.keyboard.selectedIndex(), 40);
        QVERIFY(n.turns.isEmpty());
    }

    void clampingFollowsAShorterList() {
        Navigation n(store());
        n.setItems(80);
        n.selectActive(75);
        n.setItems(20);
        n.keyboard.clampSelection();
        QCOMPARE(n.keyboard.selectedIndex(), 19);
        // Item 75 was on page 2 and item 19 is on page 0, so clamping also turns the page,
        // animated. An empty list leaves no selection at all.
        QCOMPARE(n.turns, (QList<std::pair<int, bool>>{{0, true}}));
        n.setItems(0);
        n.keyboard.clampSelection();
        QCOMPARE(n.keyboard.selectedIndex(), std::nullopt);
    }

    void restoringAFolderSelectsItsCellWithoutAnimation() {
        Navigation n(store());
        const FolderInfo folder{QStringLiteral("F"), QStringLiteral("Work"), {}, {}};
        QList<LauncherItem> items = apps(80);
        items[50] = LauncherItem::folder(folder);
        n.state().setItems(items);
        n.state().setFilteredItems(items);
        n.keyboard.restoreSelection(folder);
        QCOMPARE(n.keyboard.selectedIndex(), std::nullopt); // inactive: nothing
        n.selectActive(3);
        n.keyboard.restoreSelection(folder);
        QCOMPARE(n.keyboard.selectedIndex(), 50);
        // The folder at 50 lies on page 1, as 50 / 35 = 1. The turn is recorded with false:
        // restoring jumps there at once, unlike the moves and clamping.
        QCOMPARE(n.turns, (QList<std::pair<int, bool>>{{1, false}}));
    }

    void resetsAtShowHideAndSearch() {
        Navigation n(store());
        n.setItems(80);
        n.selectActive(40);
        // Hiding puts the selection back to 0 but leaves navigation active; it is the reset at the
        // next show that ends it.
        n.keyboard.resetForWindowHidden();
        QCOMPARE(n.keyboard.selectedIndex(), 0);
        QVERIFY(n.keyboard.isKeyboardNavigationActive());
        n.keyboard.setSelectedIndex(40);
        n.keyboard.resetForWindowShown();
        QCOMPARE(n.keyboard.selectedIndex(), 0);
        QVERIFY(!n.keyboard.isKeyboardNavigationActive());
        n.selectActive(40);
        // Either argument ends navigation, but with 0 the selection stays at 40, and with 5 it
        // goes back to the first item.
        n.keyboard.resetForSearchTextChange(0);
        QCOMPARE(n.keyboard.selectedIndex(), 40);
        QVERIFY(!n.keyboard.isKeyboardNavigationActive());
        n.keyboard.resetForSearchTextChange(5);
        QCOMPARE(n.keyboard.selectedIndex(), 0);
    }

    void changesAreAnnouncedOnce() {
        Navigation n(store());
        n.setItems(80);
        QSignalSpy selection(&n.keyboard, &KeyboardNavigationController::selectedIndexChanged);
        QSignalSpy activity(&n.keyboard, &KeyboardNavigationController::keyboardNavigationActiveChanged);
        n.keyboard.beginNavigationIfNeeded();
        // Navigation has already selected 0, so setting it again must stay silent. The one
        // selection signal also shows that deactivating announces no change of the index; the two
        // activity signals are the start and the first deactivate.
        n.keyboard.setSelectedIndex(0);
        n.keyboard.deactivate();
        n.keyboard.deactivate();
        QCOMPARE(selection.count(), 1);
        QCOMPARE(activity.count(), 2);
    }

    void arrowDeltas_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("dy");
        QTest::addColumn<bool>("some");
        QTest::newRow("Left") << 123 << -1 << 0 << true;
        QTest::newRow("Right") << 124 << 1 << 0 << true;
        QTest::newRow("Down") << 125 << 0 << 1 << true;
        QTest::newRow("Up") << 126 << 0 << -1 << true;
        // Return is a navigation key without a direction, so it yields no delta; its zeros are
        // placeholders that the test does not compare.
        QTest::newRow("Return") << 36 << 0 << 0 << false;
    }

    void arrowDeltas() {
        QFETCH(int, code);
        QFETCH(bool, some);
        const auto delta = arrowDelta(quint16(code));
        QCOMPARE(delta.has_value(), some);
        if (delta) {
            QTEST(delta->first, "dx");
            // Down is +1 and Up is -1, the same sense moveSelection takes, so a delta can be
            // passed to it directly.
            QTEST(delta->second, "dy");
        }
        QCOMPARE(KeyboardNavigationController::navigationKeyCodes(),
                 (QSet<quint16>{KeyCodeMap::returnKey, KeyCodeMap::tab, 123, 124, 125, 126}));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated meta-object code has to
// be included here, after the class.
QTEST_MAIN(tst_KeyboardNavigationController)
#include "tst_KeyboardNavigationController.moc"
