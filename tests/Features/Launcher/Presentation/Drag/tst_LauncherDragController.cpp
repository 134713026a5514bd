/*
 * Drives the drag engine over a recording fake grid and checks what a drag writes, in which order
 * and when. Pointer events go into the controller, but hover steps and dwell times move on when
 * the manual frame link is advanced, so a test decides exactly how much time passes. The fake's
 * call list shows the engine's edits, and its cells show the outcome. The tests go from hit
 * testing and combine zones through reordering, folders, cancelling and stray input to turning
 * pages at the edges.
 */
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"

#include "Support/GridNotation.h"
#include "Support/LogText.h"
#include "Support/ManualFrameLink.h"

#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A grid of plain lists that records every call the engine makes, in order. Its folder edits follow
// the hub's shape closely enough to keep every app exactly once: a new folder takes the target's
// cell and leaves the dragged one empty, an app taken out of a folder goes to the first empty cell.
class FakeGrid final : public LauncherDragGrid {
public:
    QList<LauncherItem> gridItems;
    QList<FolderInfo> gridFolders;
    LauncherDragCapabilities caps{true, true, true};
    bool searching = false;
    bool settings = false;
    int page = 0;
    // Counted apart from the calls, because the engine scrolls at each frame and the entries would
    // swamp the call lists that tests compare.
    int autoScrolls = 0;
    bool foldersAllowed = true;
    // Counts stored layouts, both those the engine asks for and those a folder edit makes by
    // itself, and is handed to the engine through layoutStoreCount().
    int stores = 0;
    QStringList calls;

    QList<LauncherItem> items() const override { return gridItems; }
    void setItems(const QList<LauncherItem>& items) override {
        calls << QStringLiteral("items");
        gridItems = items;
    }
    QList<FolderInfo> folders() const override { return gridFolders; }
    bool isSearching() const override { return searching; }
    bool isSettingsPresented() const override { return settings; }
    int currentPage() const override { return page; }
    void dragAutoScroll(QPointF) override { ++autoScrolls; }
    LauncherDragCapabilities capabilities() const override { return caps; }
    void refreshAfterMutation() override { calls << QStringLiteral("refresh"); }
    void persistOrder() override {
        calls << QStringLiteral("save");
        ++stores;
    }
    // Records the request and moves nothing, so holes left by a drag stay visible in the expected
    // cells, as in ". [N] C".
    void compactLayout() override { calls << QStringLiteral("compact"); }
    bool canCreateFolder() const override { return foldersAllowed; }
    // Needs two apps, the dragged one first and the target second. Dragging A onto B in "A B C"
    // puts N in B's cell and empties A's, giving ". [N] C".
    void createFolder(const QList<AppInfo>& apps) override {
        calls << QStringLiteral("create %1").arg(GridNotation::describe(apps));
        FolderInfo folder{QStringLiteral("N"), QStringLiteral("Untitled"), apps, {}};
        gridFolders.append(folder);
        replaceCell(LauncherItem::app(apps[1]).id(), LauncherItem::folder(folder));
        replaceCell(LauncherItem::app(apps[0]).id(), LauncherItem::emptyWithNewToken());
    }
    void addAppToFolder(const AppInfo& app, const QString& folderID) override {
        calls << QStringLiteral("add %1 %2").arg(app.name, folderID);
        // The id must name a folder in gridFolders. The folder is edited before its cell is
        // replaced, since the cell is built from the folder as it is at that moment.
        FolderInfo* folder = find(folderID);
        folder->apps.append(app);
        replaceCell(QStringLiteral("folder_") + folderID, LauncherItem::folder(*folder));
        replaceCell(LauncherItem::app(app).id(), LauncherItem::emptyWithNewToken());
    }
    // Puts the app back on the grid at once, so it is not missing between leaving the folder and
    // the next hover step. In "[F] C ." X lands in the last cell; in a full grid it is appended.
    void removeAppFromFolder(const AppInfo& app, const QString& folderID) override {
        calls << QStringLiteral("remove %1 %2").arg(app.name, folderID);
        FolderInfo* folder = find(folderID);
        folder->apps.removeAll(app);
        replaceCell(QStringLiteral("folder_") + folderID, LauncherItem::folder(*folder));
        const auto empty =
            std::find_if(gridItems.begin(), gridItems.end(), [](auto& i) { return i.isEmpty(); });
        if (empty != gridItems.end())
            *empty = LauncherItem::app(app);
        else
            gridItems.append(LauncherItem::app(app));
        ++stores; // the folder editor stores its edit itself
    }
    void reorderApps(const QList<AppInfo>& apps, const QString& folderID) override {
        calls << QStringLiteral("reorder %1").arg(GridNotation::describe(apps));
        // Changes the folder list and leaves the cell's copy alone. The check that no app is lost
        // looks members up in the list, so it sees the new order.
        find(folderID)->apps = apps;
    }
    void replaceFolderApps(const QList<AppInfo>& apps, const QString& folderID) override {
        calls << QStringLiteral("replace %1").arg(folderID);
        // Tolerates an unknown id, unlike the edits above.
        if (FolderInfo* folder = find(folderID))
            folder->apps = apps;
    }
    QList<AppInfo> apps() const override { return {}; }
    // Ignores the apps and adds nothing to the call list, so a test has to check this restore by
    // looking at the folders.
    void restoreFoldersAndApps(const QList<FolderInfo>& folders, const QList<AppInfo>&) override {
        gridFolders = folders;
    }
    int layoutStoreCount() const override { return stores; }

