/*
 * Drives a whole LauncherView through taps, drags, page turns and folders, and checks what it
 * shows and in which order it hides and opens. The View fixture holds a HubFixture and replaces
 * window hiding and app opening with entries in a list. Tests fill the shared LauncherState, show
 * the view, wait until it is exposed and then step a ManualFrameLink, because the reveal, the
 * paging and the fades advance with its frames. A cleanup after each test waits for icon drawing
 * still queued in the background. Some tests also save screenshots.
 */
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridPage.h"
#include "Features/Launcher/Presentation/Grid/LauncherPageDots.h"
#include "Features/Launcher/Presentation/Grid/LauncherPagedGrid.h"
#include "Features/Launcher/Presentation/Keyboard/KeyboardNavigationController.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"
#include "Features/Launcher/Presentation/Navigation/ScrollInteractionState.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"

#include "Support/GridGeometry.h"
#include "Support/HubFixture.h"
#include "Support/ManualFrameLink.h"
#include "Support/Screenshots.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace {

// The hue is wrapped because QColor takes hues below 360: app 10 asks for 370 and gets 10. The
// rounded square leaves 13 clear on each side of the 128 (13 + 102 + 13).
IconImage colouredIcon(int hue) {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromHsv(hue % 360, 180, 230));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(13, 13, 102, 102), 24, 24);
    return IconImage::fromImage(image);
}

// An empty name becomes "App 3" and the like; a name of one space is not empty and is kept, which
// the odd names below rely on. The path comes from the number alone, so different numbers give
// different apps.
AppInfo app(int i, const QString& name = {}) {
    return {name.isEmpty() ? QStringLiteral("App %1").arg(i) : name, colouredIcon(i * 37),
            QStringLiteral("/Apps/App%1.app").arg(i), std::nullopt};
}

// The hub with a window that hides at once and records the order of hide and open.
struct View {
    // Declared before the view because the view is built on this store; the view is also destroyed
    // first.
    HubFixture fixture;
    QStringList events;
    std::unique_ptr<LauncherView> view;

    View(const QString& store, DisplayTraits::Surface surface)
        : fixture(store) {
        LauncherViewModel::WindowAccess window;
        // Calls the completion inside the call, as if the window had gone at once. Whatever the
        // view does after hiding is therefore recorded before the tap returns, and tests compare
        // the events without waiting.
        window.hideWindow = [this](std::function<void()> completion) {
            events.append(QStringLiteral("hide"));
            if (completion)
                completion();
        };
        fixture.appStore.bindWindowAccess(window);
        // Both switches are set here so that each test starts from the grid without the library;
        // showGridAndLibrary() turns the library on.
        fixture.preferences.setShowsAppGrid(true);
        fixture.preferences.setShowsAppLibrary(false);
        view = std::make_unique<LauncherView>(
            fixture.appStore, DisplayTraits{surface},
            [this](const QString& path) { events.append(QStringLiteral("open ") + path); });
    }
    LauncherState& state() { return fixture.appStore.state(); }
    // Gives both lists the same items, as when no search narrows them. The view decides its
    // content from the filtered list, so setting only the first would not be enough.
    void setItems(const QList<LauncherItem>& items) {
        state().setItems(items);
        state().setFilteredItems(items);
    }
};

} // namespace

class tst_LauncherView : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // The tests share one store path in a folder that lives as long as the test object.
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

    // `count` apps shown `size` large on the first page, revealed.
    static void showApps(View& v, ManualFrameLink& link, int count, QSize size) {
        QList<AppInfo> apps;
        QList<LauncherItem> items;
        for (int i = 0; i < count; ++i) {
            apps.append(app(i));
            items.append(LauncherItem::app(apps.last()));
        }
        v.state().setApps(apps);
        v.setItems(items);
        v.view->resize(size);
        v.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.view.get()));
        // Content stays hidden until a short time after the window appears; 0.06 s is enough to
        // reveal it, as the full screen screenshot test confirms.
        link.advance(0.06);
    }
    // Ten apps on one grid page with the library after it, shown 1600 × 900 on the first page.
    static void showGridAndLibrary(View& v, ManualFrameLink& link) {
        // Turned on before the view is shown. Ten apps fill less than one page, so the library
        // becomes page 1.
        v.fixture.preferences.setShowsAppLibrary(true);
        showApps(v, link, 10, QSize(1600, 900));
    }
    // 80 apps on three pages of the 7 x 5 grid, full screen at 1920 x 1080, at rest.
    static void showThreePages(View& v, ManualFrameLink& link) {
        v.fixture.preferences.setGridColumns(7);
        v.fixture.preferences.setGridRows(5);
        showApps(v, link, 80, QSize(1920, 1080));
        // Lets the opening movement finish, so that positions measured afterwards are at rest.
        link.frames(60);
    }

