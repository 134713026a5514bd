/*
 * Plays drags on the launcher view with synthetic mouse events and a hand-stepped clock, then
 * checks the item list, the saved rows, the log and the drawn pixels. The tests share one
 * sequence: a Hub writes bundles and scans them, the test waits until the list has filled, and
 * then a ManualFrameLink and a Screen bring up the view. Screen turns app names into window points
 * and plays the press and the moves; the test advances time and releases. Hub also records what
 * the view asks of the outside, opened paths and hide requests. Hub and link must be created
 * before Screen, which keeps references to both.
 */
#include "Features/Launcher/Presentation/Drag/CombineFlyIcon.h"
#include "Features/Launcher/Presentation/Drag/DragOverlayView.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"
#include "Features/Launcher/Presentation/Grid/LauncherPageSlicer.h"
#include "Features/Launcher/Presentation/Grid/LauncherPagedGrid.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Host/NotificationCenter.h"
#include "Host/Paths.h"

#include "Support/BundleWriter.h"
#include "Support/HubFixture.h"
#include "Support/LogText.h"
#include "Support/MainQueueTurns.h"
#include "Support/ManualFrameLink.h"
#include "Support/Screenshots.h"
#include "Support/SqliteShell.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The scan lists them by name: Alpha, Beta, Delta, Epsilon, Gamma.
const QStringList names{"Alpha", "Beta", "Gamma", "Delta", "Epsilon"};

// The hub over Data.store with five real bundles in ~/Applications, scanned before any manual clock.
struct Hub {
    HubFixture fixture;
    // Paths the view asked to open. They are appended by the callback Screen hands to
    // LauncherView, so without a Screen the list stays empty.
    QStringList opened;
    int hides = 0;

    // `more` apps beyond the five, named "More 01"... so that they list after them.
    explicit Hub(const QString& store, int more = 0)
        : fixture(store) {
        // The folder is wiped before the bundles are written, so "More" apps from an earlier Hub
        // can't raise the count that the tests wait for.
        const QString folder = QDir::homePath() + QStringLiteral("/Applications");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        // An icon colour each, so a screenshot tells which app stands in a slot.
        for (int i = 0; i < names.size(); ++i)
            BundleWriter(folder, names[i])
                .icon(QStringLiteral("AppIcon"), QColor::fromHsv(i * 67 % 360, 200, 230))
                .write();
        // Two digits with a leading zero keep the name order equal to the number order: "More 02"
        // lists before "More 10".
        for (int i = 1; i <= more; ++i)
            BundleWriter(folder, QStringLiteral("More %1").arg(i, 2, 10, QLatin1Char('0'))).icon().write();
        fixture.preferences.setShowsAppGrid(true);
        fixture.preferences.setShowsAppLibrary(false);
        LauncherViewModel::WindowAccess window;
        // The fake hide runs its completion at once, so a caller waiting for the window to go away
        // carries on within the same click.
        window.hideWindow = [this](std::function<void()> completion) {
            ++hides;
            if (completion)
                completion();
        };
        fixture.appStore.bindWindowAccess(window);
        fixture.appStore.addCustomSearchFolders({folder});
        fixture.appStore.configure();
        fixture.appStore.scan().performInitialScanIfNeeded();
    }
    LauncherState& state() { return fixture.appStore.state(); }
    // Returns a copy of the first app with that name, or a default AppInfo when there is none. A
    // misspelt name therefore doesn't fail here but later, as an item id that matches no cell or
    // frame.
    AppInfo app(const QString& name) const {
        for (const AppInfo& candidate : fixture.appStore.state().apps())
            if (candidate.name == name)
                return candidate;
        return {};
    }
};

// The launcher view on the offscreen platform, shown and revealed on the manual clock.
struct Screen {
    // Hub and link are borrowed and must outlive the Screen. The tests declare them first, so as
    // locals they are destroyed after it.
    Hub& appStore;
    ManualFrameLink& link;
    std::unique_ptr<LauncherView> view;

