/*
 * Checks the hub's quick menu and context menus by turning each built menu into a list of strings
 * and by triggering entries without a mouse. Most context menu tests follow one path: set
 * preferences, store a grid written in notation, build a menu for a target, choose an entry by its
 * title path, then read the state, the preferences or the recorded calls. Window, settings, quit,
 * collection and file manager operations are replaced by callbacks that append to one list, so
 * their order can be compared. Menus show the state at the time they were filled, which is why
 * tests build a new one after a change. The last test uses a real view and a real context menu
 * event instead.
 */
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuController.h"
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuView.h"
#include "Features/Launcher/Presentation/Menu/LauncherGridContextMenus.h"
#include "Features/Launcher/Presentation/Menu/LauncherMenu.h"
#include "Features/Launcher/Presentation/Menu/LauncherQuickMenu.h"
#include "Features/Launcher/Presentation/Menu/MenuGlyphs.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Host/Paths.h"
#include "Platform/DesignSystem/AppColor.h"

#include "Support/BundleWriter.h"
#include "Support/GridNotation.h"
#include "Support/HubFixture.h"
#include "Support/Screenshots.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A menu's entries as text: "-" for a separator, "Title >" for a submenu, "*" after a checked entry
// and "(off)" after a disabled one.
QStringList entries(const QMenu* menu) {
    // The suffixes are added in a fixed order, submenu mark, check mark, then disabled mark, and
    // expected strings must follow it: a checked submenu reads "Page 1 >*" and a checked, disabled
    // entry reads "Work* (off)".
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            texts << QStringLiteral("-");
            continue;
        }
        QString text = action->text();
        if (action->menu())
            text += QStringLiteral(" >");
        if (action->isChecked())
            text += QLatin1Char('*');
        if (!action->isEnabled())
            text += QStringLiteral(" (off)");
        texts << text;
    }
    return texts;
}

// The entry at a path of titles ("Move to/Page 2").
QAction* entry(const QMenu* menu, const QString& path) {
    const QStringList steps = path.split(QLatin1Char('/'));
    const QMenu* current = menu;
    QAction* found = nullptr;
    for (const QString& step : steps) {
        // Reset at each level, so a title found one level up can't be returned for a step that has
        // no match. If two entries share a title, the last one wins.
        found = nullptr;
        // Reached when the path goes on below an entry that opens no submenu, as "Open/X" would.
        if (!current)
            return nullptr;
        for (QAction* action : current->actions()) {
            if (action->text() == step)
                found = action;
        }
        if (!found)
            return nullptr;
        current = found->menu();
    }
    return found;
}

// Null both when the path leads nowhere and when it ends on an entry without a submenu. The
// entries helper dereferences its argument, so a path handed on to it has to exist.
QMenu* submenu(const QMenu* menu, const QString& path) {
    QAction* action = entry(menu, path);
    return action ? action->menu() : nullptr;
}

// Fires an entry as a click would.
void choose(const QMenu* menu, const QString& path) {
    // These checks return from this helper only: a missing or disabled entry marks the test as
    // failed, but the calling test runs on to its next statement.
    QAction* action = entry(menu, path);
    QVERIFY2(action, qPrintable(path));
    QVERIFY2(action->isEnabled(), qPrintable(path));
    action->trigger();
}

// Names of the cells from index "from" up to but not including "to". With 16 cells to a page, 0 to
// 16 is page 1 and 16 to the list's size is the rest.
QStringList apps(const QList<LauncherItem>& items, int from, int to) {
    return cellNames(items.mid(from, to - from));
}

// The hub over a real store, with the window and collection operations recorded.
struct Menus {
    // Members are constructed in this order, and the controller is given both the fixture's store
    // and the rename controller, so those two must stay declared above it.
    HubFixture fixture;
    LauncherRenameController rename;
    LauncherContextMenuController controller;
    QStringList calls;
    std::function<void()> pendingHide;