private Q_SLOTS:
    // The grid warms its bitmaps on the rasterizers' serial queues: a small warm-up queued last
    // completes after every earlier one, so none is still drawing (with the fonts of an application
    // about to go) when the test ends.
    void cleanup() {
        // The smallest useful sizes, so the extra drawing costs almost nothing.
        LauncherLayoutCells cells;
        cells.iconSize = 8;
        cells.cellWidth = 8;
        cells.labelHeight = 8;
        // Shared with the completion, so a call that arrives after the wait has run out still
        // writes to a living flag.
        const auto done = std::make_shared<bool>(false);
        GridBitmapWarmup::warm(GridBitmapWarmup::makeBatch({LauncherItem::app(app(0))}, cells, 1),
                               [done](bool) { *done = true; });
        // The limit is long because everything queued earlier must finish first, and one test puts
        // 1,000 apps in the grid.
        QTRY_VERIFY_WITH_TIMEOUT(*done, 60000);
    }

    void contentFollowsTheGridSwitchAndTheSearch_data() {
        QTest::addColumn<bool>("showsGrid");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("content");
        // Search text and no match would give the empty search page; with the grid off, the
        // library wins over it.
        QTest::newRow("grid off: the library whatever the search")
            << false << "zz" << 0 << int(LauncherView::Content::library);
        QTest::newRow("a search without a match")
            << true << "zz" << 0 << int(LauncherView::Content::emptySearch);
        // No items alone do not make an empty search: the text must be there as well.
        QTest::newRow("no apps and no search: the empty grid")
            << true << "" << 0 << int(LauncherView::Content::grid);
        QTest::newRow("matches") << true << "a" << 2 << int(LauncherView::Content::grid);
    }

    void contentFollowsTheGridSwitchAndTheSearch() {
        QFETCH(bool, showsGrid);
        QFETCH(QString, search);
        QFETCH(int, matches);
        View v(store(), DisplayTraits::Surface::fullscreen);
        v.fixture.preferences.setShowsAppGrid(showsGrid);
        v.state().setSearchText(search);
        QList<LauncherItem> items;
        for (int i = 0; i < matches; ++i)
            items.append(LauncherItem::app(app(i)));
        // Set after the search text, so this list is the one the view sees. The number of matches
        // is given by the row, not found by a real search.
        v.state().setFilteredItems(items);
        QTEST(int(v.view->content()), "content");
    }

    void openingAnAppHidesTheWindowFirst() {
        View v(store(), DisplayTraits::Surface::fullscreen);
        v.view->handleItemTap(LauncherItem::app(app(3)), QRectF(1, 2, 3, 4));
        // The order is the point: the app opens from the hide's completion, so the launcher is out
        // of the way before the app appears.
        QCOMPARE(v.events, (QStringList{"hide", "open /Apps/App3.app"}));
        v.events.clear();
        // Tapping an empty cell neither hides nor opens. It differs from handleGridEmptyTap(),
        // which hides in full screen.
        v.view->handleItemTap(LauncherItem::empty(QStringLiteral("e")), std::nullopt);
        QVERIFY(v.events.isEmpty());
    }

    void aFolderTapOpensItWithTheRecordedFrameAndDims() {
        View v(store(), DisplayTraits::Surface::fullscreen);
        const FolderInfo folder{QStringLiteral("F"), QStringLiteral("Work"), {app(1)}, {}};
        v.setItems({LauncherItem::folder(folder)});
        v.state().setFolders({folder});
        // Frames are recorded under a key made of the item's kind and id, here "folder_F".
        v.view->drag().setFrame(QRectF(10, 20, 90, 90), QStringLiteral("folder_F"));
        // The tap brings an empty rectangle, so the source frame checked below can come only from
        // the recorded one.
        v.view->handleItemTap(LauncherItem::folder(folder), QRectF());
        QCOMPARE(v.state().openFolder()->id, QStringLiteral("F"));
        QCOMPARE(v.view->folderPresentation().sourceIconFrame(),
                 std::optional<QRectF>(QRectF(10, 20, 90, 90)));
        QVERIFY(v.state().isBackgroundDimmed());
        // The folder dissolves while open: closed at once, undimmed.
        v.state().setFolders({});
        v.setItems({LauncherItem::app(app(1))});
        QVERIFY(!v.state().openFolder());
        QVERIFY(!v.state().isBackgroundDimmed());
    }

    // With the library after the grid's pages, the deck's last page is the library itself: shown
    // where the row puts that page, with the cards between the grid's insets, and gone while the grid
    // pages show.
    void theLibraryIsTheDecksLastPage() {
        ManualFrameLink link;
        View v(store(), DisplayTraits::Surface::fullscreen);
        showGridAndLibrary(v, link);
        // The page already exists while the grid shows; it is hidden, not created on the first
        // visit.
        LibraryPageHost* library = v.view->pagedGrid().libraryPage();
        QVERIFY(library);
        QVERIFY(!library->isVisible());

        v.state().setCurrentPage(1);
        link.frames(60);
        QVERIFY(library->isVisible());
        QCOMPARE(library->geometry(), QRect(0, 0, 1600, 900));
        const QRect cards = library->contentRect();
        // QRect::bottom() is the last row inside, 899 for a page 900 high, so both checks demand a
        // real gap above and below the cards.
        QVERIFY(cards.top() > 0 && cards.bottom() < 899);
        const QImage shot = v.view->grab().toImage();
        QVERIFY(shot.save(Screenshots::path(QStringLiteral("grid-deck-library.png"))));

        v.state().setCurrentPage(0);
        link.frames(60);
        QVERIFY(!library->isVisible());
    }

    // Between the library page's cards the pointer belongs to the paging, as on the grid's
    // background: a drag turns back to the grid; a click there is no background tap (nothing hides,
    // even in full screen).
    void aDragBetweenTheLibrarysCardsTurnsThePage() {
        ManualFrameLink link;
        View v(store(), DisplayTraits::Surface::fullscreen);
        showGridAndLibrary(v, link);
        v.state().setCurrentPage(1);
        link.frames(60);
        LibraryPageHost* library = v.view->pagedGrid().libraryPage();
        QVERIFY(library && library->isVisible());
        // Events go to the window and not to a widget, so Qt itself finds what lies under the
        // pointer. Sent straight to a widget, they would not show who takes the press.
        QWindow* window = v.view->windowHandle();
        // Below the only card, near the page's bottom left corner.
        const QPoint blank = library->mapTo(v.view.get(), QPoint(200, 820));

        QTest::mouseClick(window, Qt::LeftButton, {}, blank);
        // Gives a hide or a page turn started by the click time to show itself before the checks.
        link.frames(30);
        QVERIFY(v.events.isEmpty());
        QCOMPARE(v.state().currentPage(), 1);

        QTest::mousePress(window, Qt::LeftButton, {}, blank);
        // Ten moves of 60 to the right make 600 in all, spread over steps as in a real drag;
        // moving right brings the previous page.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, blank + QPoint(60 * step, 0), 16);
        QTest::mouseRelease(window, Qt::LeftButton, {}, blank + QPoint(600, 0), 16);
        link.frames(60);
        QCOMPARE(v.state().currentPage(), 0);
        QVERIFY(v.events.isEmpty());
    }

    // The dots follow the row while a drag on the grid's background holds it 300 points towards
    // the next page: the highlight has slid that far towards the second dot and the row has dimmed.
    // Each dot stands centred in a click target of 1.5 times its size, the targets the gap apart.
    void thePageDotsFollowAHeldDragOnTheGrid() {
        ManualFrameLink link;
        View v(store(), DisplayTraits::Surface::fullscreen);
        showThreePages(v, link);
        // The expected positions come from this separate geometry for the same screen size, not
        // from the view itself.
        const GridGeometry grid(QSizeF(1920, 1080), true);
        const LauncherPageDots& dots = v.view->pageDots();
        QVERIFY(dots.isVisible());
        const double size = grid.spacing.pageDotSize;
        // For a dot of size 8 each target would be 12 wide, so neighbouring centres lie 12 plus
        // the gap apart.
        QCOMPARE(dots.dotCentre(1).x() - dots.dotCentre(0).x(), size * 1.5 + grid.spacing.pageDotGap);
        // The second of three dots is the middle one and so sits at half the width. Its target is
        // 1.5 times the dot high, which puts its centre 0.75 times the dot above the bottom
        // padding.
        QCOMPARE(dots.dotCentre(1), QPointF(960, 1080 - grid.spacing.pageDotsBottomPadding - size * 0.75));
        QCOMPARE(dots.row().position, 0.0);
        QCOMPARE(dots.row().opacity, 1.0);

        QWindow* window = v.view->windowHandle();
        // A point between cells: a press on an app could begin dragging that app instead of the
        // page.
        const QPoint from = grid.between(12);
        QTest::mousePress(window, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(window, from - QPoint(30 * step, 0), 16);
            // A frame after each move lets the page follow step by step, as on a real display.
            link.frame();
        }
        // The button is still down, so these frames let the row settle under the pointer without
        // turning the page.
        link.frames(30);
        const double offset = v.view->paging().scrollState().renderedOffset();
        // The pointer went 300 to the left; up to 50 of that may be lost before the page follows.
        QVERIFY2(offset < -250, qPrintable(QString::number(offset)));
        // The offset is negative towards the next page, so this is the part of a page already
        // passed, from 0 to 1.
        const double drift = -offset / grid.pageWidth();
        const LauncherPageDotsModel::Row row = dots.row();
        QCOMPARE(row.position, drift);
        // The opacity falls from 1 as the row leaves its page: at a drift of 0.15 it is 0.82 +
        // 0.18 x 0.85 = 0.973.
        QCOMPARE(row.opacity, 0.82 + 0.18 * (1 - drift));
        QVERIFY(row.dots[0].weight < 1 && row.dots[1].weight > 0);
        QTest::mouseRelease(window, Qt::LeftButton, {}, from - QPoint(300, 0), 16);
        link.frames(90);
        // Whichever page the release settles on, the highlight has to stand exactly on its dot
        // again, at full opacity.
        QCOMPARE(dots.row().position, double(v.state().currentPage()));
        QCOMPARE(dots.row().opacity, 1.0);
    }

    // A click on a dot turns the page as the keyboard does: the selection keeps its row and column.
    void aClickOnADotKeepsTheSelectionsPlace() {
        ManualFrameLink link;
        View v(store(), DisplayTraits::Surface::fullscreen);
        v.fixture.preferences.setIsKeyboardNavigationEnabled(true);
        showThreePages(v, link);
        KeyboardNavigationController& keyboard = v.view->keyboard();
        keyboard.beginNavigationIfNeeded();
        // With seven columns, item 9 is row 1, column 2 of the first page (7 + 2).
        keyboard.setSelectedIndex(9);
        const QPointF dot = v.view->pageDots().dotCentre(2);
        QTest::mouseClick(v.view->windowHandle(), Qt::LeftButton, {}, dot.toPoint());
        // The state's page and the selection change with the click itself; the grid's own page
        // follows after its animation, which is why it is checked only after the frames.
        QCOMPARE(v.state().currentPage(), 2);
        // Row 1, column 2 of page 2 is item 79 (2 x 35 + 9): the last one.
        QCOMPARE(keyboard.selectedIndex(), std::optional<int>(79));
        link.frames(90);
        QTRY_COMPARE(v.view->pagedGrid().realPageIndex(), 2);
    }

    // Opening a folder fades the grid out over the dimming's 0.28 s, closing fades it back in; a
    // window show undims at once.
    void theGridDimsBehindAnOpenFolderInStepsAndAShowUndimsAtOnce() {
        ManualFrameLink link;
        View v(store(), DisplayTraits::Surface::fullscreen);
        const FolderInfo folder{QStringLiteral("F"), QStringLiteral("Work"), {app(1)}, {}};
        v.state().setFolders({folder});
        v.setItems({LauncherItem::folder(folder), LauncherItem::app(app(2))});
        v.view->resize(1200, 800);
        v.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.view.get()));
        link.advance(0.06);
        // The reveal must be over first, or the opacity measured next would mix it with the
        // dimming.
        link.frames(60);
        QCOMPARE(v.view->contentOpacity(), 1.0);

        v.view->handleItemTap(LauncherItem::folder(folder), QRectF(10, 20, 90, 90));
        QVERIFY(v.state().isBackgroundDimmed());
        QList<double> opacities;
        // At 60 frames a second, 0.28 s is 16.8 frames, so 18 cover the fade with a little to
        // spare.
        for (int frame = 0; frame < 18; ++frame) {
            link.frame();
            opacities.append(v.view->contentOpacity());
        }
        // The fifth frame has to lie part way. A jump straight to 0 would pass the two checks
        // after this one.
        QVERIFY2(opacities[4] > 0.2 && opacities[4] < 0.95, qPrintable(QString::number(opacities[4])));
        // Read from the back the values must not fall, which means that they never rise while the
        // grid fades out.
        QVERIFY(std::is_sorted(opacities.crbegin(), opacities.crend()));
        QCOMPARE(opacities.last(), 0.0);

        v.view->closeOpenFolder();
        QVERIFY(!v.state().isBackgroundDimmed());
        link.frames(4);
        const double midway = v.view->contentOpacity();
        QVERIFY2(midway > 0.05 && midway < 0.8, qPrintable(QString::number(midway)));
        link.frames(30);
        QCOMPARE(v.view->contentOpacity(), 1.0);

        v.view->handleItemTap(LauncherItem::folder(folder), QRectF(10, 20, 90, 90));
        // Two frames leave the fade under way, so the notification has to stop a running animation
        // and not just reset a finished one.
        link.frames(2);
        NotificationCenter::defaultCenter().post(QStringLiteral("LauncherWindowShown"));
        // No frame is stepped after the notification: both the flag and the opacity must be back
        // before post() returns.
        QVERIFY(!v.state().isBackgroundDimmed());
        QCOMPARE(v.view->contentOpacity(), 1.0);
    }

    void anEmptyTapHidesOnlyInFullScreen_data() {
        QTest::addColumn<int>("surface");
        QTest::addColumn<bool>("folderOpen");
        QTest::addColumn<bool>("hides");
        QTest::newRow("full screen") << int(DisplayTraits::Surface::fullscreen) << false << true;
        QTest::newRow("window") << int(DisplayTraits::Surface::window) << false << false;
        // With a folder open, a tap beside it must not take the launcher away, even in full
        // screen.
        QTest::newRow("full screen with a folder open")
            << int(DisplayTraits::Surface::fullscreen) << true << false;
    }

    void anEmptyTapHidesOnlyInFullScreen() {
        QFETCH(int, surface);
        QFETCH(bool, folderOpen);
        View v(store(), DisplayTraits::Surface(surface));
        // Set directly in the state, since the tap only needs to find a folder open; no grid item
        // or recorded frame is involved.
        if (folderOpen)
            v.state().setOpenFolder(FolderInfo{QStringLiteral("F"), QStringLiteral("F"), {}, {}});
        v.view->handleGridEmptyTap();
        // Compares the whole list, so hiding twice or opening something as well would fail too.
        QTEST(v.events == QStringList{"hide"}, "hides");
    }

    // Odd content and odd sizes are drawn with every cell inside the view and no two cells (icon and
    // name) overlapping.
    void oddContentIsDrawnWithoutOverlap_data() {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("side");
        QTest::addColumn<QSize>("size");
        const QSize screen(1600, 900);
        QTest::newRow("no apps") << "none" << 7 << screen;
        QTest::newRow("only empty cells") << "empty" << 7 << screen;
        QTest::newRow("odd names and a missing icon") << "names" << 7 << screen;
        QTest::newRow("1,000 apps") << "many" << 7 << screen;
        QTest::newRow("grid 4") << "many" << 4 << screen;
        QTest::newRow("grid 10") << "many" << 10 << screen;
        // Far too small for the usual cells: icons and names have to shrink or give way and still
        // not touch.
        QTest::newRow("300 x 200") << "many" << 7 << QSize(300, 200);
    }
    void oddContentIsDrawnWithoutOverlap() {
        QFETCH(QString, content);
        QFETCH(int, side);
        QFETCH(QSize, size);
        ManualFrameLink link;
        View v(store(), DisplayTraits::Surface::fullscreen);
        v.fixture.preferences.setGridColumns(side);
        // Side 7 stands for the 7 x 5 grid; 4 and 10 are square.
        v.fixture.preferences.setGridRows(side == 7 ? 5 : side);
        QList<LauncherItem> items;
        // "none" matches no case and leaves the list empty.
        if (content == QLatin1String("empty")) {
            // 35 holes fill exactly one 7 x 5 page.
            for (int i = 0; i < 35; ++i)
                items.append(LauncherItem::empty(QStringLiteral("hole %1").arg(i)));
        } else if (content == QLatin1String("names")) {
            // Covers a blank name, a name of 400 wide letters with no place to break, and an app
            // with no icon.
            items = {LauncherItem::app(app(1, QStringLiteral(" "))),
                     LauncherItem::app(app(2, QString(400, u'W'))),
                     LauncherItem::app(
                         app(3, QStringLiteral("\u05D0\u05E4\u05DC\u05D9\u05E7\u05E6\u05D9\u05D4 "
                                               "\u05E2\u05DD \u05E9\u05DD \u05D0\u05E8\u05D5\u05DA"))),
                     LauncherItem::app({QStringLiteral("No Icon"), IconImage(),
                                        QStringLiteral("/Apps/None.app"), std::nullopt})};
        } else if (content == QLatin1String("many")) {
            for (int i = 0; i < 1000; ++i)
                items.append(LauncherItem::app(app(i)));
        }
        v.setItems(items);
        v.view->resize(size);
        v.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.view.get()));
        link.advance(0.06);
        link.frames(30);
        const QImage shot = v.view->grab().toImage();
        // Measured in points, so the screen's scale does not matter.
        QCOMPARE(shot.deviceIndependentSize().toSize(), size);
        LauncherGridPage* page = v.view->pagedGrid().livePage();
        QVERIFY(page);
        // Every direct child of the page is taken for a cell; another kind of widget placed there
        // would fail the cast below.
        const QList<QWidget*> cells = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const int perPage = v.view->config().itemsPerPage;
        // A page builds only the cells it can show: 1,000 apps give 35 cells on 7 x 5 and 100 on
        // 10 x 10, four odd names give 4, and no apps give none.
        QCOMPARE(cells.size(), std::min<qsizetype>(items.size(), perPage));
        const QRect view(QPoint(0, 0), size);
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const auto* cell = qobject_cast<LauncherCellView*>(cells[i]);
            QVERIFY(cell);
            // Uses the cell's own bounds, moved into the view's coordinates, because the widget's
            // frame also includes what is drawn beyond them.
            const QRect frame = cell->bounds().translated(cell->mapTo(v.view.get(), QPoint(0, 0)));
            QVERIFY2(view.contains(frame), qPrintable(QStringLiteral("cell %1 leaves the view").arg(i)));
            // Compares each cell with the earlier ones only, so each pair is checked once: 595
            // pairs for 35 cells.
            for (qsizetype j = 0; j < i; ++j)
                // The views with what they draw past their frames, which would take each other's presses.
                QVERIFY2(!cells[j]->geometry().intersects(cells[i]->geometry()),
                         qPrintable(QStringLiteral("cells %1 and %2 overlap").arg(j).arg(i)));
        }
    }

    void fullScreenGridScreenshot() {
        ManualFrameLink link; // with its own manual main clock
        View v(store(), DisplayTraits::Surface::fullscreen);
        v.fixture.preferences.setGridColumns(7);
        v.fixture.preferences.setGridRows(5);
        QList<LauncherItem> items;
        for (int i = 0; i < 40; ++i)
            items.append(LauncherItem::app(
                app(i, i == 5 ? QStringLiteral("A name far too long for its cell") : QString())));
        // The hole and the folder replace apps instead of adding items, so the total stays 40: 35
        // on the first page, 5 on the second, and two dots.
        items[8] = LauncherItem::empty(QStringLiteral("hole"));
        FolderInfo folder{QStringLiteral("F"), QStringLiteral("Games"), {}, {}};
        // Numbers 50 to 61 keep the paths of the folder's twelve apps apart from those in the
        // grid.
        for (int i = 50; i < 62; ++i)
            folder.apps.append(app(i));
        items[10] = LauncherItem::folder(folder);
        // The folder is listed in the state as well as in the grid, since the state's folder list
        // decides whether a folder still exists.
        v.state().setFolders({folder});
        v.setItems(items);
        v.view->resize(1600, 900);
        v.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(v.view.get()));
        link.advance(0.06);
        // Confirms the 0.06 s that the other tests wait; a screenshot taken before the reveal
        // would lack the content.
        QVERIFY(v.state().contentRevealed());
        link.frames(60);
        QCOMPARE(v.view->pageDots().pageCount(), 2);
        QVERIFY(v.view->pageDots().isVisible());
        const QImage shot = v.view->grab().toImage();
        QVERIFY(shot.save(Screenshots::path(QStringLiteral("launcher-view-fullscreen-offscreen.png"))));
        // The view reports its own size to the state once shown.
        QCOMPARE(v.state().referenceContentSize(), QSizeF(1600, 900));
    }
};

// Widgets, fonts and window events need the full application object, unlike the tests of the plain
// state.
QTEST_MAIN(tst_LauncherView)
#include "tst_LauncherView.moc"
