/*
 * Drives the folder panel inside a real launcher view, from the tap on its cell through keys,
 * renames and drags to the close. Each test puts a FolderHub on the same store path, a
 * ManualFrameLink as the clock and a FolderScreen over both, then acts through mouse, key or view
 * calls. Animations move when the link is advanced, but their steps arrive through the event loop,
 * so a clock step is followed by queue turns or a QTRY check. Results are read from the widgets,
 * from the hub's state and, for changes that must persist, from the SQLite file itself.
 */
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Folder/FolderFlightLayerView.h"
#include "Features/Launcher/Presentation/Folder/FolderOverlayView.h"
#include "Features/Launcher/Presentation/Folder/FolderView.h"
#include "Features/Launcher/Presentation/Folder/GridOpacityEffect.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Features/Launcher/Presentation/Grid/LauncherPagedGrid.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Host/Paths.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include "Support/LogText.h"
#include "Support/MainQueueTurns.h"
#include "Support/ManualFrameLink.h"
#include "Support/SqliteShell.h"
#include "Support/UI/FolderScreen.h"

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Records the key presses that reach the launcher view, that is, the keys the panel passed on.
struct KeyRecorder : QObject {
    QList<int> keys;
    bool eventFilter(QObject*, QEvent* event) override {
        // Releases are ignored, so one key click is recorded once.
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // QTest sends a separate Shift press for a click with the Shift modifier; dropping it
        // leaves Shift+Tab as the single entry Key_Backtab.
        if (key != Qt::Key_Shift)
            keys << key;
        // The recorder only watches: false lets the view handle the key as usual.
        return false;
    }
};

// Opens the folder from its cell and runs the flight to the mounted panel.
void openFolder(FolderScreen& screen) {
    // A failed QVERIFY in this helper returns from the helper alone; the calling test is marked
    // failed but still runs on, so later lines may meet a missing panel.
    screen.clickFolder();
    QVERIFY(screen.view->folderOverlay());
    screen.finishOpen();
    QVERIFY(screen.presentation().isPanelContentMounted());
    QVERIFY(screen.panel() && screen.panel()->isGridMounted());
}

// Reads the name from the database file instead of the state, so a rename kept only in memory
// would show up as a difference. The query names no folder, so the comparison relies on the store
// holding a single folder row.
QString folderName(const QString& store) {
    return SqliteShell::run(store,
                            QStringLiteral("SELECT folderName FROM PageEntryData WHERE kind = 'folder'"));
}

} // namespace

