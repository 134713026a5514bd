#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"
#include "Features/Launcher/Presentation/Grid/LauncherPagedGrid.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include "Support/HubFixture.h"
#include "Support/IconFileApps.h"
#include "Support/UI/BitmapWarmups.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

QList<LauncherItem> apps(int count, const QString& prefix = QStringLiteral("App")) {
    QList<LauncherItem> items;
    for (int i = 0; i < count; ++i)
        items.append(LauncherItem::app({QStringLiteral("%1 %2").arg(prefix).arg(i),
                                        {},
                                        QStringLiteral("/Apps/%1%2.app").arg(prefix).arg(i),
                                        std::nullopt}));
    return items;
}

// A 4 x 4 grid (the fixture's) laid out at 1000 x 700.
struct Grid {
    HubFixture fixture;
    LauncherDragController drag{std::make_unique<AppStoreDragGrid>(fixture.appStore)};
    LauncherRenameController rename;
    LauncherGridMetrics metrics;
    std::unique_ptr<LauncherPagedGrid> grid;

    explicit Grid(const QString& store, const QList<LauncherItem>& items, int currentPage = 0)
        : fixture(store) {
        fixture.preferences.setShowsAppGrid(true);
        fixture.preferences.setShowsAppLibrary(false);
        LauncherState& state = fixture.appStore.state();
        state.setItems(items); // what the bitmap warm-up draws
        state.setFilteredItems(items);
        state.setCurrentPage(currentPage);
        grid = std::make_unique<LauncherPagedGrid>(fixture.appStore, drag, rename, metrics);
        grid->resize(1000, 700);
        const LauncherLayoutSpacing spacing = LauncherLayout::spacing(QSizeF(1000, 700), true);
        const LauncherLayoutCells cells = LauncherLayout::cells(QSizeF(1000, 600), 4, 4, true, spacing.scale);
        grid->setGridLayout({QSizeF(1000, 700), spacing, cells, 60, 40, 0, 4, 16});
    }
    LauncherState& state() { return fixture.appStore.state(); }
};

} // namespace