    // The open callback captures this, so a Screen has to stay where it was constructed for as
    // long as its view lives.
    Screen(Hub& h, ManualFrameLink& l, DisplayTraits::Surface surface = DisplayTraits::Surface::window)
        : appStore(h)
        , link(l)
        , view(std::make_unique<LauncherView>(h.fixture.appStore, DisplayTraits{surface},
                                              [this](const QString& path) { appStore.opened << path; })) {
        view->resize(900, 640);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        // A frame is 1/60 s by default, so this runs 2 s of clock time and brings the reveal to
        // rest before a test measures positions or grabs images.
        link.frames(120);
    }
    LauncherDragController& drag() const { return view->drag(); }
    QWindow* window() const { return view->windowHandle(); }
    // The centre of a cell in window coordinates.
    QPoint centre(const QString& name) const {
        // The lookup goes through the live page, so an app on another page or inside a folder
        // gives (-1, -1). The cell is mapped as it stands now: during a reorder slide the result
        // is a point on the way, not the final slot.
        const QString id = LauncherItem::app(appStore.app(name)).id();
        LauncherCellView* cell = view->findChild<LauncherPagedGrid*>()->livePage()->cellView(id);
        return cell ? cell->mapTo(view.get(), cell->bounds().center()) : QPoint(-1, -1);
    }
    // Inside the app's cell right of its centre, beyond its combine zone: the place after it.
    QPoint after(const QString& name) const {
        // Uses the frame registered with the drag controller rather than the cell widget. With a
        // frame from x = 100 to 200 the point is at x = 197, still inside the cell. Without a
        // registered frame the result is (-1, -1).
        const std::optional<QRectF> frame = drag().frame(LauncherItem::app(appStore.app(name)).id());
        return frame ? QPoint(int(frame->right()) - 3, int(frame->center().y())) : QPoint(-1, -1);
    }
    // Press on the app, move 5 points (the drag starts), then to `to`, and sample.
    void dragTo(const QString& name, QPoint to) {
        // The start point is read before the press, because a live reorder can move the cell. The
        // button stays down at the end, so the caller has to finish with release() or cancel the
        // drag in another way.
        const QPoint from = centre(name);
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window(), from + QPoint(5, 0));
        QTest::mouseMove(window(), to);
        link.frame();
    }
    void release(QPoint at) { QTest::mouseRelease(window(), Qt::LeftButton, {}, at); }
};

QString rows(const QString& store) {
    // Gives one line per entry with the fields separated by "|", which is why tests can look for
    // "|folder|". The ordering by page and position lets a test compare text offsets to learn
    // which app comes first. The ifnull calls turn missing paths and names into empty fields.
    return SqliteShell::run(store, QStringLiteral("SELECT pageIndex, position, kind, ifnull(appPath, ''), "
                                                  "ifnull(folderName, ''), appPaths FROM PageEntryData "
                                                  "ORDER BY pageIndex, position"));
}

// The stored page of the app named so.
QString storedPage(const QString& store, const QString& name) {
    // The slash before the name anchors the match to the whole file name, so "Alpha" would not
    // match "BigAlpha.app". An app without a row of its own, such as a folder member, gives an
    // empty string. The name goes into the SQL as it is and must not contain a quote.
    return SqliteShell::run(store,
                            QStringLiteral("SELECT pageIndex FROM PageEntryData WHERE appPath LIKE '%/") +
                                name + QStringLiteral(".app'"))
        .trimmed();
}

// Folders appear under their own names and unoccupied slots are skipped, so an index in the result
// can differ from the index in the item list.
QStringList topLevelNames(const QList<LauncherItem>& items) {
    QStringList result;
    for (const LauncherItem& item : items)
        if (item.isOccupied())
            result << item.name();
    return result;
}

// Every scanned app once: at the top level or in a folder.
bool keepsEveryAppOnce(const LauncherState& state, qsizetype count = names.size()) {
    QStringList paths;
    for (const LauncherItem& item : state.items()) {
        if (const AppInfo* app = item.appInfo())
            paths << app->url;
        if (const FolderInfo* folder = item.folderInfo())
            for (const AppInfo& member : folder->apps)
                paths << member.url;
    }
    // Both tests are needed. With five apps, Alpha listed twice gives 6 paths and fails the count;
    // Alpha listed twice while Beta is lost gives 5 paths but 4 distinct ones, and fails the set.
    return paths.size() == count && QSet<QString>(paths.cbegin(), paths.cend()).size() == count;
}

} // namespace