    // Binds the recording callbacks to the store and the controller. They capture this object, so
    // it has to outlive whatever may still call them.
    explicit Menus(const QString& store)
        : fixture(store)
        , controller(fixture.appStore, rename) {
        LauncherViewModel::WindowAccess window;
        // The completion is kept rather than run, which lets a test stop between the start of the
        // hide and its end. Nothing that waits for the hide happens until the test calls
        // pendingHide.
        window.hideWindow = [this](std::function<void()> completion) {
            calls << QStringLiteral("hide");
            pendingHide = std::move(completion);
        };
        window.openSettings = [this] { calls << QStringLiteral("settings"); };
        fixture.appStore.bindWindowAccess(window);
        fixture.appStore.bindAppAccess({[this] { calls << QStringLiteral("quit"); }});
        LauncherViewModel::CollectionAccess collections;
        // Records the collection's id rather than its title, so a collection with an empty name
        // can still be told apart.
        collections.addApp = [this](const AppCollection& collection, const AppInfo& app) {
            calls << QStringLiteral("add %1 to %2").arg(app.name, collection.id);
        };
        collections.removeApp = [this](const AppInfo& app) { calls << QStringLiteral("remove ") + app.name; };
        fixture.appStore.bindCollectionAccess(collections);
        // Takes the place of opening a file manager: the path that would be shown is just written
        // down.
        controller.setReveal([this](const QString& path) { calls << QStringLiteral("reveal ") + path; });
    }

    LauncherState& state() { return fixture.appStore.state(); }
    // The grid in notation, its apps and folders stored in the state as the hub keeps them.
    void setGrid(const QString& grid, const QString& folders = {}) {
        // Folders are parsed first because the grid's bracketed cells are resolved against them.
        // The state's app list then gets the apps lying directly on the grid plus those inside
        // folders: "A [F]" with "F:X" stores A and X.
        const QList<FolderInfo> folderList = GridNotation::folders(folders);
        const QList<LauncherItem> items = GridNotation::grid(grid, folderList);
        QList<AppInfo> all;
        for (const LauncherItem& item : items) {
            if (const AppInfo* app = item.appInfo())
                all << *app;
        }
        for (const FolderInfo& folder : folderList)
            all += folder.apps;
        // Items and filtered items get the same cells, as when no search narrows the grid. Setting
        // one without the other would leave the state's two lists out of step.
        state().setApps(all);
        state().setFolders(folderList);
        state().setItems(items);
        state().setFilteredItems(items);
    }
    // Returns a copy, or an empty folder for an unknown id. The copy doesn't follow later changes,
    // so tests ask again after each action.
    FolderInfo folder(const QString& id) {
        for (const FolderInfo& folder : state().folders()) {
            if (folder.id == id)
                return folder;
        }
        return {};
    }
    // The view that fills the menu is a temporary, gone before the menu is returned, so the
    // entries have to work without it. The open callback captures this object, so a returned menu
    // must not be used after it.
    std::unique_ptr<QMenu> menuFor(const LauncherContextMenuTarget& target) {
        auto menu = std::make_unique<LauncherMenu>();
        LauncherContextMenuView(target, fixture.appStore, controller, [this] {
            calls << QStringLiteral("open");
        }).populate(menu.get());
        return menu;
    }
    // The target comes from the notation by name and isn't looked up in the state. That is why an
    // app that was just hidden can still be given a menu.
    std::unique_ptr<QMenu> appMenu(const QString& name) {
        return menuFor(LauncherContextMenuTarget::gridApp(GridNotation::app(name)));
    }
};

// Sixteen apps fill the fixture's first page.
const QString twoPages = QStringLiteral("A [F] B C D E G H I J K L M N O P Q");

} // namespace