    // Every app once, at the top level or in a folder shown by a cell.
    bool keepsEveryAppOnce(int expected) const {
        // Both counts are needed: if X appeared twice and Y were lost, the list would still have
        // the expected length, but one path fewer would be unique.
        return paths().size() == expected && uniquePaths() == expected;
    }
    int uniquePaths() const {
        const QStringList all = paths();
        return int(QSet<QString>(all.cbegin(), all.cend()).size());
    }
    QStringList paths() const {
        QStringList paths;
        for (const LauncherItem& item : gridItems) {
            if (const AppInfo* app = item.appInfo())
                paths << app->url;
            // A cell's folder serves as a key into gridFolders, whose members are the current
            // ones. A folder without a cell adds nothing, because its apps cannot be reached from
            // the grid.
            if (const FolderInfo* folder = item.folderInfo())
                for (const FolderInfo& stored : gridFolders)
                    if (stored.id == folder->id)
                        for (const AppInfo& member : stored.apps)
                            paths << member.url;
        }
        return paths;
    }

private:
    FolderInfo* find(const QString& id) {
        for (FolderInfo& folder : gridFolders)
            if (folder.id == id)
                return &folder;
        return nullptr;
    }
    // Does nothing when no cell has the id, as when an app has no cell of its own.
    void replaceCell(const QString& id, const LauncherItem& with) {
        for (LauncherItem& item : gridItems)
            if (item.hasId(id))
                item = with;
    }
};

QString appID(const QString& name) {
    return LauncherItem::app(GridNotation::app(name)).id();
}

// Three columns and two rows of 100-point cells, 20 points apart.
QRectF cellFrame(int index) {
    // With a pitch of 120, index 4 is column 1, row 1 and starts at (120, 120). The centres of the
    // first row lie at x 50, 170 and 290.
    return {double(index % 3) * 120, double(index / 3) * 120, 100, 100};
}

QPointF centre(int index) {
    return cellFrame(index).center();
}

// The engine over a fake grid "A B C D E F" with every cell's frame registered.
struct Drag {
    // The controller owns the grid; this pointer is for looking inside. It has to be declared
    // before the controller, because members are initialised in that order and the controller is
    // built from it.
    FakeGrid* grid;
    LauncherDragController controller;

    explicit Drag(const QString& cells = QStringLiteral("A B C D E F"), const QString& folders = {})
        : grid(new FakeGrid)
        , controller(std::unique_ptr<LauncherDragGrid>(grid)) {
        grid->gridFolders = GridNotation::folders(folders);
        grid->gridItems = GridNotation::grid(cells, grid->gridFolders);
        // Frames are registered once and belong to item ids. They do not move along when the fake
        // reorders its cells, so a point keeps hitting the same item throughout a test.
        for (int i = 0; i < grid->gridItems.size(); ++i)
            controller.setFrame(cellFrame(i), grid->gridItems[i].id());
    }
    const LauncherItem& at(int index) const { return grid->gridItems[index]; }
    void start(int index, const std::optional<QString>& folder = std::nullopt) {
        controller.startDrag(at(index), centre(index), cellFrame(index), folder);
        // Clears what was recorded so far, so a test compares only the calls that follow the
        // start.
        grid->calls.clear();
    }
    QString cells() const { return GridNotation::describe(grid->gridItems); }
    // A drag of X out of the open folder F, whose panel shows X and Y in the first two cells of the
    // second row.
    void startInFolder() {
        // The panel spans x 0 to 240 and y 110 to 230. Points such as (400, 300) or anything in
        // the first row therefore lie outside the open folder.
        controller.setFolderPanelFrame(QRectF(0, 110, 240, 120));
        controller.setFrame(cellFrame(3), appID(QStringLiteral("X")));
        controller.setFrame(cellFrame(4), appID(QStringLiteral("Y")));
        controller.startDrag(LauncherItem::app(GridNotation::app(QStringLiteral("X"))), centre(3),
                             cellFrame(3), QStringLiteral("F"));
        grid->calls.clear();
    }
    // The pointer moved there and sampled at the next frame.
    void moveTo(ManualFrameLink& link, QPointF point) {
        // The event alone only stores the position; the frame after it makes the engine act on it.
        controller.handleMouseDragged(point);
        link.frame();
    }
};

} // namespace