class tst_FolderView : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // All tests share this one path, which is why init() has to delete the file between them.
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    // Qt Test calls init() before each test function and again before each data row, so every row
    // of keys() and renamingTheTitle() starts from a new store.
    void init() {
        // A store left behind would carry over a renamed folder or a moved app. Before the first
        // test there is no file, and the failed removal is harmless.
        QFile::remove(store());
        // The saved defaults go too, so a setting that one test leaves on disk is not read by the
        // next.
        UserDefaults(Paths::configHome() + QStringLiteral("/Korvel/hub.json")).removePersistentDomain();
    }

    void theFlightRunsFromTheFolderCellIntoThePanel() {
        FolderHub appStore(store(), 6);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        const LauncherItem item = screen.folderItem();
        const std::optional<QRectF> cell = screen.view->drag().frame(item.id());
        QVERIFY(cell);
        // The tap is handed straight to the view with the cell's frame, so the overlay can be
        // examined at the very start of the flight, before a frame has run.
        screen.view->handleItemTap(item, *cell);
        FolderOverlayView* overlay = screen.view->folderOverlay();
        QVERIFY(overlay);
        // The glass starts on the folder icon's glass inside the cell; the grid starts fading out
        // along the dimming.
        QVERIFY(cell->contains(overlay->collapsedGlassRect()));
        QCOMPARE(overlay->flightLayer().currentFrame().glass, overlay->collapsedGlassRect());
        QCOMPARE(screen.view->contentOpacity(), 1.0);
        QVERIFY(!screen.panel());
        // Six apps in four columns: two rows, the panel centred.
        QCOMPARE(overlay->layout().columns, 4);
        QCOMPARE(appStore.folder().apps.size(), 6);
        QCOMPARE(overlay->shownFolder()->apps.size(), 6);
        QCOMPARE(overlay->layout().rows, 2);
        QCOMPARE(overlay->panelRect().center(), QPointF(500, 350));
        screen.finishOpen();
        // Twenty further frames let the grid's fade run out before its end value is compared.
        link.frames(20);
        QCOMPARE(screen.view->contentOpacity(), 0.0);
        QVERIFY(screen.panel() && screen.panel()->isGridMounted());
        // The panel's rectangle may have fractions while a widget sits on whole pixels, so it is
        // widened to the enclosing integer rectangle. The icon check below allows one pixel for
        // the same reason.
        QCOMPARE(screen.panel()->geometry(), overlay->panelRect().toAlignedRect());
        // Each tile's icon is where the flight put it.
        const FolderInfo folder = appStore.folder();
        for (int i = 0; i < folder.apps.size(); ++i) {
            LauncherCellView* tile = screen.panel()->tile(folder.apps[i].id());
            QVERIFY(tile);
            // The cell view centres the icon and label block in its bounds.
            const LauncherCellView::Content& content = tile->content();
            // The icon's centre follows from the centred block. With a tile 120 high, an icon of
            // 64, a gap of 6 and a label of 16, the block is 86, its top lies at (120 - 86) / 2 =
            // 17 and the icon's centre at 17 + 32 = 49.
            const double block = content.iconSize + content.labelGap + content.labelHeight;
            const QPointF icon =
                tile->mapTo(screen.view.get(), QPointF(tile->width() / 2.0,
                                                       (tile->height() - block) / 2 + content.iconSize / 2));
            // The overlay's items follow the order of the folder's apps, so one index serves both;
            // expanded is the icon's centre at the end of the flight, in the view's coordinates.
            const QPointF expected = overlay->items()[i].expanded;
            QVERIFY2(std::abs(icon.x() - expected.x()) <= 1 && std::abs(icon.y() - expected.y()) <= 1,
                     qPrintable(QStringLiteral("%1,%2").arg(icon.x()).arg(icon.y())));
        }
        // Once mounted the flight stops covering the panel.
        QVERIFY(!overlay->flightLayer().coversPanel());
        // The flight's own icons have to be fully faded by now, or each app would be drawn twice,
        // once by the flight and once by its tile.
        QCOMPARE(overlay->flightLayer().currentFrame().items[0].iconOpacity, 0.0);
    }

    // The overlay shows the state's open folder, so that folder has to outlive the whole closing
    // flight. The test looks once in the middle, where the panel is gone but the folder is still
    // open, and once at the end.
    void aScrimClickClosesAndTheFolderIsClearedOnlyAtZero() {
        FolderHub appStore(store(), 3);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        // The click goes to the native window, so Qt's own hit testing picks the receiver; the
        // point near the corner lies outside the centred panel.
        QTest::mouseClick(screen.view->windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(screen.presentation().isClosing());
        QVERIFY(appStore.state().openFolder());
        runMainQueueTurns(1);
        // Half of the 0.28 s flight takes the eased progress from 1 to about 0.5, well under the
        // 0.9 at which the panel is revealed, so the panel must be gone.
        link.advance(0.14);
        QTRY_VERIFY(screen.presentation().snapshot().progress < 0.9);
        QVERIFY(appStore.state().openFolder());
        QVERIFY(!screen.panel());
        screen.finishClose();
        QVERIFY(!screen.view->folderOverlay());
        QCOMPARE(screen.view->contentOpacity(), 1.0);
    }

    // A new app order in the open folder with cold caches: the flight's content is rebuilt without
    // the icons, and the background warm-up's completion (no animation runs to look them up again)
    // brings every icon and label into the flight and into the panel's tiles.
    void noImageIsMissingOnceTheWarmUpCompletes() {
        FolderHub appStore(store(), 9);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        const FolderFlightLayerView& flight = screen.view->folderOverlay()->flightLayer();
        QCOMPARE(flight.missingImages(), 0);

        // Emptying the shared cache before the reorder means the rebuilt content cannot find any
        // icon ready.
        IconRasterizer::shared().clear();
        FolderInfo folder = appStore.folder();
        // Reversing keeps the same ids but changes which comes first, so the key check below shows
        // that the flight took the new order and did not merely keep its old content.
        std::reverse(folder.apps.begin(), folder.apps.end());
        appStore.state().setFolders({folder});
        QCOMPARE(flight.content()->items.size(), folder.apps.size());
        QCOMPARE(flight.content()->items.first().key, folder.apps.first().id());
        // Checked before the event loop runs again, so the warm-up has had no chance to report. At
        // least one image per app is missing; missing labels can raise the number above that.
        QVERIFY(flight.missingImages() >= folder.apps.size());
        QTRY_COMPARE(flight.missingImages(), 0);
        for (const AppInfo& app : folder.apps) {
            const LauncherCellView::Content& content = screen.panel()->tile(app.id())->content();
            QVERIFY2(content.icon && !content.icon->isNull(), qPrintable(app.name));
            // A label image is demanded only where the tile shows a label.
            QVERIFY2(!content.showsLabel || (content.label && !content.label->isNull()),
                     qPrintable(app.name));
        }
    }

    void aClickInThePanelOpensTheAppOnce() {
        FolderHub appStore(store(), 3);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        const AppInfo app = appStore.folder().apps[1];
        LauncherCellView* tile = screen.panel()->tile(app.id());
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        // Comparing the whole list catches a click that opens nothing as well as one that opens
        // the app twice.
        QCOMPARE(appStore.opened, QStringList{app.url});
    }

    // The rows assume six apps in four columns: indexes 0 to 3 in the first row, 4 and 5 in the
    // second. The first key in each row only switches the selection on at index 0, and the
    // following keys move it.
    void keys_data() {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("selected");
        QTest::newRow("Return selects the first app") << QList<int>{Qt::Key_Return} << 0;
        QTest::newRow("Down activates at the first app") << QList<int>{Qt::Key_Down} << 0;
        // Tab selects 0, five Rights reach 5, and Up goes back one row of four: 5 - 4 = 1.
        QTest::newRow("5 then Up is 1")
            << QList<int>{Qt::Key_Tab,   Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
                          Qt::Key_Right, Qt::Key_Right, Qt::Key_Up}
            << 1;
        // Tab selects 0 and three Rights reach 3, the end of the first row; the fourth goes on to
        // 4.
        QTest::newRow("Right at a row end goes to the next row")
            << QList<int>{Qt::Key_Tab, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 4;
        // Tab selects 0, Down goes to 4 and Right to 5. Another Down would need index 9, which six
        // apps do not have, so the selection stays.
        QTest::newRow("Down past the last row does nothing")
            << QList<int>{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down} << 5;
        // Tab, Down and Right give 0, 4 and 5; there is no index 6, and the selection does not
        // wrap round to 0.
        QTest::newRow("Right from the last app does nothing")
            << QList<int>{Qt::Key_Tab, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right} << 5;
        QTest::newRow("Up from the first row does nothing") << QList<int>{Qt::Key_Tab, Qt::Key_Up} << 0;
    }
    void keys() {
        QFETCH(QList<int>, keys);
        QFETCH(int, selected);
        FolderHub appStore(store(), 6);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        // Opening a folder alone selects nothing; keyboard mode begins with the first key the
        // folder handles.
        QVERIFY(!screen.panel()->keyboard().isActive());
        for (int key : keys)
            screen.key(Qt::Key(key));
        QVERIFY(screen.panel()->keyboard().isActive());
        QCOMPARE(screen.panel()->keyboard().selectedIndex(), std::optional<int>(selected));
        // The controller's index is not enough: the selection also has to reach the content that
        // the tile draws.
        QVERIFY(screen.panel()->tile(appStore.folder().apps[selected].id())->content().isSelected);
        // No row may launch an app, which includes the lone Return that switches the selection on.
        QVERIFY(appStore.opened.isEmpty());
    }

    // The first Return only selects index 0. Down then moves one row to index 4, and the keypad's
    // Enter opens that app just as Return would.
    void returnTwiceOpensTheSelectedApp() {
        FolderHub appStore(store(), 6);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        screen.key(Qt::Key_Return);
        QVERIFY(appStore.opened.isEmpty());
        screen.key(Qt::Key_Down);
        screen.key(Qt::Key_Enter);
        QCOMPARE(appStore.opened, QStringList{appStore.folder().apps[4].url});
    }

    void withNavigationOffOnlyEscapeActs() {
        FolderHub appStore(store(), 6);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        // Set before the folder opens, so the panel has navigation off from its first moment.
        appStore.fixture.preferences.setIsKeyboardNavigationEnabled(false);
        openFolder(screen);
        KeyRecorder recorder;
        screen.view->installEventFilter(&recorder);
        for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Tab, Qt::Key_Return})
            screen.key(key);
        // The four navigation keys are swallowed: they neither reach the view nor select or open
        // anything in the panel.
        QVERIFY(recorder.keys.isEmpty());
        QVERIFY(!screen.panel()->keyboard().isActive());
        QVERIFY(appStore.opened.isEmpty());
        // Shift+Tab and other keys are not the folder's: passed on.
        QTest::keyClick(screen.view.get(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTest::keyClick(screen.view.get(), Qt::Key_A);
        QCOMPARE(recorder.keys, (QList<int>{Qt::Key_Backtab, Qt::Key_A}));
        screen.key(Qt::Key_Escape);
        QVERIFY(screen.presentation().isClosing());
        screen.finishClose();
    }

    void keysPassWhileSettingsShowOrTheTitleHasFocus() {
        FolderHub appStore(store(), 6);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        KeyRecorder recorder;
        screen.view->installEventFilter(&recorder);
        // While the settings show, Escape belongs to them: the folder stays open and the key goes
        // on to the view.
        appStore.state().setSettingsPresented(true);
        screen.key(Qt::Key_Escape);
        QVERIFY(!screen.presentation().isClosing());
        QCOMPARE(recorder.keys, QList<int>{Qt::Key_Escape});
        // Switched off again so that the title's focus alone is what holds the keys back in the
        // second half.
        appStore.state().setSettingsPresented(false);

        screen.panel()->startEditing();
        QLineEdit* field = screen.panel()->titleField();
        // Focus arrives through window events, so it is waited for; without it the field would not
        // count as focused and the folder could claim the keys.
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClick(field, Qt::Key_Escape);
        QTest::keyClick(field, Qt::Key_Down);
        QVERIFY(!screen.presentation().isClosing());
        QVERIFY(!screen.panel()->keyboard().isActive());
    }

    // Both rows start from a folder called Tools. In the second, the two spaces trim to nothing,
    // so Tools must survive instead of an empty name being stored.
    void renamingTheTitle_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("trimmed of spaces and line ends")
            << QStringLiteral(" New \n") << QStringLiteral("New");
        QTest::newRow("an empty name keeps the old one") << QStringLiteral("  ") << QStringLiteral("Tools");
    }
    void renamingTheTitle() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        FolderHub appStore(store(), 3);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        FolderView* panel = screen.panel();
        const QPoint title = panel->titleRect().center().toPoint();
        QTest::mouseDClick(panel, Qt::LeftButton, {}, title);
        QLineEdit* field = panel->titleField();
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("Tools"));
        QVERIFY(appStore.state().isFolderNameEditing());
        // No tile opens or drags while the name is edited.
        const AppInfo app = appStore.folder().apps[0];
        LauncherCellView* tile = panel->tile(app.id());
        QVERIFY(!tile->content().canActivate);
        QVERIFY(!tile->content().canDrag);
        // insert() replaces the selection; without selecting first, the typed text would be added
        // to Tools.
        field->selectAll();
        field->insert(typed);
        QTest::keyClick(field, Qt::Key_Return);
        // The panel is asked for its field again because Return ends the edit, after which the old
        // field pointer must not be used.
        QVERIFY(!panel->titleField());
        QVERIFY(!appStore.state().isFolderNameEditing());
        // The same name is expected in three places: the state, the database row and the folder
        // that the overlay draws.
        QCOMPARE(appStore.folder().name, stored);
        QCOMPARE(folderName(store()), stored);
        QCOMPARE(screen.view->folderOverlay()->shownFolder()->name, stored);
    }

    void aClickElsewhereInThePanelCommitsAndAClickInTheFieldPlacesTheCaret() {
        FolderHub appStore(store(), 3);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        FolderView* panel = screen.panel();
        panel->startEditing();
        QLineEdit* field = panel->titleField();
        field->setText(QStringLiteral("Work tools"));
        // QLineEdit::setText() does not emit textEdited as typing does, so the signal is sent by
        // hand to make the change count as an edit.
        Q_EMIT field->textEdited(field->text());
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(4, field->height() / 2));
        // A click inside the field is not a click elsewhere: the edit goes on, with a caret and no
        // selected text.
        QVERIFY(panel->titleField());
        QCOMPARE(field->selectedText(), QString());
        // Four pixels above the panel's bottom edge, in the middle: still inside the panel but
        // away from the title, so the edit ends and its text is kept.
        QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(panel->width() / 2, panel->height() - 4));
        QVERIFY(!panel->titleField());
        QCOMPARE(appStore.folder().name, QStringLiteral("Work tools"));
    }

    // An app of the folder renamed in its cell: Return stores the trimmed name, Escape leaves it.
    void renamingAnAppInThePanel() {
        FolderHub appStore(store(), 3);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        auto* rename = screen.view->findChild<LauncherRenameController*>();
        const AppInfo app = appStore.folder().apps[1];
        rename->beginRenaming(app);
        QLineEdit* field = screen.panel()->appNameField();
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        // Over the tile's label: the tile centres its icon and label block, the field the label's line.
        const LauncherCellView* tile = screen.panel()->tile(app.id());
        const LauncherCellView::Content& drawn = tile->content();
        const double block = drawn.iconSize + drawn.labelGap + drawn.labelHeight;
        const QRect cell = tile->cellFrame();
        // The centre of the label's line, measured from the cell's middle. For a cell at y 100
        // with height 120, a block of 86 and a label of 16, the middle is 160, the block ends at
        // 203 and the line's centre is 203 - 8 = 195.
        const double labelLine = cell.y() + cell.height() / 2.0 + block / 2 - drawn.labelHeight / 2;
        QVERIFY2(
            std::abs(field->geometry().y() + field->height() / 2.0 - labelLine) <= 1,
            qPrintable(
                QStringLiteral("label %1, field %2").arg(labelLine).arg(field->geometry().center().y())));
        // Another window taking the focus leaves the rename open, as the grid's field does.
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_VERIFY(elsewhere.isActiveWindow());
        QVERIFY(rename->isEditingApp(app.id()));
        // The same pointer shows that the field was kept, not closed and built anew with its text
        // lost.
        QCOMPARE(screen.panel()->appNameField(), field);
        field->window()->activateWindow();
        QTRY_VERIFY(field->hasFocus());
        // The tile being renamed is disabled outright, while the other tiles merely cannot be
        // activated during the edit.
        QVERIFY(!screen.panel()->tile(app.id())->content().isEnabled);
        QVERIFY(!screen.panel()->tile(appStore.folder().apps[0].id())->content().canActivate);
        field->selectAll();
        field->insert(QStringLiteral("  Writer "));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(!rename->isEditing());
        QVERIFY(!screen.panel()->appNameField());
        QCOMPARE(appStore.folder().apps[1].name, QStringLiteral("Writer"));

        // The app is read again from the folder, since the earlier copy still holds the name from
        // before the first rename.
        rename->beginRenaming(appStore.folder().apps[1]);
        field = screen.panel()->appNameField();
        QVERIFY(field);
        QTRY_VERIFY(field->hasFocus());
        // The exact text does not matter here, because Escape must drop whatever was typed.
        field->insert(QStringLiteral("Other"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!rename->isEditing());
        // Escape ends only the innermost thing, the rename; the folder stays open.
        QVERIFY(!screen.presentation().isClosing());
        QCOMPARE(appStore.folder().apps[1].name, QStringLiteral("Writer"));
    }

    void closingWhileEditingDiscardsTheName() {
        FolderHub appStore(store(), 3);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        screen.panel()->startEditing();
        QLineEdit* field = screen.panel()->titleField();
        field->setText(QStringLiteral("Lost"));
        Q_EMIT field->textEdited(field->text());
        // The close is asked for while the title field holds an uncommitted edit, which must reach
        // neither the state nor the database.
        screen.view->closeOpenFolder();
        runMainQueueTurns(1);
        // 0.2 s of 0.28 s is t = 0.71, where smoothstep gives 0.80, so the progress falls to about
        // 0.2 and the panel, with its field, is unmounted.
        link.advance(0.2);
        QTRY_VERIFY(!screen.panel());
        screen.finishClose();
        QCOMPARE(appStore.folder().name, QStringLiteral("Tools"));
        QCOMPARE(folderName(store()), QStringLiteral("Tools"));
        QVERIFY(!appStore.state().isFolderNameEditing());
    }

    // Dragged outside the panel for 0.25 s, the app leaves the folder; the grid shows at 0.6 behind
    // the closing folder and takes the drop.
    void aMemberDraggedOutLandsOnTheGrid() {
        FolderHub appStore(store(), 3);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        openFolder(screen);
        const FolderInfo folder = appStore.folder();
        const AppInfo app = folder.apps[0];
        LauncherCellView* tile = screen.panel()->tile(app.id());
        QWindow* window = screen.view->windowHandle();
        const QPoint press = tile->mapTo(screen.view.get(), tile->rect().center());
        // Press, moves and release all go to the window, not to the tile, because the drag has to
        // go on after the panel and its tiles are gone.
        QTest::mousePress(window, Qt::LeftButton, {}, press);
        QTest::mouseMove(window, press + QPoint(6, 0));
        QVERIFY(screen.view->drag().isDragging());
        const QPoint outside(980, 680);
        QTest::mouseMove(window, outside);
        // One frame before the 0.25 s step and one after it give the time spent outside the panel
        // a start and an end to be measured between.
        link.frame();
        link.advance(0.25);
        link.frame();
        QVERIFY(!logLines(QStringLiteral("drag.handoff: item=app_~/Applications/") + app.name +
                          QStringLiteral(".app fromFolder=") + folder.id)
                     .isEmpty());
        QVERIFY(screen.presentation().isClosing());
        QCOMPARE(screen.view->contentOpacity(), 0.6);
        // The grid's widgets paint straight through the painter at 0.6: an opaque icon of the grid
        // comes out at 0.6.
        auto* effect = screen.view->findChild<GridOpacityEffect*>();
        QVERIFY(effect);
        QCOMPARE(effect->opacity(), 0.6);
        QVERIFY(!screen.view->findChild<QGraphicsOpacityEffect*>());
        auto* grid = qobject_cast<QWidget*>(effect->parent());
        QVERIFY(grid);
        // A cell of the grid beside the folder's.
        const LauncherItem beside = appStore.state().items()[1];
        LauncherCellView* cell = nullptr;
        for (LauncherCellView* candidate : grid->findChildren<LauncherCellView*>()) {
            // Hidden cells are passed over, because only a visible one is painted by the render
            // below.
            if (candidate->content().itemID == beside.id() && candidate->isVisible())
                cell = candidate;
        }
        QVERIFY(cell);
        QImage layer(grid->size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        // Only the children are drawn, onto a transparent image, so no window background adds to
        // the alpha and the icon's own opacity can be read.
        grid->render(&layer, QPoint(), QRegion(), QWidget::DrawChildren);
        // The label sits below the icon, so a point a third of the way down the cell falls on the
        // icon.
        const QPoint iconPoint = cell->mapTo(grid, QPoint(cell->width() / 2, cell->height() / 3));
        // 0.6 of 255 is 153; the margin of 3 allows for rounding while blending.
        QVERIFY2(std::abs(layer.pixelColor(iconPoint).alpha() - 153) <= 3,
                 qPrintable(QString::number(layer.pixelColor(iconPoint).alpha())));
        runMainQueueTurns(1);
        // A little more than the full duration, so that the close surely reaches zero, where the
        // folder is cleared and the grid's opacity effect removed.
        link.advance(FolderPresentationController::duration + 0.01);
        QTRY_VERIFY(!appStore.state().openFolder());
        QVERIFY(!screen.view->findChild<GridOpacityEffect*>());
        // The button is released only after the folder has closed: the drag has to outlive the
        // panel it began in.
        QTest::mouseRelease(window, Qt::LeftButton, {}, outside);
        link.frames(40);
        bool topLevel = false;
        // Items that are not apps, such as the folder itself, have no appInfo and are skipped.
        for (const LauncherItem& item : appStore.state().items())
            topLevel = topLevel || (item.appInfo() && item.appInfo()->id() == app.id());
        QVERIFY(topLevel);
        QCOMPARE(appStore.folder().apps.size(), 2);
        // Exactly one row for the app: a count of 0 would mean it was lost on the way out, 2 that
        // the drop stored it twice.
        const QString rows = SqliteShell::run(
            store(), QStringLiteral("SELECT count(*) FROM PageEntryData WHERE appPath = '") + app.url + "'");
        QCOMPARE(rows, QStringLiteral("1"));
        QVERIFY(!SqliteShell::run(store(),
                                  QStringLiteral("SELECT appPaths FROM PageEntryData WHERE kind = 'folder'"))
                     .contains(app.url));
    }

    void aFolderThatVanishesMidFlightResetsClosed() {
        FolderHub appStore(store(), 3);
        ManualFrameLink link;
        FolderScreen screen(appStore, link);
        const LauncherItem item = screen.folderItem();
        screen.view->handleItemTap(item, screen.view->drag().frame(item.id()));
        runMainQueueTurns(1);
        // 0.1 s of 0.28 s is t = 0.36, an eased progress of about 0.29: the folder is truly in
        // flight when it is dissolved.
        link.advance(0.1);
        QTRY_VERIFY(screen.presentation().snapshot().progress > 0);
        appStore.fixture.appStore.folderLayoutEditor().dissolveFolder(appStore.folder());
        // No clock step or queue turn comes between the dissolving and these checks, so the
        // overlay, the snapshot and the grid's opacity must all be reset within that call.
        QVERIFY(!appStore.state().openFolder());
        QVERIFY(!screen.view->folderOverlay());
        QCOMPARE(screen.presentation().snapshot(), FolderTransitionSnapshot{});
        QCOMPARE(screen.view->contentOpacity(), 1.0);
    }
};

// Widgets need a full QApplication, which QTEST_MAIN creates. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_FolderView)
#include "tst_FolderView.moc"