class tst_LauncherPagedGrid : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    void anEmptyListIsOneEmptyPage() {
        Grid g(store(), {});
        QVERIFY(g.grid->cachedPages().isEmpty());
        QCOMPARE(g.grid->drawnPages(), QList<int>{0});
        QVERIFY(g.grid->livePage()->isVisibleTo(g.grid.get()));
        QVERIFY(g.grid->livePage()->findChildren<QWidget*>().isEmpty());
    }

    void aChangeDuringASwipeIsAppliedOnceItSettles() {
        Grid g(store(), apps(20));
        g.grid->setPagingInteractionActive(true);
        g.state().setFilteredItems(apps(40, QStringLiteral("New")));
        QCOMPARE(g.grid->cachedPages().size(), 2);
        QCOMPARE(g.grid->cachedPages()[0][0].name(), QStringLiteral("App 0"));
        QVERIFY(g.grid->isRebuildPending());
        const int epoch = g.grid->frameEpoch();
        g.grid->setPagingInteractionActive(false);
        QVERIFY(!g.grid->isRebuildPending());
        QCOMPARE(g.grid->cachedPages().size(), 3);
        QCOMPARE(g.grid->cachedPages()[0][0].name(), QStringLiteral("New 0"));
        QCOMPARE(g.grid->frameEpoch(), epoch + 1);
    }

    void aChangeWithAFolderOpenWaitsForItToClose() {
        Grid g(store(), apps(20));
        g.grid->setFolderOpen(true, QStringLiteral("folder_F"));
        g.state().setFilteredItems(apps(5, QStringLiteral("New")));
        g.state().setFilteredItems(apps(6, QStringLiteral("New")));
        QCOMPARE(g.grid->cachedPages().size(), 2);
        g.grid->setFolderOpen(false, std::nullopt);
        QCOMPARE(g.grid->cachedPages().size(), 1);
        QCOMPARE(g.grid->cachedPages()[0].size(), 6);
        // With the folder open the live page takes no hits.
        QVERIFY(!g.grid->isRebuildPending());
    }

    void onlyTheDrawnWindowIsPaintedAndOnlyChangedSnapshotsAreRedrawn() {
        // 7 pages of 16; page 3 is current and real, pages 2 and 4 are snapshots.
        QList<LauncherItem> items = apps(112);
        Grid g(store(), items, 3);
        g.grid->show();
        QCOMPARE(g.grid->drawnPages(), (QList<int>{2, 3, 4}));
        QCOMPARE(g.grid->realPageIndex(), 3);
        // Beside a settled grid the snapshots are made right after the frame, not in it.
        QCOMPARE(g.grid->snapshotBuildCount(), 0);
        QCoreApplication::sendPostedEvents();
        QVERIFY(g.grid->snapshotBuildCount() >= 2);
        // Made off screen from the bitmaps warmed so far, they are made again once the warm-up ends.
        QTRY_VERIFY(g.grid->bitmapEpoch() > 0);
        QTRY_VERIFY(g.grid->isSnapshotComplete(2) && g.grid->isSnapshotComplete(4));
        const int built = g.grid->snapshotBuildCount();
        g.grid->setRenderedOffset(-120);
        QCOMPARE(g.grid->snapshotBuildCount(), built);
        // A reorder over pages 2 to 4: one item of page 2 moves to the end of page 4. Page 4, moved
        // in by the swipe, is redrawn at once; page 2 waits for the end of the frame.
        items.move(33, 79);
        g.state().setFilteredItems(items);
        QCOMPARE(g.grid->snapshotBuildCount(), built + 1);
        QCOMPARE(g.grid->livePage()->cellView(items[48].id())->content().itemName, items[48].name());
        // A swipe that brings page 2 in before then draws it afresh at once.
        g.grid->setRenderedOffset(120);
        QCOMPARE(g.grid->snapshotBuildCount(), built + 2);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(g.grid->snapshotBuildCount(), built + 2);
        // A change on page 6, outside the drawn window, redraws nothing.
        items.move(100, 101);
        g.state().setFilteredItems(items);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(g.grid->snapshotBuildCount(), built + 2);
    }

    // With icons read from real files, the warm-up decodes the page shown and the pages beside it,
    // each icon once, and nothing of the pages further away; a page turn, by a key or by a swipe,
    // decodes only the page it brings beside the new one; asked again with nothing new, it decodes
    // nothing and leaves the snapshots alone.
    void theWarmUpDecodesOnlyTheNearPagesAndFollowsThePaging() {
        QTemporaryDir folder;
        const QList<LauncherItem> items = appsWithIconFiles(folder.path(), 7 * 16); // 7 pages of 16
        waitForBitmapWarmups();
        IconRasterizer& rasterizer = IconRasterizer::shared();
        rasterizer.clear();
        const quint64 before = rasterizer.drawCount();
        const auto decoded = [&] { return int(rasterizer.drawCount() - before); };
        Grid g(store(), items, 3);
        g.grid->show();
        const double iconSize = g.grid->livePage()->props().cells.iconSize;
        const auto cachedOn = [&](int page) {
            int count = 0;
            for (const LauncherItem& item : items.mid(page * 16, 16))
                count += rasterizer.cached(item.appInfo()->id(), iconSize, 1).has_value();
            return count;
        };
        const auto cachedPages = [&] {
            QList<int> counts;
            for (int page = 0; page < 7; ++page)
                counts.append(cachedOn(page));
            return counts;
        };
        QTRY_COMPARE(cachedPages(), (QList<int>{0, 0, 16, 16, 16, 0, 0}));
        waitForBitmapWarmups();
        QCOMPARE(decoded(), 48);

        g.state().setCurrentPage(4);
        QTRY_COMPARE(cachedPages(), (QList<int>{0, 0, 16, 16, 16, 16, 0}));
        waitForBitmapWarmups();
        QCOMPARE(decoded(), 64);

        g.grid->setPagingInteractionActive(true);
        g.grid->setRenderedOffset(-300);
        g.state().setCurrentPage(5);
        g.grid->setRenderedOffset(0);
        g.grid->setPagingInteractionActive(false);
        QTRY_COMPARE(cachedOn(6), 16);
        waitForBitmapWarmups();
        QCOMPARE(decoded(), 80);
        QCOMPARE(cachedOn(1), 0);

        QTRY_VERIFY(g.grid->isSnapshotComplete(4) && g.grid->isSnapshotComplete(6));
        const int epoch = g.grid->bitmapEpoch();
        const int built = g.grid->snapshotBuildCount();
        QList<LauncherItem> reordered = items;
        reordered.swapItemsAt(0, 1); // far away, on page 0
        g.state().setFilteredItems(reordered);
        waitForBitmapWarmups();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(decoded(), 80);
        QCOMPARE(g.grid->bitmapEpoch(), epoch);
        QCOMPARE(g.grid->snapshotBuildCount(), built);
    }

    // While the grid is hidden (its window not shown yet, as at start), the live page draws no icon
    // itself: its cells wait for the warm-up. Shown, they have theirs.
    void aHiddenGridLeavesItsIconsToTheWarmUp() {
        QTemporaryDir folder;
        const QList<LauncherItem> items = appsWithIconFiles(folder.path(), 16, QStringLiteral("Hidden"));
        waitForBitmapWarmups();
        IconRasterizer::shared().clear();
        Grid g(store(), items);
        const auto icon = [&](int index) {
            return g.grid->livePage()->cellView(items[index].id())->content().icon.has_value();
        };
        QVERIFY(!icon(0) && !icon(15));
        g.grid->show();
        QVERIFY(icon(0) && icon(15));
    }

    // Before its first show the grid's layout is provisional (the window's size comes with the
    // show): it warms nothing. Shown, it warms.
    void aGridNeverShownWarmsNothing() {
        QTemporaryDir folder;
        const QList<LauncherItem> items = appsWithIconFiles(folder.path(), 7 * 16, QStringLiteral("Unshown"));
        waitForBitmapWarmups();
        IconRasterizer& rasterizer = IconRasterizer::shared();
        rasterizer.clear();
        const quint64 before = rasterizer.drawCount();
        Grid g(store(), items, 3);
        g.state().setCurrentPage(4);
        waitForBitmapWarmups();
        QCOMPARE(rasterizer.drawCount(), before);
        g.grid->show();
        waitForBitmapWarmups();
        QCOMPARE(int(rasterizer.drawCount() - before), 48);
    }

    // A page drawn off screen takes only the bitmaps the warm-up has drawn: none is drawn for it
    // here, and the snapshot says it lacks them. On screen the same page draws them.
    void aPageDrawnOffScreenDrawsNoBitmaps() {
        QImage picture(64, 64, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::darkCyan);
        QList<LauncherItem> items;
        for (int i = 0; i < 16; ++i)
            items.append(LauncherItem::app({QStringLiteral("W%1").arg(i), IconImage::fromImage(picture),
                                            QStringLiteral("/Apps/OffScreen%1.app").arg(i), std::nullopt}));
        Grid g(store(), {});
        LauncherGridPage::Props props;
        props.items = items;
        props.columns = 4;
        props.cells = LauncherLayout::cells(QSizeF(1000, 600), 4, 4, true,
                                            LauncherLayout::spacing(QSizeF(1000, 700), true).scale);
        props.containerSize = QSizeF(1000, 600);
        props.onScreen = QRectF();
        const qsizetype icons = IconRasterizer::shared().cachedCount();
        const qsizetype labels = FolderLabelRasterizer::shared().cachedCount();
        bool complete = true;
        LauncherGridPage::snapshot(props, g.drag, g.rename, 1, &complete);
        QVERIFY(!complete);
        QCOMPARE(IconRasterizer::shared().cachedCount(), icons);
        QCOMPARE(FolderLabelRasterizer::shared().cachedCount(), labels);
        props.onScreen.reset();
        LauncherGridPage::snapshot(props, g.drag, g.rename, 1, &complete);
        QVERIFY(complete);
        QCOMPARE(IconRasterizer::shared().cachedCount(), icons + 16);
        QCOMPARE(FolderLabelRasterizer::shared().cachedCount(), labels + 16);
    }

    void theRealPageFollowsTheCurrentPageOnTheNextTurn() {
        Grid g(store(), apps(40));
        g.state().setCurrentPage(2);
        QCOMPARE(g.grid->realPageIndex(), 0);
        QTRY_COMPARE(g.grid->realPageIndex(), 2);
        QCOMPARE(g.grid->drawnPages(), (QList<int>{1, 2}));
    }

    // While the row settles onto a page its live cells are not made yet; a click there must still
    // reach the cell under the pointer and must not count as a click on the background.
    void aClickOnAPageDrawnFromItsSnapshotReachesTheCellUnderThePointer() {
        QList<LauncherItem> items = apps(20);
        for (int i = 0; i < 12; ++i)
            items.append(LauncherItem::empty(QString::number(i)));
        // Where the cells of page 1 stand when it is the live page.
        Grid live(store(), items, 1);
        QCOMPARE(live.grid->realPageIndex(), 1);
        const auto centre = [&](int index) {
            const LauncherCellView* cell = live.grid->livePage()->cellView(items[index].id());
            return cell->mapTo(live.grid.get(), cell->bounds().center());
        };

        Grid g(store(), items);
        QList<QString> tapped;
        int emptyTaps = 0;
        g.grid->onItemTap = [&](const LauncherItem& item, QRectF) { tapped.append(item.id()); };
        g.grid->onEmptyTap = [&] { ++emptyTaps; };
        g.grid->setPagingInteractionActive(true);
        g.state().setCurrentPage(1);
        QCoreApplication::processEvents();
        QCOMPARE(g.grid->realPageIndex(), 0);
        QVERIFY(g.grid->drawnPages().contains(1));

        QTest::mouseClick(g.grid.get(), Qt::LeftButton, {}, centre(16));
        QCOMPARE(tapped, QList<QString>{items[16].id()});
        // An empty cell is tapped as its live cell would be (the launcher then does nothing).
        QTest::mouseClick(g.grid.get(), Qt::LeftButton, {}, centre(21));
        QCOMPARE(tapped, (QList<QString>{items[16].id(), items[21].id()}));
        QCOMPARE(emptyTaps, 0);
        // Between two cells is the background.
        QTest::mouseClick(g.grid.get(), Qt::LeftButton, {}, (centre(16) + centre(17)) / 2);
        QCOMPARE(tapped.size(), 2);
        QCOMPARE(emptyTaps, 1);
    }

    // The live cells draw what reaches past their frames (the names' descenders and shadows) just
    // as the page's snapshot does.
    void theLivePageLooksLikeItsSnapshot() {
        QList<LauncherItem> items = apps(14, QStringLiteral("Typography"));
        items.append(LauncherItem::empty(QStringLiteral("hole")));
        Grid g(store(), items);
        LauncherGridPage* page = g.grid->livePage();
        QImage live(page->size(), QImage::Format_ARGB32_Premultiplied);
        live.fill(Qt::transparent);
        page->render(&live, QPoint(), QRegion(), QWidget::DrawChildren);
        const QImage snapshot = LauncherGridPage::snapshot(page->props(), g.drag, g.rename, 1);
        QCOMPARE(live.size(), snapshot.size());
        int differing = 0;
        for (int y = 0; y < live.height(); ++y) {
            for (int x = 0; x < live.width(); ++x)
                differing += live.pixel(x, y) != snapshot.pixel(x, y);
        }
        QCOMPARE(differing, 0);
    }

    void theHiddenItemKeepsItsSlot() {
        QList<LauncherItem> items = apps(3);
        Grid g(store(), items);
        const QRect before = g.grid->livePage()->cellView(items[1].id())->cellFrame();
        g.grid->setFolderOpen(true, items[1].id());
        LauncherCellView* hidden = g.grid->livePage()->cellView(items[1].id());
        QCOMPARE(hidden->cellFrame(), before);
        QVERIFY(hidden->content().isDimmed);
        QVERIFY(!hidden->content().isEnabled);
    }

    void metricsAreCapturedOncePerChange() {
        Grid g(store(), apps(3));
        QCOMPARE(g.metrics.values().columns, 4);
        QCOMPARE(g.metrics.containerSize(), QSizeF(1000, 700));
        QSignalSpy changes(&g.metrics, &LauncherGridMetrics::changed);
        const LauncherLayoutSpacing spacing = LauncherLayout::spacing(QSizeF(1000, 700), true);
        const LauncherLayoutCells cells = LauncherLayout::cells(QSizeF(1000, 600), 4, 4, true, spacing.scale);
        g.grid->setGridLayout({QSizeF(1000, 700), spacing, cells, 60, 40, 0, 4, 16});
        QCOMPARE(changes.count(), 0);
    }
};

QTEST_MAIN(tst_LauncherPagedGrid)
#include "tst_LauncherPagedGrid.moc"
