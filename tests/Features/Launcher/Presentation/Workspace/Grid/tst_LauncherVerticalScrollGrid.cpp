#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridPage.h"
#include "Features/Launcher/Presentation/Navigation/ScrollViewScroller.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Launcher/Presentation/Workspace/Grid/GridSurface.h"
#include "Features/Launcher/Presentation/Workspace/Grid/LauncherVerticalScrollGrid.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeGridIndex.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include "Support/GridNotation.h"
#include "Support/HubFixture.h"
#include "Support/IconFileApps.h"
#include "Support/MainQueueTurns.h"
#include "Support/UI/BitmapWarmups.h"

#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "A . B" gives app A, an empty cell, app B.
QList<LauncherItem> items(const QString& notation) {
    return GridNotation::grid(notation);
}

QString many(int count) {
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("A%1").arg(i) << QStringLiteral(".");
    return names.join(QLatin1Char(' '));
}

// A 4-column vertical grid, 600 x 400, over the hub's filtered items.
struct Grid {
    HubFixture fixture;
    LauncherDragController drag{std::make_unique<AppStoreDragGrid>(fixture.appStore)};
    LauncherRenameController rename;
    QWidget window;
    LauncherVerticalScrollGrid* grid;
    QList<QString> opened;

    Grid(const QString& store, const QString& notation, double labelHeight = 0)
        : fixture(store) {
        fixture.appStore.state().setFilteredItems(items(notation));
        window.resize(600, 400);
        grid = new LauncherVerticalScrollGrid(fixture.appStore, drag, rename, &window);
        grid->setGeometry(0, 0, 600, 400);
        LauncherLayoutCells cells;
        cells.cellWidth = 100;
        cells.cellHeight = 100;
        cells.iconSize = 80;
        cells.labelHeight = labelHeight;
        cells.columnSpacing = 20;
        cells.rowSpacing = 10;
        cells.contentWidth = 4 * 100 + 3 * 20;
        grid->setGridLayout({4, cells, 20, 10, 0});
        grid->onItemTap = [this](const LauncherItem& item, QRectF) { opened << item.name(); };
        window.show();
    }
    QStringList shown() const {
        QStringList names;
        for (const LauncherItem& item : grid->visibleItems())
            names << item.name();
        return names;
    }
};

} // namespace