class tst_LauncherDragEndToEnd : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    // Qt Test calls init() before each test function and each data row. The path of the store is
    // the same throughout, so without the removal a layout saved by one test would be loaded by
    // the next, and changed preferences would carry over too.
    void init() {
        QFile::remove(store());
        UserDefaults(Paths::configHome() + QStringLiteral("/Korvel/hub.json")).removePersistentDomain();
    }

    void holdingOverAnAppMakesAFolderAndSavesOnce() {
        Hub appStore(store());
        // Waits in real time with the event loop running, since the scan results may arrive after
        // the Hub's constructor. The manual clock is created afterwards, so the wait doesn't
        // depend on frames nobody would step.
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), names.size());
        ManualFrameLink link;
        Screen screen(appStore, link);
        const int saves = appStore.fixture.counting.saves;
        screen.dragTo(QStringLiteral("Alpha"), screen.centre(QStringLiteral("Beta")));
        QVERIFY(screen.drag().isDragging());
        // dragTo() has sampled the pointer over Beta once; the 0.3 s outlast the combine dwell, so
        // the target is armed before the release. Without this pause the drop would not be a
        // combining one.
        link.advance(0.3);
        QCOMPARE(screen.drag().armedCombineTargetID(),
                 LauncherItem::app(appStore.app(QStringLiteral("Beta"))).id());
        screen.release(screen.centre(QStringLiteral("Beta")));

        QVERIFY(!screen.drag().isDragging());
        // The drop changes the folder list and the item order together, yet must reach the store
        // as a single save.
        QCOMPARE(appStore.fixture.counting.saves, saves + 1);
        QCOMPARE(appStore.state().folders().size(), 1);
        const FolderInfo folder = appStore.state().folders().first();
        QCOMPARE(folder.name, QStringLiteral("Untitled"));
        QCOMPARE(appNames(folder.apps), (QStringList{"Alpha", "Beta"}));
        QVERIFY(keepsEveryAppOnce(appStore.state()));
        const QString stored = rows(store());
        QVERIFY2(stored.contains(QStringLiteral("|folder|")), qPrintable(stored));
        // The two members must have left the top level in the store as well. Just the "app" rows
        // are searched, because the folder's own row rightly carries both paths.
        for (const QString& line : stored.split(u'\n')) {
            if (line.contains(QStringLiteral("|app|")))
                QVERIFY2(!line.contains(QStringLiteral("Alpha.app")) &&
                             !line.contains(QStringLiteral("Beta.app")),
                         qPrintable(line));
        }
        QVERIFY(
            !logLines(QStringLiteral("drag.start: item=app_~/Applications/Alpha.app folder=-")).isEmpty());
        QVERIFY(
            !logLines(QStringLiteral("drag.finish: item=app_~/Applications/Alpha.app folder=-")).isEmpty());
    }

    // Held over an app for the combine dwell, the target cell grows in the glass that a drop would
    // make a folder of, along the reorder motion; moving on takes it away again.
    void holdingOverAnAppShowsTheFolderGlassBehindIt() {
        Hub appStore(store());
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), names.size());
        ManualFrameLink link;
        Screen screen(appStore, link);
        const QString beta = LauncherItem::app(appStore.app(QStringLiteral("Beta"))).id();
        LauncherCellView* target = screen.view->findChild<LauncherPagedGrid*>()->livePage()->cellView(beta);
        QVERIFY(target);
        screen.dragTo(QStringLiteral("Alpha"), screen.centre(QStringLiteral("Beta")));
        // One sample over Beta is not enough to mark it; the flag follows the dwell, not the
        // hover.
        QVERIFY(!target->content().isDropTarget);
        link.advance(0.3);
        QVERIFY(target->content().isDropTarget);
        // A short step of 0.01 s catches the growth on its way: above 0 shows that it has begun,
        // below 0.9 that it doesn't jump to the end. The 90 frames after it, 1.5 s, let it settle.
        link.frame(0.01);
        QVERIFY(target->motion().dropGlass > 0 && target->motion().dropGlass < 0.9);
        link.frames(90);
        QCOMPARE(target->motion().dropGlass, 1.0);

        QTest::mouseMove(screen.window(), screen.after(QStringLiteral("Gamma")));
        link.frame();
        QVERIFY(!target->content().isDropTarget);
        link.frames(90);
        QCOMPARE(target->motion().dropGlass, 0.0);
        screen.release(screen.after(QStringLiteral("Gamma")));
    }

    // A live reorder step within the first page re-slices that page alone, not the whole list.
    void aLiveReorderRebuildsOnlyTheTouchedPage() {
        // 45 items at 16 a page make three pages of 16, 16 and 13, so there are pages that the
        // move must leave alone.
        Hub appStore(store(), 40);
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), 45);
        ManualFrameLink link;
        Screen screen(appStore, link);
        LauncherPagedGrid& grid = *screen.view->findChild<LauncherPagedGrid*>();
        QVERIFY(grid.cachedPages().size() > 1);
        // The counter is read once the view has settled, so slicing done while it came up is not
        // charged to the drag.
        const int sliced = grid.slicedPageCount();
        screen.dragTo(QStringLiteral("Alpha"), screen.after(QStringLiteral("Delta")));
        QCOMPARE(topLevelNames(appStore.state().items()).mid(0, 3), (QStringList{"Beta", "Delta", "Alpha"}));
        // Alpha goes from index 0 to 2, and Beta and Delta move up by one. Items from index 3 on
        // keep their places, so re-slicing the first page is enough.
        QCOMPARE(grid.slicedPageCount(), sliced + 1);
        QCOMPARE(topLevelNames(grid.cachedPages()[0]).mid(0, 3), (QStringList{"Beta", "Delta", "Alpha"}));
        // Guards the shortcut: the pages patched one at a time must equal those cut afresh from
        // the whole list.
        QCOMPARE(grid.pages(), LauncherPageSlicer::pages(appStore.state().filteredItems(),
                                                         screen.view->config().itemsPerPage));
        screen.release(screen.after(QStringLiteral("Delta")));
    }

    void aMoveAcrossTwoCellsReordersLiveAndSavesAtTheDrop() {
        Hub appStore(store());
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), names.size());
        ManualFrameLink link;
        Screen screen(appStore, link);
        const int saves = appStore.fixture.counting.saves;
        const QImage before = screen.view->grab().toImage();
        // The three centres are taken before the drag because they stand for slots, not apps:
        // alpha is the first slot, beta the second and delta the third, whoever occupies them
        // later.
        const QPoint alpha = screen.centre(QStringLiteral("Alpha"));
        const QPoint beta = screen.centre(QStringLiteral("Beta"));
        const QPoint delta = screen.centre(QStringLiteral("Delta"));
        const QPoint target = screen.after(QStringLiteral("Delta"));
        screen.dragTo(QStringLiteral("Alpha"), target);
        QCOMPARE(topLevelNames(appStore.state().items()).mid(0, 3), (QStringList{"Beta", "Delta", "Alpha"}));
        // The list has already changed in memory, but nothing may be written before the drop;
        // otherwise a cancelled drag would leave its traces in the store.
        QCOMPARE(appStore.fixture.counting.saves, saves);
        // The neighbours slide into their new places along the reorder motion.
        QCOMPARE(screen.centre(QStringLiteral("Beta")), beta);
        link.frames(90);
        QCOMPARE(screen.centre(QStringLiteral("Beta")), alpha);

        const QImage during = screen.view->grab().toImage();
        QVERIFY(during.save(Screenshots::path(QStringLiteral("drag-live-reorder.png"))));
        // Cuts a 60 by 60 point square around a slot. The grab is in device pixels, so both corner
        // and size are scaled: at ratio 2 a centre of (100, 100) gives a square of 120 pixels
        // starting at (140, 140).
        const auto slot = [&](const QImage& image, QPoint centre) {
            const double ratio = image.devicePixelRatio();
            return image.copy(QRect((centre - QPoint(30, 30)) * ratio, QSize(60, 60) * ratio));
        };
        QVERIFY2(slot(during, delta) != slot(before, delta), "the dragged icon's new slot looks vacated");
        QVERIFY2(slot(during, alpha) != slot(before, alpha), "the neighbour moved into the first slot");

        screen.release(target);
        QCOMPARE(appStore.fixture.counting.saves, saves + 1);
        QVERIFY(keepsEveryAppOnce(appStore.state()));
        const QString stored = rows(store());
        QVERIFY2(stored.indexOf(QStringLiteral("Beta.app")) < stored.indexOf(QStringLiteral("Delta.app")) &&
                     stored.indexOf(QStringLiteral("Delta.app")) <
                         stored.indexOf(QStringLiteral("Alpha.app")),
                 qPrintable(stored));
    }

    void aClickRightAfterTheDropOpensNothing_data() {
        QTest::addColumn<double>("after");
        QTest::addColumn<bool>("opens");
        // The two delays lie on either side of the time for which a click after a drop is ignored.
        // The second row shows that the click would open the app, so the first doesn't pass merely
        // by missing the icon.
        QTest::newRow("0.1 s after the drop") << 0.1 << false;
        QTest::newRow("0.4 s after the drop") << 0.4 << true;
    }
    void aClickRightAfterTheDropOpensNothing() {
        QFETCH(double, after);
        QFETCH(bool, opens);
        Hub appStore(store());
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), names.size());
        ManualFrameLink link;
        Screen screen(appStore, link);
        const QPoint target = screen.after(QStringLiteral("Beta"));
        screen.dragTo(QStringLiteral("Alpha"), target);
        screen.release(target);
        // Steps the manual clock, so the delay is exact however long the test really takes.
        link.advance(after);
        const QPoint delta = screen.centre(QStringLiteral("Delta"));
        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, delta);
        QCOMPARE(appStore.opened.size(), opens ? 1 : 0);
    }

    void aBackgroundClickRightAfterTheDropKeepsTheWindow() {
        Hub appStore(store());
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), names.size());
        ManualFrameLink link;
        // The fullscreen surface is used because a click on its empty background asks for the
        // window to be hidden, which Hub counts in hides.
        Screen screen(appStore, link, DisplayTraits::Surface::fullscreen);
        const QPoint target = screen.after(QStringLiteral("Beta"));
        screen.dragTo(QStringLiteral("Alpha"), target);
        screen.release(target);
        const QPoint background(screen.view->width() / 2, screen.view->height() - 60);
        link.advance(0.1);
        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, background);
        QCOMPARE(appStore.hides, 0);
        // Adds to the 0.1 s above, so the second click comes 0.4 s after the drop and is no longer
        // ignored.
        link.advance(0.3);
        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, background);
        QCOMPARE(appStore.hides, 1);
    }

    void hidingTheWindowMidDragPutsEverythingBack() {
        Hub appStore(store());
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), names.size());
        ManualFrameLink link;
        Screen screen(appStore, link);
        const QList<LauncherItem> items = appStore.state().items();
        const QString stored = rows(store());
        const QPoint gamma = screen.after(QStringLiteral("Gamma"));
        screen.dragTo(QStringLiteral("Alpha"), gamma);
        // Makes sure the drag really changed the list; otherwise the comparison after the cancel
        // would hold without anything having been restored.
        QVERIFY(appStore.state().items() != items);
        NotificationCenter::defaultCenter().post(QStringLiteral("LauncherWindowHidden"));
        QVERIFY(!screen.drag().isDragging());
        QCOMPARE(appStore.state().items(), items);
        QCOMPARE(rows(store()), stored);
        QVERIFY(!logLines(QStringLiteral("drag.cancel: item=app_~/Applications/Alpha.app")).isEmpty());
        // The cancel ended the drag but the button is still down; this lets it go so that the
        // press doesn't stay open.
        screen.release(gamma);
    }

    void hidingAfterAHandoffBringsTheFolderBack() {
        Hub appStore(store());
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), names.size());
        // The folder is made before the Screen and before the snapshots, so it belongs to the
        // state that the cancel has to bring back.
        appStore.fixture.appStore.folderLayoutEditor().createFolder(
            {appStore.app(QStringLiteral("Alpha")), appStore.app(QStringLiteral("Beta"))},
            QStringLiteral("Pair"));
        ManualFrameLink link;
        Screen screen(appStore, link);
        const QList<LauncherItem> items = appStore.state().items();
        const QList<FolderInfo> folders = appStore.state().folders();
        const QList<AppInfo> apps = appStore.state().apps();
        const QString stored = rows(store());
        const FolderInfo folder = folders.first();

        // The open panel holds the two members; the press is on the panel, the drag starts there.
        const QRectF panel(300, 200, 300, 200);
        // No panel is opened here; its frame and those of the two members are given to the
        // controller by hand, in window coordinates.
        screen.drag().setFolderPanelFrame(panel);
        screen.drag().setFrame(QRectF(320, 220, 100, 100), LauncherItem::app(folder.apps[0]).id());
        screen.drag().setFrame(QRectF(440, 220, 100, 100), LauncherItem::app(folder.apps[1]).id());
        QTest::mousePress(screen.window(), Qt::LeftButton, {}, QPoint(370, 270));
        // The drag is started directly, with the folder's id as its source. The pointer is at
        // (370, 270), the centre of Alpha's frame, which starts at (320, 220) and is 100 points
        // wide and high.
        screen.drag().startDrag(LauncherItem::app(folder.apps[0]), QPointF(370, 270),
                                QRectF(320, 220, 100, 100), folder.id);
        // The panel spans x 300 to 600 and y 200 to 400, so this point is well outside it. Staying
        // there for the next 0.2 s hands the app over from the folder to the top level, and the
        // source folder id is cleared.
        QTest::mouseMove(screen.window(), QPoint(880, 620));
        link.frame();
        link.advance(0.2);
        QVERIFY(!screen.drag().draggingSourceFolderID());
        QVERIFY(!logLines(QStringLiteral("drag.handoff: item=app_~/Applications/Alpha.app fromFolder=") +
                          folder.id)
                     .isEmpty());
        // In the middle of the drag the folder lives on with one member while Alpha is at the top
        // level, so no app is lost or doubled even before the drop.
        QCOMPARE(appStore.state().folders().first().apps.size(), 1);
        QVERIFY(keepsEveryAppOnce(appStore.state()));

        NotificationCenter::defaultCenter().post(QStringLiteral("LauncherWindowHidden"));
        // The cancel has to go back to the state before the drag, not the one after the handoff:
        // Alpha is in the folder again and the store reads as it did.
        QCOMPARE(appStore.state().items(), items);
        QCOMPARE(appStore.state().folders(), folders);
        QCOMPARE(appNames(appStore.state().apps()), appNames(apps));
        QCOMPARE(rows(store()), stored);
        QVERIFY(keepsEveryAppOnce(appStore.state()));
        QTest::mouseRelease(screen.window(), Qt::LeftButton, {}, QPoint(880, 620));
    }

    // 20 apps on 4 x 4 pages: Alpha starts on the first. Held in the right band it turns the page at
    // 0.4 s. Resting there only the edge step runs, so it joins the new page at the next sample: a
    // move onto the page's cells, or the release's own sample when it comes without a move.
    void anAppHeldInTheRightBandMovesToTheNextPage_data() {
        QTest::addColumn<bool>("movesAfterTheTurn");
        QTest::newRow("one move after the turn") << true;
        QTest::newRow("released without a move") << false;
    }
    void anAppHeldInTheRightBandMovesToTheNextPage() {
        QFETCH(bool, movesAfterTheTurn);
        Hub appStore(store(), 15);
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), 20);
        ManualFrameLink link;
        Screen screen(appStore, link);
        QCOMPARE(storedPage(store(), QStringLiteral("Alpha")), QStringLiteral("0"));
        const LauncherItem alpha = LauncherItem::app(appStore.app(QStringLiteral("Alpha")));
        const QPoint band(screen.view->width() - 10, screen.centre(QStringLiteral("Alpha")).y());
        screen.dragTo(QStringLiteral("Alpha"), band);
        // The frame in dragTo() enters the band. 23 more frames are 0.383 s, short of the 0.4 s;
        // the next two make 0.417 s and turn the page.
        link.frames(23);
        QCOMPARE(appStore.state().currentPage(), 0);
        link.frames(2);
        QCOMPARE(appStore.state().currentPage(), 1);
        // While the drag runs, the page turned to has live cells at once, beside the drag's own.
        LauncherPagedGrid& grid = *screen.view->findChild<LauncherPagedGrid*>();
        QCOMPARE(grid.realPages(), (QSet<int>{0, 1}));
        const QString onPageOne = LauncherItem::app(appStore.app(QStringLiteral("More 15"))).id();
        QVERIFY(grid.livePage(1) && grid.livePage(1)->cellView(onPageOne));
        // The turn settles; the new page's cells then take the old ones' place on a later turn of
        // the main loop. Further turns in the band find no page beyond the last.
        link.frames(60);
        runMainQueueTurns(2);
        QCOMPARE(appStore.state().currentPage(), 1);
        // With 16 items a page, indexes 0 to 15 are the first page. The turn alone changes the
        // visible page and leaves Alpha where it was.
        QVERIFY(appStore.state().items().indexOf(alpha) < 16);

        // Read after the new page has gone live, because the frame of "More 15" has to be
        // registered for it. The check that follows rules out the (-1, -1) of a missing frame.
        const QPoint onNewPage = screen.after(QStringLiteral("More 15"));
        QVERIFY(onNewPage.x() > 0);
        if (movesAfterTheTurn) {
            QTest::mouseMove(screen.window(), onNewPage);
            link.frame();
            QVERIFY(appStore.state().items().indexOf(alpha) >= 16);
        }
        screen.release(onNewPage);
        QVERIFY(!screen.drag().isDragging());
        // Both rows must end the same: with a move Alpha has joined the page before the release,
        // without one the release itself has to place it before saving.
        QCOMPARE(storedPage(store(), QStringLiteral("Alpha")), QStringLiteral("1"));
        QVERIFY(keepsEveryAppOnce(appStore.state(), 20));
    }

    // The preview follows the pointer keeping the point where the icon was taken under it, and it
    // is drawn over the grid; the overlay stays above layers added later.
    void thePreviewKeepsItsGripAndShowsMidDrag() {
        Hub appStore(store());
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), names.size());
        ManualFrameLink link;
        Screen screen(appStore, link);
        DragOverlayView& overlay = screen.view->dragOverlay();
        QVERIFY(!overlay.preview().isVisible());
        const QPoint empty(screen.view->width() / 2, screen.view->height() - 150);
        const QImage before = screen.view->grab().toImage();

        const QPoint grip = screen.centre(QStringLiteral("Alpha")) + QPoint(7, 5);
        const QRectF cell =
            *screen.drag().frame(LauncherItem::app(appStore.app(QStringLiteral("Alpha"))).id());
        // The grip is about (7, 5) off the cell's centre. The preview's centre must stay that far
        // from the pointer, so a move to (300, 420) puts it at about (293, 415).
        const QPointF offset = QPointF(grip) - cell.center();
        QTest::mousePress(screen.window(), Qt::LeftButton, {}, grip);
        // The first move starts the drag; the preview follows the later ones.
        QTest::mouseMove(screen.window(), grip + QPoint(5, 0));
        for (const QPoint to : {QPoint(300, 420), QPoint(310, 400), empty}) {
            QTest::mouseMove(screen.window(), to);
            link.frame();
            QVERIFY(overlay.preview().isVisible());
            QCOMPARE(overlay.preview().previewGeometry().center, QPointF(to) - offset);
        }
        link.frames(60);
        const LauncherDragPreviewView::Geometry shape = overlay.preview().previewGeometry();
        QCOMPARE(shape.scale, LauncherDragPreviewView::defaultPickupScale);
        QCOMPARE(shape.iconSize, screen.view->metrics().iconSize());

        const QImage during = screen.view->grab().toImage();
        QVERIFY(during.save(Screenshots::path(QStringLiteral("drag-preview.png"))));
        // The geometry is in points and the image in pixels, hence the scaling. The same pixel is
        // compared with the grab made before the drag, when that place was empty.
        const QPoint centre = (shape.center * during.devicePixelRatio()).toPoint();
        QVERIFY2(during.pixel(centre) != before.pixel(centre), "the preview's centre shows the background");

        auto* later = new QWidget(screen.view.get());
        later->show();
        // Qt appends a new child at the end of the list, and the last sibling is drawn on top. The
        // overlay therefore has to move itself behind the newcomer in the list to stay above it.
        QCOMPARE(screen.view->children().last(), &overlay);
        delete later;

        screen.release(empty);
        QVERIFY(!overlay.preview().isVisible());
    }

    // After a combining drop the icons fly into the target: both apps onto an app, only the dragged
    // one onto a folder; none are left once the flight's 0.3 s are over.
    void aCombiningDropFliesTheIconsIntoTheTarget_data() {
        QTest::addColumn<bool>("ontoFolder");
        QTest::addColumn<int>("icons");
        QTest::newRow("app on app") << false << 2;
        QTest::newRow("app on folder") << true << 1;
    }
    void aCombiningDropFliesTheIconsIntoTheTarget() {
        QFETCH(bool, ontoFolder);
        QFETCH(int, icons);
        Hub appStore(store());
        QTRY_COMPARE(topLevelNames(appStore.state().items()).size(), names.size());
        if (ontoFolder)
            appStore.fixture.appStore.folderLayoutEditor().createFolder(
                {appStore.app(QStringLiteral("Beta")), appStore.app(QStringLiteral("Delta"))},
                QStringLiteral("Pair"));
        ManualFrameLink link;
        Screen screen(appStore, link);
        // A folder's item id is its own id with "folder_" in front; the controller reports an
        // armed target by this item id, for apps and folders alike.
        const QString targetID = ontoFolder
                                     ? QStringLiteral("folder_") + appStore.state().folders().first().id
                                     : LauncherItem::app(appStore.app(QStringLiteral("Beta"))).id();
        // The frame is kept from before the drag, since the drop changes the layout and the icons
        // must still land at this centre.
        const QRectF target = *screen.drag().frame(targetID);
        const QPoint onto = target.center().toPoint();
        screen.dragTo(QStringLiteral("Alpha"), onto);
        link.advance(0.3);
        QCOMPARE(screen.drag().armedCombineTargetID(), targetID);
        screen.release(onto);

        // These are bare pointers to icons that are gone when the flight ends, so they may be used
        // up to the last check at 0.29 s and not after it.
        const QList<CombineFlyIcon*> flying = screen.view->dragOverlay().flyIcons();
        QCOMPARE(flying.size(), icons);
        QCOMPARE(flying.first()->item().name(), QStringLiteral("Alpha"));
        link.frames(9); // 0.15 s of the 0.28 s ease-in
        for (CombineFlyIcon* icon : flying) {
            QVERIFY(icon->currentOpacity() < 1 && icon->currentOpacity() > 0);
            QVERIFY(icon->currentScale() < 1 && icon->currentScale() > CombineFlyIcon::endScale);
        }
        // 0.15 s plus 8 steps of 0.0175 s make 0.29 s, between the end of the motion at 0.28 s and
        // the end of the flight at 0.3 s. The 0.01 s step below then reaches 0.3 s and clears the
        // icons.
        link.frames(8, 0.0175); // 0.29 s: arrived, the flight not yet over
        QCOMPARE(screen.view->dragOverlay().flyIcons().size(), icons);
        for (CombineFlyIcon* icon : flying) {
            QCOMPARE(icon->currentCenter(), target.center());
            QCOMPARE(icon->currentScale(), CombineFlyIcon::endScale);
            QCOMPARE(icon->currentOpacity(), 0.0);
        }
        link.frame(0.01);
        QVERIFY(screen.view->dragOverlay().flyIcons().isEmpty());
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it; without that the test slots would have no meta-object to be found through.
QTEST_MAIN(tst_LauncherDragEndToEnd)
#include "tst_LauncherDragEndToEnd.moc"