// All tests put their store at the same path in one temporary directory, which lives as long as
// this object. Qt Test calls init before each test function and again before each data row, so a
// preference changed by one row doesn't reach the next.
class tst_LauncherMenus : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    // Every test starts from the default preferences.
    void init() { QFile::remove(Paths::configHome() + QStringLiteral("/Korvel/hub.json")); }

    // Quick menu

    void quickMenuEntries_data() {
        // Placement travels as an int and is cast back to the enum in the test. The expected
        // entries are in the text form built by the entries helper, separators included.
        QTest::addColumn<int>("placement");
        QTest::addColumn<bool>("showsGrid");
        QTest::addColumn<bool>("showsLibrary");
        QTest::addColumn<QString>("navigation");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("main window, defaults: library on, grid off")
            << int(QuickMenuPlacement::mainWindow) << false << true << "pagination"
            << QStringList{"Settings", "-", "Window style >", "App library columns >", "-", "Quit"};
        QTest::newRow("main window, both surfaces on")
            << int(QuickMenuPlacement::mainWindow) << true << true << "pagination"
            << QStringList{"Settings",
                           "-",
                           "Window style >",
                           "Grid browsing >",
                           "Show app name",
                           "Show page dots",
                           "App library columns >",
                           "-",
                           "Quit"};
        // Page dots belong to paging, so scroll mode drops that toggle while the app name toggle
        // stays. The library is off here, so its columns picker is missing as well.
        QTest::newRow("main window, grid in scroll mode: no page dots")
            << int(QuickMenuPlacement::mainWindow) << true << false << "scroll"
            << QStringList{"Settings", "-",   "Window style >", "Grid browsing >", "Show app name",
                           "-",        "Quit"};
        // The stored mode is plain text and may hold a value the menu doesn't know. Such a value
        // has to give the same entries as "pagination", page dots included.
        QTest::newRow("main window, an unknown browsing mode reads as pages")
            << int(QuickMenuPlacement::mainWindow) << true << false << "sideways"
            << QStringList{
                   "Settings", "-",   "Window style >", "Grid browsing >", "Show app name", "Show page dots",
                   "-",        "Quit"};
        QTest::newRow("main window, both surfaces off")
            << int(QuickMenuPlacement::mainWindow) << false << false << "pagination"
            << QStringList{"Settings", "-", "Window style >", "-", "Quit"};
        // Two surfaces on or off and two browsing modes make 2 x 2 x 2 = 8 rows with one expected
        // list: in the popup neither the surfaces nor the mode alter the entries.
        for (bool grid : {false, true}) {
            for (bool library : {false, true}) {
                for (const char* navigation : {"pagination", "scroll"}) {
                    QTest::addRow("dock popup, grid %d, library %d, %s", grid, library, navigation)
                        << int(QuickMenuPlacement::dockPopup) << grid << library << navigation
                        << QStringList{"Settings", "-", "Show app name", "-", "Quit"};
                }
            }
        }
    }

    void quickMenuEntries() {
        QFETCH(int, placement);
        QFETCH(bool, showsGrid);
        QFETCH(bool, showsLibrary);
        QFETCH(QString, navigation);
        Menus menus(store());
        LauncherPreferences& preferences = menus.fixture.preferences;
        preferences.setShowsAppGrid(showsGrid);
        preferences.setShowsAppLibrary(showsLibrary);
        preferences.setNavigationMode(navigation);
        // Both toggles are switched off so that no check mark appears in the result. Left on, the
        // first would read "Show app name*" and miss the expected text.
        preferences.setShowAppNameBelowIcon(false);
        preferences.setShowPageIndicator(false);
        LauncherQuickMenu button(menus.fixture.appStore, preferences, QuickMenuPlacement(placement));
        // The menu is never opened here, so it is filled by hand.
        button.rebuild();
        QTEST(entries(button.menu()), "expected");
    }

    // Emitting aboutToShow stands in for opening the menu: it triggers the rebuild without a popup
    // that would have to be closed again.
    void quickMenuButtonAndRebuild() {
        Menus menus(store());
        LauncherPreferences& preferences = menus.fixture.preferences;
        preferences.setShowsAppGrid(false);
        LauncherQuickMenu button(menus.fixture.appStore, preferences, QuickMenuPlacement::mainWindow);
        QCOMPARE(button.popupMode(), QToolButton::InstantPopup);
        QCOMPARE(button.sizeHint(), QSize(18, 18));
        Q_EMIT button.menu()->aboutToShow();
        QVERIFY(!entry(button.menu(), QStringLiteral("Grid browsing")));
        // The entries follow the preferences the next time the menu opens.
        preferences.setShowsAppGrid(true);
        Q_EMIT button.menu()->aboutToShow();
        QVERIFY(entry(button.menu(), QStringLiteral("Grid browsing")));
        // One more rebuild with nothing changed, then a count of the submenus: window style, grid
        // browsing and library columns. Rebuilding has to delete the old submenus at once, since
        // no event loop runs in between and children waiting for a deferred delete would still be
        // counted.
        Q_EMIT button.menu()->aboutToShow();
        QCOMPARE(button.menu()->findChildren<QMenu*>().size(), 3);

        // The glyph in the secondary text colour: the middle dot is fully covered at 2x.
        const QColor secondary = AppColor::textSecondary(button.palette());
        const QImage glyph =
            MenuGlyphs::image(MenuGlyphs::Symbol::ellipsisCircle, LauncherQuickMenu::glyphSize, secondary, 2);
        // The image is measured in device pixels: 34 at a scale of 2 is 17 logical pixels a side,
        // so (17, 17) lies in the middle and (0, 0) is a corner outside the circle, which must
        // stay transparent.
        QCOMPARE(glyph.size(), QSize(34, 34));
        QCOMPARE(glyph.pixelColor(17, 17).rgba(), secondary.rgba());
        QCOMPARE(glyph.pixelColor(0, 0).alpha(), 0);
        // The button is never shown, so no layout gives it a size. It takes its size hint before
        // being painted into the image.
        button.resize(button.sizeHint());
        const QImage shot = button.grab().toImage();
        shot.save(Screenshots::path(QStringLiteral("quick-menu-button.png")));
        // Compares a spot left of the centre with one near the corner, so the check needs no fixed
        // colours and only asks that something was painted. On an image 18 pixels wide and high,
        // the spot is (6, 9).
        QVERIFY(shot.pixelColor(shot.width() / 2 - 3, shot.height() / 2) != shot.pixelColor(1, 1));
    }

    void quickMenuActions() {
        Menus menus(store());
        LauncherPreferences& preferences = menus.fixture.preferences;
        // Every preference behind a check mark or an optional entry is set explicitly, so the
        // expected texts don't depend on the defaults.
        preferences.setShowsAppGrid(true);
        preferences.setShowsAppLibrary(true);
        preferences.setDisplayModeValue(LauncherDisplayMode::fullscreen);
        preferences.setNavigationMode(QStringLiteral("pagination"));
        preferences.setAppLibraryColumns(3);
        preferences.setShowAppNameBelowIcon(true);
        preferences.setShowPageIndicator(false);
        LauncherQuickMenu button(menus.fixture.appStore, preferences, QuickMenuPlacement::mainWindow);
        button.rebuild();
        QMenu* menu = button.menu();

        // Pickers: exclusive choices, the current one checked; "Dock popup" is never offered.
        QCOMPARE(entries(submenu(menu, QStringLiteral("Window style"))),
                 (QStringList{QStringLiteral("Fullscreen*"), QStringLiteral("Window")}));
        QCOMPARE(entries(submenu(menu, QStringLiteral("Grid browsing"))),
                 (QStringList{QStringLiteral("Pagination mode*"), QStringLiteral("Vertical scroll mode")}));
        QCOMPARE(entries(submenu(menu, QStringLiteral("App library columns"))),
                 (QStringList{"2", "3*", "4", "5", "6"}));
        // The texts show which choice is checked now; the exclusive group is what unchecks it when
        // another is picked. Looking at the first action is enough to find the group.
        for (const QString& picker : {QStringLiteral("Window style"), QStringLiteral("Grid browsing"),
                                      QStringLiteral("App library columns")}) {
            const QAction* first = submenu(menu, picker)->actions().first();
            QVERIFY(first->actionGroup() && first->actionGroup()->isExclusive());
        }
        // The filter keeps every entry containing the words, so this proves both that the toggle
        // appears once and that it is checked.
        QCOMPARE(entries(menu).filter(QStringLiteral("Show app name")), QStringList{"Show app name*"});

        // Each choice must write its preference straight away. The two toggles flip what was set
        // above: the app name goes from on to off and the page dots from off to on.
        choose(menu, QStringLiteral("Window style/Window"));
        QVERIFY(preferences.displayModeValue() == LauncherDisplayMode::window);
        choose(menu, QStringLiteral("Grid browsing/Vertical scroll mode"));
        QCOMPARE(preferences.navigationMode(), QStringLiteral("scroll"));
        choose(menu, QStringLiteral("App library columns/5"));
        QCOMPARE(preferences.appLibraryColumns(), qint64(5));
        choose(menu, QStringLiteral("Show app name"));
        QVERIFY(!preferences.showAppNameBelowIcon());
        choose(menu, QStringLiteral("Show page dots"));
        QCOMPARE(preferences.showPageIndicator(), true);
        QCOMPARE(entry(menu, QStringLiteral("Settings"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QCOMPARE(entry(menu, QStringLiteral("Quit"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        choose(menu, QStringLiteral("Settings"));
        choose(menu, QStringLiteral("Quit"));
        // Settings and Quit end in the recording callbacks, so choosing Quit doesn't stop the test
        // program. An exact comparison also shows that the pickers and toggles called neither.
        QCOMPARE(menus.calls, (QStringList{"settings", "quit"}));
        // Filled again from the preferences, the picker has its check mark on the window style
        // chosen above.
        button.rebuild();
        QCOMPARE(entries(submenu(button.menu(), QStringLiteral("Window style"))),
                 (QStringList{QStringLiteral("Fullscreen"), QStringLiteral("Window*")}));
    }

    // Context menu

    void appEntries_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("expected");
        // Three cells fit on one page and there is no folder, so the app has nowhere to go and the
        // submenu is left out instead of being shown empty.
        QTest::newRow("one page, no folders: no Move to")
            << "A B C"
            << "A" << QStringList{"Open", "Show in File Manager", "-", "Hide", "Rename"};
        QTest::newRow("two pages") << twoPages << "A"
                                   << QStringList{"Open",  "Show in File Manager", "Move to >", "-", "Hide",
                                                  "Rename"};
    }

    void appEntries() {
        QFETCH(QString, grid);
        QFETCH(QString, target);
        Menus menus(store());
        menus.setGrid(grid);
        QTEST(entries(menus.appMenu(target).get()), "expected");
    }

    void pageDestinations() {
        Menus menus(store());
        // A is cell 0, F is cell 1, P is cell 15 and Q is cell 16. Page 1 is therefore full with
        // 16 cells and Q alone makes page 2.
        menus.setGrid(twoPages, QStringLiteral("F:X"));
        auto menu = menus.appMenu(QStringLiteral("A"));
        // The own page is checked; with a folder on it, only "Move to this page" is disabled there.
        QCOMPARE(entries(submenu(menu.get(), QStringLiteral("Move to"))),
                 (QStringList{"Page 1 >*", "Page 2"}));
        // A page holding a folder becomes a submenu with the page itself first and its folders
        // below the separator. Page 2 has no folder, so it stays a plain entry that moves the app
        // directly.
        QCOMPARE(entries(submenu(menu.get(), QStringLiteral("Move to/Page 1"))),
                 (QStringList{"Move to this page (off)", "-", "F"}));
        QVERIFY(!entry(menu.get(), QStringLiteral("Move to/Page 1/F"))->icon().isNull());

        choose(menu.get(), QStringLiteral("Move to/Page 2"));
        const QList<LauncherItem>& items = menus.state().items();
        // Both halves are needed: A has to leave the first 16 cells and turn up after them, so
        // neither a copy nor a lost app would pass.
        QVERIFY(!apps(items, 0, 16).contains(QStringLiteral("A")));
        QVERIFY(apps(items, 16, items.size()).contains(QStringLiteral("A")));

        // B needs its own menu, filled after A has moved. Moving into a folder puts the app behind
        // those already there, hence X then B, and takes its cell off the grid.
        auto again = menus.appMenu(QStringLiteral("B"));
        choose(again.get(), QStringLiteral("Move to/Page 1/F"));
        QCOMPARE(appNames(menus.folder(QStringLiteral("F")).apps), (QStringList{"X", "B"}));
        QVERIFY(!cellNames(menus.state().items()).contains(QStringLiteral("B")));
    }

    void folderEntriesAndActions() {
        Menus menus(store());
        menus.setGrid(QStringLiteral("A [F] B C D E G H I J K L M N O P Q"), QStringLiteral("F:X,Y"));
        auto menu = menus.menuFor(LauncherContextMenuTarget::gridFolder(menus.folder(QStringLiteral("F"))));
        QCOMPARE(entries(menu.get()),
                 (QStringList{"Open", "Move to >", "-", "Rename", "-", "Ungroup folder"}));
        // F lies on page 1, and its own page isn't offered. With no other folder to list, page 2
        // is a plain entry.
        QCOMPARE(entries(submenu(menu.get(), QStringLiteral("Move to"))), QStringList{"Page 2"});
        QAction* dissolve = entry(menu.get(), QStringLiteral("Ungroup folder"));
        QVERIFY(LauncherMenu::isDestructive(dissolve));

        // The destructive entry's text is drawn in the destructive colour.
        struct Probe : LauncherMenu {
            QStyleOptionMenuItem option(const QAction* action) const {
                QStyleOptionMenuItem item;
                initStyleOption(&item, action);
                return item;
            }
        } probe;
        // An action may sit in several menus at once. Adding it here doesn't change its owner, so
        // the first menu can still fire it below.
        probe.addAction(dissolve);
        QCOMPARE(probe.option(dissolve).palette.color(QPalette::Text),
                 AppColor::destructive(probe.palette()));
        // The menu hasn't been shown, so it has to be fitted to its entries before it is grabbed
        // for the screenshot.
        menu->adjustSize();
        menu->grab().save(Screenshots::path(QStringLiteral("context-menu-folder.png")));

        choose(menu.get(), QStringLiteral("Move to/Page 2"));
        // Index 16 is the first cell of page 2. A folder missing from the grid would give -1 and
        // fail here too.
        QVERIFY(cellNames(menus.state().items()).indexOf(QStringLiteral("F")) >= 16);
        choose(menu.get(), QStringLiteral("Open"));
        // Only the open callback was recorded: moving the folder changes the state without
        // touching the window.
        QCOMPARE(menus.calls, QStringList{"open"});
        choose(menu.get(), QStringLiteral("Ungroup folder"));
        // Ungrouping removes the folder and puts its apps back on the grid, as seen here for X.
        QVERIFY(menus.state().folders().isEmpty());
        QVERIFY(cellNames(menus.state().items()).contains(QStringLiteral("X")));
    }

    void folderTileEntriesAndActions() {
        Menus menus(store());
        // Four cells on a single page, with two folders so that an app in F has another folder to
        // go to.
        menus.setGrid(QStringLiteral("A [F] [G] B"), QStringLiteral("F:X,Y G:Z"));
        const AppInfo x = menus.folder(QStringLiteral("F")).apps.first();
        auto menu = menus.menuFor(LauncherContextMenuTarget::folderApp(x, menus.folder(QStringLiteral("F"))));
        QCOMPARE(entries(menu.get()), (QStringList{"Open", "Show in File Manager", "Remove from folder",
                                                   "Move to >", "-", "Hide", "Rename"}));
        // The source folder is never offered and no page is current.
        QCOMPARE(entries(submenu(menu.get(), QStringLiteral("Move to"))), QStringList{"Page 1 >"});
        // "Move to this page" is enabled here, unlike for an app already on the grid, because X
        // lies inside a folder and not on the page.
        QCOMPARE(entries(submenu(menu.get(), QStringLiteral("Move to/Page 1"))),
                 (QStringList{"Move to this page", "-", "G"}));
        choose(menu.get(), QStringLiteral("Move to/Page 1/G"));
        // X is added behind Z and leaves F in the same step. F remains a folder even with Y as its
        // only app.
        QCOMPARE(appNames(menus.folder(QStringLiteral("G")).apps), (QStringList{"Z", "X"}));
        QCOMPARE(appNames(menus.folder(QStringLiteral("F")).apps), QStringList{"Y"});

        // Z is read after X has joined G, so the second menu is built for a folder holding both.
        // Removing Z leaves X behind in G.
        const AppInfo z = menus.folder(QStringLiteral("G")).apps.first();
        auto inG = menus.menuFor(LauncherContextMenuTarget::folderApp(z, menus.folder(QStringLiteral("G"))));
        choose(inG.get(), QStringLiteral("Remove from folder"));
        QVERIFY(cellNames(menus.state().items()).contains(QStringLiteral("Z")));
        QCOMPARE(appNames(menus.folder(QStringLiteral("G")).apps), QStringList{"X"});
    }

    void scrollModeListsFoldersFlat() {
        Menus menus(store());
        menus.fixture.preferences.setNavigationMode(QStringLiteral("scroll"));
        // The folders are listed as F, G but lie on the grid as G, F. The submenu must follow the
        // grid, and the differing orders make a mix-up visible.
        menus.setGrid(QStringLiteral("A [G] B [F]"), QStringLiteral("F:X G:Y"));
        auto menu = menus.appMenu(QStringLiteral("A"));
        // Scrolling has no pages to choose from, so the level with page titles is gone and the
        // folders stand directly under "Move to".
        QCOMPARE(entries(submenu(menu.get(), QStringLiteral("Move to"))), (QStringList{"G", "F"}));
        choose(menu.get(), QStringLiteral("Move to/F"));
        QCOMPARE(appNames(menus.folder(QStringLiteral("F")).apps), (QStringList{"X", "A"}));
    }

    void hideAndUnhide() {
        Menus menus(store());
        menus.setGrid(QStringLiteral("A B C"));
        const QString path = GridNotation::app(QStringLiteral("B")).url;
        // The temporary menu lives until the end of this statement, long enough for the entry to
        // fire.
        choose(menus.appMenu(QStringLiteral("B")).get(), QStringLiteral("Hide"));
        QVERIFY(menus.fixture.appStore.isAppHidden(path));
        // Hiding is kept in the preferences as a list of paths, so the app's path is the key here
        // and not its name.
        QCOMPARE(menus.fixture.preferences.hiddenAppPaths(), QStringList{path});
        // Read again when the menu opens next: the hidden app offers "Unhide".
        auto menu = menus.appMenu(QStringLiteral("B"));
        // The lookup compares whole titles, so "Unhide" doesn't count as a match for "Hide".
        QVERIFY(!entry(menu.get(), QStringLiteral("Hide")));
        choose(menu.get(), QStringLiteral("Unhide"));
        QVERIFY(!menus.fixture.appStore.isAppHidden(path));
    }

    void collectionEntries_data() {
        QTest::addColumn<QStringList>("firstMembers");
        QTest::addColumn<bool>("noCollections");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("submenu");
        // The entries around the collection part are the same in all rows, so only the middle
        // differs. An empty last column means that no collection submenu is expected.
        const QStringList head{"Open", "Show in File Manager"};
        const QStringList tail{"-", "Hide", "Rename"};
        QTest::newRow("no collections: neither entry")
            << QStringList() << true << head + tail << QStringList();
        QTest::newRow("in no collection: add, no remove")
            << QStringList() << false << head + QStringList{"Add to collection >"} + tail
            << QStringList{"Work", "Untitled"};
        // Membership goes by the app's path, so the row holds A's path and not its name. The
        // current collection stays visible but disabled, as moving there would change nothing.
        QTest::newRow("in a collection: move, the current one checked and off, remove")
            << QStringList{GridNotation::app(QStringLiteral("A")).url} << false
            << head + QStringList{"Move to another collection >", "Remove app from its collection"} + tail
            << QStringList{"Work* (off)", "Untitled"};
    }

    void collectionEntries() {
        QFETCH(QStringList, firstMembers);
        QFETCH(bool, noCollections);
        QFETCH(QStringList, submenu);
        Menus menus(store());
        menus.setGrid(QStringLiteral("A B"));
        if (!noCollections) {
            // The second collection has an empty name on purpose: the menu has to call it
            // "Untitled" while the operation still receives its id, "play".
            menus.state().setLibraryCollections(
                {{QStringLiteral("work"), QStringLiteral("Work"), firstMembers, firstMembers, {}},
                 {QStringLiteral("play"), QString(), {}, {}, {}}});
        }
        auto menu = menus.appMenu(QStringLiteral("A"));
        QTEST(entries(menu.get()), "expected");
        if (submenu.isEmpty())
            return;
        // The fetched column is named like the submenu helper and hides it here, so the submenu is
        // taken by position: index 2, right after "Open" and "Show in File Manager".
        QMenu* collections = menu->actions().at(2)->menu();
        QCOMPARE(entries(collections), submenu);
        // The last entry is the untitled collection, which is enabled in both rows that get this
        // far. The first one is disabled when A is already in it.
        collections->actions().last()->trigger();
        QCOMPARE(menus.calls, QStringList{"add A to play"});
        // Only the row where A belongs to a collection has this entry; in the other the lookup
        // gives null and the block is skipped.
        if (QAction* remove = entry(menu.get(), QStringLiteral("Remove app from its collection"))) {
            QVERIFY(!remove->icon().isNull());
            remove->trigger();
            QCOMPARE(menus.calls.last(), QStringLiteral("remove A"));
        }
    }

    void renameCommitsTheRenameUnderWay() {
        Menus menus(store());
        menus.setGrid(QStringLiteral("A [F]"), QStringLiteral("F:X"));
        // A folder rename is left open with an unsaved draft. Starting one on the app must first
        // store that draft, with the spaces around it trimmed, and then take the app's name as the
        // new draft.
        menus.rename.beginRenaming(menus.folder(QStringLiteral("F")));
        menus.rename.setDraftName(QStringLiteral("  Games "));
        choose(menus.appMenu(QStringLiteral("A")).get(), QStringLiteral("Rename"));
        QCOMPARE(menus.folder(QStringLiteral("F")).name, QStringLiteral("Games"));
        QVERIFY(menus.rename.isEditingApp(GridNotation::app(QStringLiteral("A")).url));
        QCOMPARE(menus.rename.draftName(), QStringLiteral("A"));

        // The folder is read again after the commit, so the menu's target carries the name "Games"
        // that the next draft is expected to start from.
        auto folderMenu =
            menus.menuFor(LauncherContextMenuTarget::gridFolder(menus.folder(QStringLiteral("F"))));
        choose(folderMenu.get(), QStringLiteral("Rename"));
        QVERIFY(menus.rename.isEditingFolder(QStringLiteral("F")));
        QCOMPARE(menus.rename.draftName(), QStringLiteral("Games"));
    }

    void showInFileManagerAfterTheWindowHid() {
        Menus menus(store());
        // The bundle is really written to disk because the controller checks that the path exists
        // before it acts.
        const QString bundle = BundleWriter(root.path(), QStringLiteral("Notes")).write();
        AppInfo notes{QStringLiteral("Notes"), {}, bundle, std::nullopt};
        menus.state().setItems({LauncherItem::app(notes)});

        menus.controller.showInFinder(notes);
        // Only the hide is recorded so far. The reveal has to wait for the completion, otherwise
        // the file manager would come up while the hub is still on screen.
        QCOMPARE(menus.calls, QStringList{"hide"});
        menus.pendingHide();
        QCOMPARE(menus.calls, (QStringList{"hide", QStringLiteral("reveal ") + bundle}));

        // Gone before the menu was used: nothing at all.
        menus.calls.clear();
        const AppInfo gone{
            QStringLiteral("Gone"), {}, root.filePath(QStringLiteral("Gone.app")), std::nullopt};
        menus.controller.showInFinder(gone);
        QVERIFY(menus.calls.isEmpty());

        // Gone while the window faded out: the window hides, the file manager is not asked.
        menus.controller.showInFinder(notes);
        // The bundle is deleted between the request and the end of the hide, so existence has to
        // be checked a second time in the completion. The list was still empty before this
        // request, so the single "hide" belongs to it.
        QVERIFY(QDir(bundle).removeRecursively());
        menus.pendingHide();
        QCOMPARE(menus.calls, QStringList{"hide"});
    }

    // The grid's cells

    void menuOfTheCellUnderThePointer() {
        // Needs a real view with laid out cells, so it sets up the fixture directly instead of the
        // recording struct.
        HubFixture fixture(store());
        fixture.preferences.setShowsAppGrid(true);
        fixture.preferences.setShowsAppLibrary(false);
        QStringList opened;
        LauncherViewModel::WindowAccess window;
        // Here the hide finishes at once. The completion is tested first because calling an empty
        // std::function throws.
        window.hideWindow = [](std::function<void()> completion) {
            if (completion)
                completion();
        };
        fixture.appStore.bindWindowAccess(window);
        LauncherView view(fixture.appStore, DisplayTraits{DisplayTraits::Surface::window},
                          [&opened](const QString& path) { opened << path; });
        // Index 0 is A, 1 an empty cell, 2 the folder and 3 is B. The empty cell is there to show
        // that a gap has no menu.
        const QList<LauncherItem> items = GridNotation::grid(QStringLiteral("A . [F] B"));
        fixture.appStore.state().setFolders({items[2].folderInfo() ? *items[2].folderInfo() : FolderInfo{}});
        fixture.appStore.state().setItems(items);
        fixture.appStore.state().setFilteredItems(items);
        view.resize(900, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Cell frames exist only after the grid has been laid out, which may come later than the
        // window's exposure. The frames below are dereferenced without a check, so this wait has
        // to come first.
        QTRY_VERIFY(view.drag().frame(items[0].id()).has_value());

        LauncherGridContextMenus& menus = view.contextMenus();
        const QRectF frameA = *view.drag().frame(items[0].id());
        QCOMPARE(menus.itemAt(frameA.center())->id(), items[0].id());
        QCOMPARE(menus.itemAt(view.drag().frame(items[2].id())->center())->id(), items[2].id());
        // The gap does have a frame, yet no item is reported at its centre; the same goes for a
        // point outside the grid.
        QVERIFY(!menus.itemAt(view.drag().frame(items[1].id())->center()));
        QVERIFY(!menus.itemAt(QPointF(-5, -5)));

        // A context click on the cell's own widget reaches the grid's menus and pops A's menu.
        QWidget* cell = view.childAt(frameA.center().toPoint());
        QVERIFY(cell);
        // The frame is in the view's coordinates, while the event wants the position in the
        // receiving widget's own coordinates and also on the screen, so the point is mapped
        // through global coordinates.
        QContextMenuEvent click(QContextMenuEvent::Mouse,
                                cell->mapFromGlobal(view.mapToGlobal(frameA.center().toPoint())),
                                view.mapToGlobal(frameA.center().toPoint()));
        QApplication::sendEvent(cell, &click);
        // The popup may open after the event has been handled, so this polls for it. The cast also
        // makes sure that the active popup is a launcher menu, which the static cast below relies
        // on.
        QTRY_VERIFY(qobject_cast<LauncherMenu*>(QApplication::activePopupWidget()));
        auto* popup = static_cast<QMenu*>(QApplication::activePopupWidget());
        QCOMPARE(entries(popup).first(), QStringLiteral("Open"));
        // Triggering an action doesn't close its popup the way a click does, so the popup is
        // closed by hand.
        entry(popup, QStringLiteral("Open"))->trigger();
        popup->close();
        QCOMPARE(opened, QStringList{GridNotation::app(QStringLiteral("A")).url});
    }
};

QTEST_MAIN(tst_LauncherMenus)
#include "tst_LauncherMenus.moc"