class tst_LauncherVerticalScrollGrid : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    void theGridHasNoHoles() {
        Grid g(store(), QStringLiteral(". A . B C . . D E"));
        QCOMPARE(g.shown(), (QStringList{"A", "B", "C", "D", "E"}));
        // Two rows of 100 with 10 between, 20 above and 10 below.
        QCOMPARE(g.grid->widget()->height(), 20 + 210 + 10);
        Grid empty(store(), QStringLiteral(". . ."));
        QVERIFY(empty.shown().isEmpty());
    }

    // The last row's names, which hang below their cells' boxes, end inside the page that draws
    // them: nothing of a name is cut at the grid's end.
    void theLastRowsNamesAreDrawnWhole() {
        Grid g(store(), QStringLiteral("A B C D E F"), 24);
        QTRY_VERIFY(!g.grid->findChildren<LauncherCellView*>().isEmpty());
        auto* page = g.grid->findChild<LauncherGridPage*>();
        QVERIFY(page);
        for (LauncherCellView* cell : g.grid->findChildren<LauncherCellView*>()) {
            const int bottom = cell->mapTo(page, QPoint(0, cell->height() - 1)).y();
            QVERIFY2(
                bottom <= page->rect().bottom(),
                qPrintable(
                    QStringLiteral("a cell ends at %1 in a page of %2").arg(bottom).arg(page->height())));
        }
    }

    // The highlighted cell and the one Return opens are the same: both take the visible position,
    // and Down moves by the visible grid's four columns.
    void selectionAndOpeningShareOneIndex_data() {
        QTest::addColumn<QString>("filtered");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("below");
        QTest::newRow("holes before the selection") << ". A . B C D E F G" << 1 << "B"
                                                    << "F";
        QTest::newRow("holes in the rows") << "A . . B . C D . E F" << 0 << "A"
                                           << "E";
        QTest::newRow("last row short") << "A B . C D E" << 2 << "C"
                                        << "";
    }
    void selectionAndOpeningShareOneIndex() {
        QFETCH(QString, filtered);
        QFETCH(int, selected);
        Grid g(store(), filtered);
        g.grid->setKeyboardSelection(true, selected);
        const QList<LauncherItem> list = g.fixture.appStore.state().filteredItems();
        const std::optional<LauncherItem> item = ScrollModeGridIndex::item(list, selected);
        QVERIFY(item);
        QTEST(item->name(), "highlighted");
        LauncherCellView* cell = g.grid->page().cellView(item->id());
        QVERIFY(cell);
        QVERIFY(cell->content().isSelected);
        for (const LauncherItem& other : g.grid->visibleItems()) {
            if (!other.hasId(item->id()))
                QVERIFY(!g.grid->page().cellView(other.id())->content().isSelected);
        }
        const std::optional<LauncherItem> below = ScrollModeGridIndex::item(list, selected + 4);
        QTEST(below ? below->name() : QString(), "below");
        // What a click on the highlighted cell opens.
        QTest::mouseClick(cell, Qt::LeftButton, {}, cell->rect().center());
        QCOMPARE(g.opened, QStringList{item->name()});
    }

    // A keyboard move scrolls the selected cell into view with the insets around it; a selection
    // that is not drawn scrolls nothing.
    void theSelectionScrollsIntoView() {
        Grid g(store(), many(40)); // 10 rows of 100 with 10 between, 20 above and 10 below
        QScrollBar* bar = g.grid->verticalScrollBar();
        g.grid->setKeyboardSelection(true, 30); // row 7: 790 to 890, then the 10 below
        QCOMPARE(bar->value(), 900 - 400);
        g.grid->setKeyboardSelection(true, 26); // row 6, in view
        QCOMPARE(bar->value(), 500);
        g.grid->setKeyboardSelection(true, 1); // row 0, with the 20 above it
        QCOMPARE(bar->value(), 0);
        g.grid->setKeyboardSelection(false, 39);
        QCOMPARE(bar->value(), 0);
    }

    void withAFolderOpenNothingReacts() {
        Grid g(store(), QStringLiteral("A B"));
        g.grid->setKeyboardSelection(true, 0);
        g.grid->setInteractive(false);
        const QString id = g.grid->visibleItems().first().id();
        QVERIFY(!g.grid->page().cellView(id)->content().isSelected);
        QVERIFY(!g.grid->page().cellView(id)->content().isEnabled);
    }

    // Near the top or bottom edge an icon drag scrolls the grid by the step; elsewhere, and at the
    // end, nothing.
    void autoScroll() {
        Grid g(store(), many(40));
        ScrollViewScroller scroller(g.grid);
        QScrollBar* bar = g.grid->verticalScrollBar();
        QVERIFY(bar->maximum() > 100);
        QVERIFY(scroller.autoScroll(QPointF(300, 390), 14)); // 10 pt above the bottom (edge 48)
        QCOMPARE(bar->value(), 14);
        QVERIFY(!scroller.autoScroll(QPointF(300, 300), 14)); // 100 pt above it
        QVERIFY(scroller.autoScroll(QPointF(300, 5), 14));
        QCOMPARE(bar->value(), 0);
        QVERIFY(!scroller.autoScroll(QPointF(300, 5), 14)); // already at the top
        bar->setValue(bar->maximum());
        QVERIFY(!scroller.autoScroll(QPointF(300, 390), 14));
        delete g.grid;
        QVERIFY(!scroller.autoScroll(QPointF(300, 390), 14));
    }

    // Scrolling moves the cells: the frames the drag engine reads follow.
    void framesFollowTheScroll() {
        Grid g(store(), many(40));
        const QString id = g.grid->visibleItems().at(8).id();
        const std::optional<QRectF> before = g.drag.frame(id);
        QVERIFY(before && !before->isEmpty());
        g.grid->verticalScrollBar()->setValue(60);
        QCOMPARE(g.drag.frame(id), std::optional(before->translated(0, -60)));
    }

    // Over 1,000 apps only the rows in view and a view's height of rows above and below have cells;
    // the cells off screen take their bitmaps only from the caches the background warm-up fills. A
    // scroll moves the rows with cells along.
    void onlyTheRowsAroundTheViewHaveCells() {
        using Rows = LauncherVerticalScrollGrid::Rows;
        Grid g(store(), many(1000), 16); // 250 rows of 100 with 10 between, 20 above
        const auto cellCount = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return g.grid->page().findChildren<LauncherCellView*>(Qt::FindDirectChildrenOnly).size();
        };
        // The view shows -20...380 of the grid: rows 0 to 3; cells from -420 to 780: rows 0 to 7.
        QCOMPARE(g.grid->rowsOnScreen(), (Rows{0, 3}));
        QCOMPARE(g.grid->cellRows(), (Rows{0, 7}));
        QCOMPARE(cellCount(), 32);

        g.grid->verticalScrollBar()->setValue(5500); // 5480...5880: rows 49 to 53
        QCOMPARE(g.grid->rowsOnScreen(), (Rows{49, 53}));
        QCOMPARE(g.grid->cellRows(), (Rows{46, 57}));
        QCOMPARE(cellCount(), 48);
        const QList<LauncherItem>& shown = g.grid->visibleItems();
        QVERIFY(!g.grid->page().cellView(shown[0].id()));
        QVERIFY(!g.drag.frame(shown[0].id()));
        const LauncherCellView* inView = g.grid->page().cellView(shown[50 * 4].id());
        QVERIFY(inView && g.drag.frame(shown[50 * 4].id()));
        QVERIFY(inView->content().label);
        // Two rows below the view: a cell, with no label drawn for it.
        const LauncherCellView* below = g.grid->page().cellView(shown[56 * 4].id());
        QVERIFY(below && g.drag.frame(shown[56 * 4].id()));
        QVERIFY(!below->content().label);
        // Scrolled into view, it draws its label.
        g.grid->verticalScrollBar()->setValue(5500 + 4 * 110);
        QVERIFY(g.grid->page().cellView(shown[56 * 4].id())->content().label);
    }

    // With icons read from real files, the warm-up decodes the rows that have cells (those in view
    // first) and no other; a scroll moves it with the rows, decoding only the rows it brings in.
    void theWarmUpFollowsTheRowsWithCells() {
        Grid g(store(), QString());
        QTemporaryDir folder;
        const QList<LauncherItem> apps = appsWithIconFiles(folder.path(), 200); // 50 rows of 4
        waitForBitmapWarmups();
        IconRasterizer& rasterizer = IconRasterizer::shared();
        rasterizer.clear();
        const quint64 before = rasterizer.drawCount();
        g.fixture.appStore.state().setFilteredItems(apps);
        const auto cachedRows = [&] {
            QList<int> rows;
            for (int row = 0; row < 50; ++row) {
                for (const LauncherItem& item : apps.mid(row * 4, 4)) {
                    if (rasterizer.cached(item.appInfo()->id(), 80, 1)) {
                        rows.append(row);
                        break;
                    }
                }
            }
            return rows;
        };
        const auto rows = [](int first, int last) {
            QList<int> list;
            for (int row = first; row <= last; ++row)
                list.append(row);
            return list;
        };
        // Rows 0 to 3 in view, cells for rows 0 to 7.
        QTRY_COMPARE(cachedRows(), rows(0, 7));
        QTRY_VERIFY(g.grid->bitmapEpoch() > 0);
        QCOMPARE(int(rasterizer.drawCount() - before), 32);

        g.grid->verticalScrollBar()->setValue(5 * 110); // rows 4 to 8 in view, cells for 1 to 12
        QCOMPARE(g.grid->cellRows(), (LauncherVerticalScrollGrid::Rows{1, 12}));
        QTRY_COMPARE(cachedRows(), rows(0, 12));
        QTRY_COMPARE(int(rasterizer.drawCount() - before), 52);
        QCOMPARE(cachedRows(), rows(0, 12));
    }

    // While its window is hidden (before the first show), the grid draws no icon itself: its cells
    // wait for the warm-up. Shown, the cells in view have theirs.
    void aHiddenGridLeavesItsIconsToTheWarmUp() {
        Grid g(store(), QString());
        g.window.hide();
        QTemporaryDir folder;
        const QList<LauncherItem> apps = appsWithIconFiles(folder.path(), 40, QStringLiteral("Hidden"));
        waitForBitmapWarmups();
        IconRasterizer::shared().clear();
        g.fixture.appStore.state().setFilteredItems(apps);
        const auto icon = [&](int index) {
            return g.grid->page().cellView(apps[index].id())->content().icon.has_value();
        };
        QVERIFY(!icon(0) && !icon(5));
        g.window.show();
        QVERIFY(icon(0) && icon(5));
    }

    void aNewStrategyBuildsItsContentAfresh() {
        int built = 0;
        GridSurface surface(
            [&](QWidget* parent) {
                ++built;
                return new QWidget(parent);
            },
            [&](QWidget* parent) { return new QLabel(parent); });
        surface.resize(300, 200);
        surface.setStrategy(GridSurface::Strategy::paged);
        QPointer<QWidget> first = surface.content();
        surface.setStrategy(GridSurface::Strategy::paged);
        QCOMPARE(built, 1);
        QCOMPARE(surface.content(), first.data());
        surface.setStrategy(GridSurface::Strategy::scrolling);
        QVERIFY(qobject_cast<QLabel*>(surface.content()));
        QVERIFY(!first);
        surface.setStrategy(GridSurface::Strategy::paged);
        QCOMPARE(built, 2);
        QCOMPARE(surface.content()->geometry(), QRect(0, 0, 300, 200));
    }
};

QTEST_MAIN(tst_LauncherVerticalScrollGrid)
#include "tst_LauncherVerticalScrollGrid.moc"