class tst_LauncherDragController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void hitTestTakesTheSmallestFrameThenTheNearestCentre_data() {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("expected");
        QTest::newRow("inside a cell") << QPointF(20, 20) << "A";
        // The point lies in A's frame and in the 20-point frame inside it. The smaller one wins,
        // so a small target is not hidden by a larger one around it.
        QTest::newRow("inside the smaller of two frames") << QPointF(45, 45) << "small";
        // In the gap no frame contains the point and the distance to the centres decides: 58 to A
        // against 62 to B. At x = 112 it is the other way round.
        QTest::newRow("gap nearer the left cell") << QPointF(108, 50) << "A";
        QTest::newRow("gap nearer the right cell") << QPointF(112, 50) << "B";
        // Both centres are 60 away. Settling the tie by id keeps the result independent of the
        // order in which frames were registered.
        QTest::newRow("gap midway: the id that sorts first") << QPointF(110, 50) << "A";
        // The centre of A is at (50, 50), so this point is 75 away and still hits the 100-point
        // cell, while one point further, at 76, nothing is hit.
        QTest::newRow("0.75 of the side from the centre") << QPointF(50, -25) << "A";
        QTest::newRow("beyond the reach of every centre") << QPointF(50, -26) << "";
    }
    void hitTestTakesTheSmallestFrameThenTheNearestCentre() {
        QFETCH(QPointF, point);
        QFETCH(QString, expected);
        Drag drag;
        drag.controller.setFrame(QRectF(40, 40, 20, 20), appID(QStringLiteral("small")));
        const std::optional<QString> hit = drag.controller.itemID(point);
        QCOMPARE(hit.value_or(QString()), expected.isEmpty() ? QString() : appID(expected));
    }

    void combineZonesAreTheInnerAppFrameAndTheInsetFolderFrame_data() {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<bool>("allowsFolders");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("inZone");
        // The target is the second cell, x 120…220, y 0…100.
        QTest::newRow("app: centre") << "A B" << true << QPointF(170, 50) << true;
        // Twelve percent of 100 points puts the zone's left edge at x = 132, so 131 is outside and
        // 133 inside.
        QTest::newRow("app: inside the 12 % side margin") << "A B" << true << QPointF(131, 50) << false;
        QTest::newRow("app: just past the side margin") << "A B" << true << QPointF(133, 50) << true;
        // Fourteen percent puts the top edge at y = 14, between the 13 and 15 tested here.
        QTest::newRow("app: inside the 14 % top margin") << "A B" << true << QPointF(170, 13) << false;
        QTest::newRow("app: just below the top margin") << "A B" << true << QPointF(170, 15) << true;
        // A folder's zone reaches almost to its frame: x = 125 counts here, though it would fall
        // in the side margin of an app.
        QTest::newRow("folder: 5 points in") << "A [F]" << true << QPointF(125, 50) << true;
        QTest::newRow("folder: 3 points in") << "A [F]" << true << QPointF(123, 50) << false;
        QTest::newRow("empty cell: never") << "A ." << true << QPointF(170, 50) << false;
        QTest::newRow("a grid without folders has no zones") << "A B" << false << QPointF(170, 50) << false;
    }
    void combineZonesAreTheInnerAppFrameAndTheInsetFolderFrame() {
        QFETCH(QString, cells);
        QFETCH(bool, allowsFolders);
        QFETCH(QPointF, point);
        QFETCH(bool, inZone);
        Drag drag(cells, QStringLiteral("F:X"));
        drag.grid->caps.allowsFolders = allowsFolders;
        drag.start(0);
        const LauncherItem& target = drag.at(1);
        // Both questions have to be answered with yes, as a point can lie well inside a cell that
        // cannot be combined with at all, such as an empty one.
        const bool zone = drag.controller.canCombine(drag.at(0).id(), target) &&
                          drag.controller.isInCombineZone(target.id(), point, target);
        QCOMPARE(zone, inZone);
    }

    // Between 42 and 58 the previous answer stands, so a pointer trembling around the centre does
    // not flip the cells back and forth.
    void placeAfterFlipsOnlyPastTheCentrePlusEightPercent() {
        Drag drag;
        const QString target = drag.at(0).id(); // mid x 50, width 100
        // There is no earlier answer at first, so 51 is simply compared with the centre at 50 and
        // gives after. Then 45 keeps it, 41 flips it, 55 keeps that and 59 flips it back.
        std::optional<bool> previous;
        const QList<std::pair<double, bool>> steps{
            {51, true}, {45, true}, {41, false}, {55, false}, {59, true}};
        for (const auto& [x, after] : steps) {
            const bool decided = drag.controller.shouldPlaceAfter(target, QPointF(x, 50), previous);
            QVERIFY2(decided == after, qPrintable(QStringLiteral("x = %1").arg(x)));
            previous = decided;
        }
    }

    void movesBetweenTwoFramesGiveOneHoverStepAtTheLast() {
        ManualFrameLink link;
        Drag drag;
        drag.start(0);
        // Forty points right of the centre is past the combine zone, which ends 38 points from it,
        // so these positions ask for a reorder and not for a folder.
        for (int i = 1; i < 6; ++i)
            drag.controller.handleMouseDragged(centre(i) + QPointF(40, 0));
        QCOMPARE(drag.grid->calls, QStringList());
        link.frame();
        QCOMPARE(drag.grid->calls, (QStringList{"items", "refresh"}));
        QCOMPARE(drag.cells(), QStringLiteral("B C D E F A"));
        QCOMPARE(drag.controller.preview()->locationInWindow, centre(5) + QPointF(40, 0));
        // The delta spans the cells that changed: A went from index 0 to index 5 and the five
        // others moved up by one.
        QCOMPARE(drag.controller.reorderDelta()->firstIndex, 0);
        QCOMPARE(drag.controller.reorderDelta()->lastIndex, 5);
        // Frames without a new pointer position must not repeat the reorder.
        link.frames(3);
        QCOMPARE(drag.grid->calls.size(), 2);
    }

    void aReleaseWithoutAMoveStepsOnceThenDrops() {
        ManualFrameLink link;
        Drag drag;
        drag.start(0);
        // Right of the third cell's centre, outside its combine zone.
        drag.controller.handleMouseUp(QPointF(332, 50));
        QCOMPARE(drag.cells(), QStringLiteral("B C A D E F"));
        // The hover step's reorder, then the drop's compact, save and refresh in that order.
        QCOMPARE(drag.grid->calls, (QStringList{"items", "refresh", "compact", "save", "refresh"}));
        QVERIFY(!drag.controller.isDragging());
        QVERIFY(drag.grid->keepsEveryAppOnce(6));
    }

    void clicksAreSuppressedForAShortWhileAfterADrop_data() {
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<bool>("suppressed");
        QTest::newRow("0.1 s after: ignored") << 100 << true;
        QTest::newRow("0.4 s after: opens") << 400 << false;
    }
    void clicksAreSuppressedForAShortWhileAfterADrop() {
        QFETCH(int, afterMs);
        QFETCH(bool, suppressed);
        ManualFrameLink link;
        Drag drag;
        // Before the first drop there is nothing to suppress.
        QVERIFY(!drag.controller.consumeClickSuppression());
        drag.start(0);
        // Released over its own cell: the drop changes nothing, yet the click that follows a drag
        // must still be swallowed for a moment.
        drag.controller.handleMouseUp(centre(0));
        link.advance(afterMs / 1000.0);
        QCOMPARE(drag.controller.consumeClickSuppression(), suppressed);
    }

    void theReorderFlagOutlastsTheDropByHalfASecond() {
        ManualFrameLink link;
        Drag drag;
        drag.start(0);
        QVERIFY(drag.controller.isReorderAnimationActive());
        drag.controller.handleMouseUp(centre(0));
        link.advance(0.4);
        QVERIFY(drag.controller.isReorderAnimationActive());
        // Adds up to 0.5 s after the drop, the moment at which the flag goes off.
        link.advance(0.1);
        QVERIFY(!drag.controller.isReorderAnimationActive());
    }

    void aDragStartedDuringTheTailKeepsTheFlagOn() {
        ManualFrameLink link;
        Drag drag;
        drag.start(0);
        drag.controller.handleMouseUp(centre(0));
        link.advance(0.2);
        int changes = 0;
        connect(&drag.controller, &LauncherDragController::reorderAnimationActiveChanged, this,
                [&] { ++changes; });
        // The second drag begins 0.2 s after the drop, when the flag is due to go off in another
        // 0.3 s. That pending switch-off must not hit the new drag, and the signal count shows
        // there is no brief off and on either.
        drag.start(1);
        link.advance(1);
        QVERIFY(drag.controller.isReorderAnimationActive());
        QCOMPARE(changes, 0);
    }

    void holdingOverAnAppArmsItAfterTheDwell() {
        ManualFrameLink link;
        Drag drag;
        drag.start(0);
        drag.controller.handleMouseDragged(centre(1));
        link.frame();
        // Over the zone the target becomes a candidate first and the cells stay put. It is armed
        // between 0.2 and 0.25 s later, so passing across an app does not make a folder.
        QCOMPARE(drag.controller.combineCandidateTargetID(), drag.at(1).id());
        QVERIFY(!drag.controller.armedCombineTargetID());
        link.advance(0.2);
        QVERIFY(!drag.controller.armedCombineTargetID());
        link.advance(0.05);
        QCOMPARE(drag.controller.armedCombineTargetID(), drag.at(1).id());
        // Leaving the zone disarms and reorders.
        drag.controller.handleMouseDragged(QPointF(212, 50));
        link.frame();
        QVERIFY(!drag.controller.armedCombineTargetID());
        QCOMPARE(drag.cells(), QStringLiteral("B A C D E F"));
    }

    // What each kind of drag writes while it runs and at the drop.
    void theDropSavesOnlyWhatTheDragChanged_data() {
        QTest::addColumn<QString>("cells");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<bool>("fromFolder");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("after");
        QTest::newRow("reorder") << "A B C" << 0 << false << "move 2"
                                 << QStringList{"items", "refresh", "compact", "save", "refresh"} << "B C A";
        // Combining leaves the order alone during the drag, so no "items" comes before the create.
        // The folder is made at the drop and then saved.
        QTest::newRow("combine with an app")
            << "A B C" << 0 << false << "hold 1" << QStringList{"create A B", "compact", "save", "refresh"}
            << ". [N] C";
        QTest::newRow("combine with a folder")
            << "A [F] C" << 0 << false << "hold 1" << QStringList{"add A F", "compact", "save", "refresh"}
            << ". [F] C";
        // The new member order is written without touching the cells, and the drop neither sets
        // items nor compacts the grid.
        QTest::newRow("reorder inside a folder")
            << "[F] C" << 0 << true << "folder" << QStringList{"reorder Y X", "save", "refresh"} << "[F] C";
        // X first lands in the empty last cell, giving "[F] C X", and the next hover step then
        // moves it in front of C.
        QTest::newRow("hand-off out of a folder")
            << "[F] C ." << 0 << true << "leave"
            << QStringList{"remove X F", "items", "refresh", "compact", "save", "refresh"} << "[F] X C";
        // A drag that ends where it began must not write at all, so no save is made for it.
        QTest::newRow("nothing") << "A B C" << 0 << false << "stay" << QStringList{} << "A B C";
        // The first two calls are the reorder, the other three undo it. F is put back although the
        // drag did not touch it, and there is no save because nothing had been stored.
        QTest::newRow("cancel") << "A B C" << 0 << false << "cancel"
                                << QStringList{"items", "refresh", "items", "replace F", "refresh"}
                                << "A B C";
    }
    void theDropSavesOnlyWhatTheDragChanged() {
        QFETCH(QString, cells);
        QFETCH(int, dragged);
        QFETCH(bool, fromFolder);
        QFETCH(QString, gesture);
        QFETCH(QStringList, calls);
        QFETCH(QString, after);
        ManualFrameLink link;
        Drag drag(cells, QStringLiteral("F:X,Y"));
        // Counted before the drag begins, as the number of apps that must still be there once
        // after the drop or the cancel.
        const int apps = drag.grid->uniquePaths();
        if (fromFolder)
            drag.startInFolder();
        else
            drag.start(dragged);
        const auto moveTo = [&](QPointF point) { drag.moveTo(link, point); };
        // The gesture "stay" matches none of the branches, so it releases at the point where the
        // drag began.
        QPointF release = centre(dragged);
        if (gesture == QLatin1String("move 2")) {
            release = QPointF(332, 50);
            moveTo(release);
        } else if (gesture == QLatin1String("hold 1")) {
            release = centre(1);
            moveTo(release);
            // Longer than the dwell that arms a target, so the release combines instead of
            // reordering.
            link.advance(0.3);
        } else if (gesture == QLatin1String("folder")) {
            // This lies 30 points right of Y's centre, where an app on the grid would offer to
            // combine. Inside an open folder it reorders.
            release = QPointF(200, 170); // right of Y's centre
            moveTo(release);
        } else if (gesture == QLatin1String("leave")) {
            moveTo(QPointF(400, 300));
            // Long enough outside the panel for the app to leave the folder; the rest of the drag
            // then runs on the top-level grid.
            link.advance(0.25);
            release = QPointF(128, 50); // left of C's centre, outside its zone
            moveTo(release);
        } else if (gesture == QLatin1String("cancel")) {
            moveTo(QPointF(332, 50));
            drag.controller.cancelDrag();
        }
        // A cancelled drag is already over and must not get a release as well.
        if (drag.controller.isDragging())
            drag.controller.handleMouseUp(release);
        QCOMPARE(drag.grid->calls, calls);
        QCOMPARE(drag.cells(), after);
        QVERIFY(!drag.controller.isDragging());
        QVERIFY(drag.grid->keepsEveryAppOnce(apps));
    }

    void leavingTheFolderHandsTheAppOverAfterTheExitDwell() {
        ManualFrameLink link;
        Drag drag(QStringLiteral("[F] C ."), QStringLiteral("F:X,Y"));
        int closeRequests = 0;
        drag.controller.onRequestCloseFolder = [&] { ++closeRequests; };
        drag.startInFolder();
        drag.moveTo(link, QPointF(400, 300));
        link.advance(0.1);
        // The pointer returns to the panel after about 0.1 s. That calls off the exit, so the
        // longer wait that follows inside must not close the folder.
        drag.moveTo(link, centre(3));
        link.advance(0.3);
        QCOMPARE(drag.controller.draggingSourceFolderID(), QStringLiteral("F"));
        QCOMPARE(closeRequests, 0);

        // Now it stays outside. The drag goes on without a source folder, and the folder is asked
        // to close exactly once.
        drag.moveTo(link, QPointF(400, 300));
        link.advance(0.2);
        QVERIFY(!drag.controller.draggingSourceFolderID());
        QVERIFY(drag.controller.isExitingFolder());
        QCOMPARE(closeRequests, 1);
        QVERIFY(
            logLines(QStringLiteral("drag.handoff: "))
                .last()
                .endsWith(QStringLiteral("INFO  drag.handoff: item=app_/Applications/X.app fromFolder=F")));
        QVERIFY(drag.grid->keepsEveryAppOnce(3));
    }

    void aCancelAfterAHandoffRestoresTheFoldersAndStoresOnce() {
        ManualFrameLink link;
        Drag drag(QStringLiteral("[F] C ."), QStringLiteral("F:X"));
        // Taken before the drag and compared as a whole, so the cancel has to bring back the very
        // same items, empty cells included.
        const QList<LauncherItem> before = drag.grid->gridItems;
        drag.startInFolder();
        drag.moveTo(link, QPointF(400, 300));
        link.advance(0.2);
        QVERIFY(!drag.controller.draggingSourceFolderID());
        // Changed behind the engine's back: with F gone from the list, replacing its apps by id
        // would restore nothing, so the cancel has to bring the folder itself back.
        drag.grid->gridFolders.clear(); // the editor prunes the emptied folder
        drag.grid->calls.clear();
        drag.controller.cancelDrag();
        QCOMPARE(drag.grid->gridItems, before);
        QCOMPARE(drag.grid->gridFolders, GridNotation::folders(QStringLiteral("F:X")));
        // The hand-off has already stored a layout without X in F, so the cancel must save once
        // more; a cancel without a hand-off does not save.
        QCOMPARE(drag.grid->calls, (QStringList{"items", "refresh", "save"}));
        QVERIFY(drag.grid->keepsEveryAppOnce(2));
    }

    void withoutFoldersTheWholeCellReordersAndNothingArms() {
        ManualFrameLink link;
        Drag drag(QStringLiteral("A B C"));
        drag.grid->caps.allowsFolders = false;
        drag.start(0);
        // The point (175, 50) is deep inside what would be B's combine zone. Without folders it
        // counts as right of the centre, and A goes after B.
        drag.controller.handleMouseDragged(centre(1) + QPointF(5, 0));
        link.frame();
        link.advance(0.3);
        QVERIFY(!drag.controller.armedCombineTargetID());
        QVERIFY(!drag.controller.combineCandidateTargetID());
        drag.controller.handleMouseUp(centre(1) + QPointF(5, 0));
        QCOMPARE(drag.cells(), QStringLiteral("B A C"));
        QVERIFY(drag.grid->calls.contains(QStringLiteral("save")));
    }

    void strayInputIsIgnoredAndLogsNothing() {
        ManualFrameLink link;
        Drag drag;
        const int lines = logLines(QStringLiteral("drag.")).size();
        // With no drag running, these five calls have to return without an effect and without a
        // log line.
        drag.controller.cancelDrag();
        drag.controller.handleMouseDragged(centre(2));
        drag.controller.handleMouseUp(centre(2));
        drag.controller.flushPendingMouse();
        drag.controller.refreshHover();
        QCOMPARE(logLines(QStringLiteral("drag.")).size(), lines);
        drag.start(0);
        // A second start during a drag is ignored. A stays the dragged item, and the log has grown
        // by the one line of the first start.
        drag.controller.startDrag(drag.at(1), centre(1), cellFrame(1));
        QCOMPARE(drag.controller.draggingItemID(), drag.at(0).id());
        QCOMPARE(logLines(QStringLiteral("drag.")).size(), lines + 1);
        QVERIFY(drag.grid->calls.isEmpty());
    }

    void aVanishedItemOrMissingFrameMakesTheStepDoNothing() {
        ManualFrameLink link;
        Drag drag;
        drag.start(0);
        // A null rectangle takes the registration away instead of storing an empty frame.
        drag.controller.setFrame(QRectF(), drag.at(2).id());
        QVERIFY(!drag.controller.frame(drag.at(2).id()));
        drag.grid->gridItems.removeAt(1); // a rescan removed B, its frame stays registered
        // The pointer is over B's old frame, so the hit test can still name an item that the grid
        // no longer holds. The hover step and the drop must both give up without a call.
        drag.controller.handleMouseDragged(QPointF(190, 50));
        link.frame();
        drag.controller.handleMouseUp(QPointF(190, 50));
        QVERIFY(drag.grid->calls.isEmpty());
        QVERIFY(!drag.controller.isDragging());
    }

    void theStartUsesTheCellFrameOrARegisteredOneForTheOffset() {
        Drag drag;
        // With no cell frame passed in, the frame registered for A is used: the pointer at (60,
        // 70) is (10, 20) from its centre at (50, 50).
        drag.controller.startDrag(drag.at(0), QPointF(60, 70), QRectF());
        QCOMPARE(drag.controller.preview()->cursorOffset, QPointF(10, 20));
        drag.controller.cancelDrag();
        // A's registered frame is far from this point and would give an offset of 450 each way.
        // The offset is zero instead, which centres the preview on the pointer.
        drag.controller.startDrag(drag.at(0), QPointF(500, 500), QRectF());
        QCOMPARE(drag.controller.preview()->cursorOffset, QPointF(0, 0));
        QCOMPARE(drag.controller.preview()->center(), QPointF(500, 500));
    }

    void canDragRefusesEmptyCellsAndSearches() {
        Drag drag(QStringLiteral("A ."));
        QVERIFY(drag.controller.canDrag(drag.at(0)));
        QVERIFY(!drag.controller.canDrag(drag.at(1)));
        // During a search even a filled cell cannot be dragged.
        drag.grid->searching = true;
        QVERIFY(!drag.controller.canDrag(drag.at(0)));
    }

    void folderPanelFrameStoresEmptyButClearsOnNull() {
        Drag drag;
        // Zero width makes this rectangle empty but not null, because a null one has neither width
        // nor height. It is kept as it is, and only the null one clears the frame.
        drag.controller.setFolderPanelFrame(QRectF(5, 5, 0, 10));
        QCOMPARE(drag.controller.folderPanelFrame(), QRectF(5, 5, 0, 10));
        drag.controller.setFolderPanelFrame(QRectF());
        QVERIFY(!drag.controller.folderPanelFrame());
    }

    // The pointer's path as (window x, ticks of 0.05 s) segments at y = 250, below every cell; the
    // page turns asked for, with their time from the first tick. The fake paging controller clamps
    // to three pages, as the real one does.
    void edgePagingTable_data() {
        using Path = QList<QPair<double, int>>;
        using Turns = QList<QPair<double, int>>;
        QTest::addColumn<Path>("path");
        QTest::addColumn<Turns>("turns");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("condition");
        // The first turn comes after 0.4 s in the band and the next ones 0.85 s apart. The last
        // asks for page 3, which does not exist; the engine asks all the same and the clamp keeps
        // the page at 2.
        QTest::newRow("held 10 points from the right edge")
            << Path{{390, 45}} << Turns{{0.4, 1}, {1.25, 2}, {2.1, 3}} << 0 << "";
        // Six ticks on the left end at 0.3 s, and the right band starts its own wait there: 0.3 +
        // 0.4 = 0.7. Time spent in one band does not count for the other.
        QTest::newRow("left band straight into the right band")
            << Path{{10, 6}, {390, 10}} << Turns{{0.7, 1}} << 0 << "";
        // The second stay begins at tick 7, or 0.35 s, so the turn comes at 0.75 s and not at 0.45
        // s.
        QTest::newRow("one frame outside starts the wait again")
            << Path{{390, 6}, {200, 1}, {390, 10}} << Turns{{0.75, 1}} << 0 << "";
        QTest::newRow("left band on the first page") << Path{{10, 9}} << Turns{{0.4, -1}} << 0 << "";
        QTest::newRow("left band on the third page")
            << Path{{10, 26}} << Turns{{0.4, 1}, {1.25, 0}} << 2 << "";
        // The bands are 20 points wide and leave out their inner edge: 20 and 380 turn nothing.
        // The stay at 380.1 begins at tick 27, or 1.35 s, and turns at 1.75 s.
        QTest::newRow("the band's edges")
            << Path{{19.9, 9}, {20, 9}, {380, 9}, {380.1, 9}} << Turns{{0.4, -1}, {1.75, 1}} << 0 << "";
        QTest::newRow("searching") << Path{{390, 30}} << Turns{} << 0 << "searching";
        QTest::newRow("settings shown") << Path{{390, 30}} << Turns{} << 0 << "settings";
        QTest::newRow("grid without edge paging") << Path{{390, 30}} << Turns{} << 0 << "no edge paging";
        QTest::newRow("no paging controller") << Path{{390, 30}} << Turns{} << 0 << "no paging";
        QTest::newRow("content width 0") << Path{{390, 30}} << Turns{} << 0 << "no width";
        // The grid area starts 50 points into the window and is 400 wide.
        QTest::newRow("inset grid: its right band") << Path{{440, 9}} << Turns{{0.4, 1}} << 0 << "inset";
        QTest::newRow("inset grid: the window's right band is inside the grid")
            << Path{{390, 30}} << Turns{} << 0 << "inset";
        QTest::newRow("inset grid: its left band") << Path{{65, 9}} << Turns{{0.4, -1}} << 0 << "inset";
    }
    void edgePagingTable() {
        using Path = QList<QPair<double, int>>;
        using Turns = QList<QPair<double, int>>;
        // The aliases are needed because a comma inside a template type would split the macro's
        // argument.
        QFETCH(Path, path);
        QFETCH(Turns, turns);
        QFETCH(int, page);
        QFETCH(QString, condition);
        ManualFrameLink link;
        Drag drag;
        drag.grid->page = page;
        drag.grid->searching = condition == QLatin1String("searching");
        drag.grid->settings = condition == QLatin1String("settings");
        drag.grid->caps.allowsEdgePaging = condition != QLatin1String("no edge paging");
        drag.controller.setContentSize(QSizeF(condition == QLatin1String("no width") ? 0 : 400, 300),
                                       condition == QLatin1String("inset") ? QPointF(50, 40) : QPointF());
        int tick = 0;
        Turns asked;
        if (condition != QLatin1String("no paging")) {
            drag.controller.performPageFlip = [&](int target) {
                // Rounding to hundredths makes the time comparable with the table's literals: tick
                // 25 gives 125 / 100 = 1.25.
                asked.append({std::round(tick * 5.0) / 100, target});
                drag.grid->page = std::clamp(target, 0, 2);
            };
        }
        drag.start(0);
        drag.grid->autoScrolls = 0;
        for (const auto& [x, ticks] : path) {
            // The position is sent once for a segment, so a pointer held still must keep turning
            // pages on the ticks alone.
            drag.controller.handleMouseDragged(QPointF(x, 250));
            for (int i = 0; i < ticks; ++i, ++tick)
                link.frame(0.05);
        }
        QCOMPARE(asked, turns);
        // The grid scrolls itself at every tick, whatever the bands do.
        QCOMPARE(drag.grid->autoScrolls, tick);
        // Where no page was turned, the engine must not report a zone either. After a turn it may
        // still be in a band, and the cancel below has to reset that.
        if (turns.isEmpty())
            QCOMPARE(drag.controller.edgeZone(), LauncherDragController::EdgeZone::none);
        drag.controller.cancelDrag();
        QCOMPARE(drag.controller.edgeZone(), LauncherDragController::EdgeZone::none);
    }
};

QTEST_MAIN(tst_LauncherDragController)
#include "tst_LauncherDragController.moc"
