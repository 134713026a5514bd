// Every surface of the program as the X server shows it, alone and stacked over the others: the
// application delegate on its own X server with openbox (and, in a second run, picom compositing),
// fixture apps with plain colour icons, a folder of three of them and two collections, a tray host. Each
// check reads the screen back from the server and compares a window's inner area with what the window draws:
// a surface left black, or still showing what was beneath it, fails. One delegate serves every case; each
// case leaves the launcher window hidden and no other surface up.
#include "App/AppDelegate.h"
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Presentation/Drag/DragOverlayView.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"
#include "Features/Launcher/Presentation/Folder/FolderOverlayView.h"
#include "Features/Launcher/Presentation/Folder/FolderView.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Menu/LauncherQuickMenu.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameField.h"
#include "Features/Settings/Presentation/AppsSettingsSections.h"
#include "Features/Settings/Presentation/CollectionListSettings.h"
#include "Features/Settings/Presentation/CollectionMembersSheet.h"
#include "Features/Settings/Presentation/SettingsView.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Support/BundleWriter.h"
#include "Support/ProgramSession.h"
#include "Support/ScreenReadback.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"
#include "Window/LauncherPanel.h"
#include "Window/LauncherWindowController.h"
#include "Window/SettingsWindowController.h"
#include "Window/StatusBarController.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

constexpr int waitMs = XvfbDisplay::timeoutMs;
constexpr int appCount = 12;
// The folder holds the last apps by number, so the grid's first cell stays an app.
constexpr int firstInFolder = 10;

// The X window of `widget` as it is now: Qt makes a new one when a shown window's flags change
// before it is shown again, and the widget's own winId() still names the first.
quint64 xid(const QWidget* widget) {
    return widget->windowHandle()->winId();
}

QRect globalRect(const QWidget* widget) {
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// How much of `shown` differs from `expected`, counting only the pixels `expected` draws opaque
// and leaving out `excluded` (in the coordinates whose `origin` is the images' top left). What a
// translucent surface leaves see-through is blended by the compositing manager, or shows its
// opaque plate where none runs; its opaque pixels (icons, text, fills) must show as drawn. One when
// too little of the area is opaque to tell.
double mismatch(const QImage& shown, const QImage& expected, QPoint origin, const QRect& excluded = {}) {
    if (shown.size() != expected.size() || shown.isNull())
        return 1;
    const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
    qint64 differing = 0;
    qint64 counted = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb b = want.pixel(x, y);
            if (qAlpha(b) < 255 || excluded.contains(origin + QPoint(x, y)))
                continue;
            const QRgb a = shown.pixel(x, y);
            ++counted;
            differing += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b)) >
                         48;
        }
    }
    return counted * 50 >= qint64(shown.width()) * shown.height() ? double(differing) / counted : 1;
}

} // namespace

class tst_OnScreenEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_OnScreenEndToEnd(XvfbDisplay& display)
        : m_display(display)
        , m_screen(display.display()) {}

private:
    XvfbDisplay& m_display;
    ScreenReadback m_screen;
    QTemporaryDir m_apps;
    std::unique_ptr<AppDelegate> m_delegate;
    FolderInfo m_folder;

    LauncherViewModel& appStore() const { return m_delegate->appStore(); }
    QWidget* launcher() const { return m_delegate->windowController().window(); }
    LauncherView* launcherView() const { return launcher()->findChild<LauncherView*>(); }
    SettingsWindowController& settings() const { return m_delegate->settingsWindowController(); }
    QWidget* settingsWindow() const { return settings().window(); }

    // Screenshots of the composited run are kept apart from the bare window manager's.
    static QString shotName(const QString& name) {
        return (XvfbDisplay::compositorRequested() ? QStringLiteral("onscreen-composited-")
                                                   : QStringLiteral("onscreen-")) +
               name + QStringLiteral(".png");
    }
    // The screen as the server holds it, and as xwd composes it.
    void saveScreen(const QString& name) const {
        const QImage screen = m_screen.screen();
        QVERIFY(screen.save(Screenshots::path(shotName(name))));
        QVERIFY(m_screen.composed(screen.rect())
                    .save(Screenshots::path(shotName(name + QStringLiteral("-xwd")))));
    }

    // The inner area of `window` matches what the window draws (all but a few pixels: a caret, an
    // edge), except where `covered` lies over it, both as the server holds the screen and as a
    // reader composing it window by window (xwd) gets it. Waits for the first frame to reach the
    // server and for a fade to end, no longer.
    bool shows(QWidget* window, const QRect& covered = {}) const {
        return showsArea(window, window->rect(), covered);
    }
    // The area of `part`, a child of `window` that may be translucent (a field, a panel, a floating
    // picture), matches what `window` draws there; what of it lies outside the window is not shown.
    bool showsPart(QWidget* window, QWidget* part) const {
        const QRect inWindow = QRect(part->mapTo(window, QPoint(0, 0)), part->size()) & window->rect();
        return part->window() == window && !inWindow.isEmpty() && showsArea(window, inWindow);
    }
    bool showsArea(QWidget* window, const QRect& inWindow, const QRect& covered = {}) const {
        double onServer = 1;
        double composed = 1;
        const bool matched = QTest::qWaitFor(
            [&] {
                const QRect area(window->mapToGlobal(inWindow.topLeft()), inWindow.size());
                const QImage drawn = window->grab(inWindow).toImage();
                onServer = mismatch(m_screen.area(area), drawn, area.topLeft(), covered);
                composed = mismatch(m_screen.composed(area), drawn, area.topLeft(), covered);
                return onServer <= 0.06 && composed <= 0.06;
            },
            waitMs);
        if (!matched)
            qWarning(
                "%s: %.1f %% of its area differs from what it draws on the server, %.1f %% as xwd reads it",
                qPrintable(window->objectName()), onServer * 100, composed * 100);
        return matched;
    }
    bool showLauncher() {
        m_delegate->requestShowWindow();
        return QTest::qWaitFor(
            [this] {
                const LauncherWindowController& controller = m_delegate->windowController();
                return controller.isWindowVisible() && !controller.isWindowTransitioning() &&
                       m_display.isViewable(xid(launcher())) && m_display.activeWindow() == xid(launcher());
            },
            waitMs);
    }
    bool hideEverything() {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (settingsWindow() && settingsWindow()->isVisible())
            settingsWindow()->close();
        m_delegate->dockContainerPanel().hideImmediately();
        m_delegate->requestHideWindow();
        return QTest::qWaitFor(
            [this] {
                const LauncherWindowController& controller = m_delegate->windowController();
                return !QApplication::activePopupWidget() && !controller.isWindowVisible() &&
                       !controller.isWindowTransitioning() && !m_display.isViewable(xid(launcher())) &&
                       !(settingsWindow() && m_display.isViewable(xid(settingsWindow()))) &&
                       !m_delegate->dockContainerPanel().isVisible();
            },
            waitMs);
    }
    // What a test saw of a menu while it was open.
    struct MenuVisit {
        bool opened = false;
        bool menuShown = false;
        bool underShown = false;
        bool chosen = false;
        bool done = false;
    };
    // Opens a menu with `open` and, while it is up, checks that it and `under` beside it show what
    // they draw, writes the screenshot `name`, then clicks its entry `choice` (or closes it). A
    // tool button's menu runs an event loop of its own until it closes: the visit runs from a timer
    // inside whichever loop is running.
    MenuVisit visitMenu(const std::function<void()>& open, QWidget* under, const QString& name,
                        const QString& choice = {}) {
        MenuVisit visit;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !m_display.isViewable(xid(menu)))
                return;
            poll.stop();
            visit.opened = true;
            visit.menuShown = shows(menu);
            visit.underShown = shows(under, menu->geometry());
            saveScreen(name);
            if (choice.isEmpty())
                menu->close();
            else
                visit.chosen = choose(menu, choice);
            visit.done = true;
        });
        poll.start();
        open();
        QTest::qWaitFor([&] { return visit.done; }, waitMs);
        poll.stop();
        return visit;
    }
    void click(QPoint global, int button = 1) const {
        m_display.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                       QStringLiteral("click"), QString::number(button)});
    }
    void key(const QString& name) const {
        m_display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
    }
    // Clicks the entry of `menu` that reads `text`.
    bool choose(QMenu* menu, const QString& text) const {
        for (QAction* action : menu->actions()) {
            if (action->text().remove(u'&') == text) {
                click(menu->mapToGlobal(menu->actionGeometry(action).center()));
                return true;
            }
        }
        return false;
    }
    LauncherCellView* firstCell() const {
        for (LauncherCellView* cell : launcher()->findChildren<LauncherCellView*>()) {
            if (cell->isVisible() && cell->width() > 0)
                return cell;
        }
        return nullptr;
    }
    LauncherQuickMenu* quickMenuButton(QWidget* surface) const {
        for (LauncherQuickMenu* button : surface->findChildren<LauncherQuickMenu*>()) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }
    bool settingsShown() const {
        return QTest::qWaitFor(
            [this] { return settingsWindow() && m_display.isViewable(xid(settingsWindow())); }, waitMs);
    }
    // The settings window comes up over the launcher window, and both show what they draw.
    void verifySettingsOverLauncher(const QString& name) {
        QVERIFY(settingsShown());
        QVERIFY(shows(settingsWindow()));
        QVERIFY(m_display.isViewable(xid(launcher())));
        QVERIFY(shows(launcher(), settingsWindow()->frameGeometry().adjusted(-2, -2, 2, 2)));
        saveScreen(name);
    }
    // A page of the settings window by its module, chosen as a click on its row would.
    template <typename Page> Page* openPage(SettingsModule module) {
        SettingsView* view = settings().settingsView();
        view->sidebar()->setCurrentRow(int(SettingsModule::allCases().indexOf(module)));
        Page* page = nullptr;
        QTest::qWaitFor(
            [&] {
                page = view->page()->findChild<Page*>();
                return page && page->isVisible();
            },
            waitMs);
        return page;
    }

    void mouse(const QStringList& arguments) const { m_display.run(QStringLiteral("xdotool"), arguments); }
    void moveMouse(QPoint global) const {
        mouse({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
    }
    // The screen area of the cell of `itemID` in the launcher window's grid.
    QRect cellRect(const QString& itemID) const {
        const std::optional<QRectF> frame = launcherView()->drag().frame(itemID);
        return frame ? QRect(launcher()->mapToGlobal(frame->topLeft().toPoint()), frame->size().toSize())
                     : QRect();
    }
    FolderView* folderPanel() const {
        FolderOverlayView* overlay = launcherView()->folderOverlay();
        return overlay ? overlay->panel() : nullptr;
    }
    // Opens the folder with a click on its cell, as a user does, and waits for its apps to be up.
    bool openFolder() {
        const QRect cell = cellRect(QStringLiteral("folder_") + m_folder.id);
        if (cell.isEmpty())
            return false;
        click(cell.center());
        return QTest::qWaitFor(
            [this] {
                return launcherView()->folderPresentation().isGridInteractive() && folderPanel() &&
                       folderPanel()->isGridMounted();
            },
            waitMs);
    }
    // Closes the open folder with Escape, as a user does.
    bool closeFolder() {
        key(QStringLiteral("Escape"));
        return QTest::qWaitFor([this] { return !appStore().state().openFolder() && !folderPanel(); }, waitMs);
    }
    // The share of `window`'s screen area near the icon colour of app `number`.
    double iconShare(QWidget* window, int number) const {
        return ScreenPixels::shareNear(m_screen.area(globalRect(window)), ProgramSession::iconColor(number));
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_screen.isConnected());
        QCOMPARE(m_display.isComposited(), XvfbDisplay::compositorRequested());
        // The tray icon docks with the tray host when the program starts.
        m_display.startClient(QStringLiteral("trayer"),
                              {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                               QStringLiteral("right"), QStringLiteral("--widthtype"),
                               QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120")});
        QVERIFY(QTest::qWaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, waitMs));
        QStringList paths;
        for (int number = 1; number <= appCount; ++number)
            paths.append(BundleWriter(m_apps.path(), ProgramSession::appName(number))
                             .icon(QStringLiteral("AppIcon"), ProgramSession::iconColor(number))
                             .write());
        UserDefaults& defaults = UserDefaults::standard();
        defaults.removePersistentDomain();
        defaults.setStringList(QStringLiteral("customApplicationSearchPaths"), {m_apps.path()});
        defaults.setStringList(QStringLiteral("defaultApplicationSearchPaths"), {});
        defaults.setBool(QStringLiteral("defaultApplicationSearchPathsSeeded"), true);
        defaults.setBool(QStringLiteral("showsAppGrid"), true);
        AppCollectionStore store;
        QVERIFY(store.upsert({QStringLiteral("work"),
                              QStringLiteral("Work"),
                              {paths[0], paths[1], paths[2]},
                              {},
                              QDateTime::currentDateTimeUtc()}));
        QVERIFY(store.upsert({QStringLiteral("trips"),
                              QStringLiteral("Trips"),
                              {paths[3]},
                              {},
                              QDateTime::currentDateTimeUtc()}));

        m_delegate = std::make_unique<AppDelegate>(AppDelegate::Launch{{QStringLiteral("Korvel")}, {}});
        m_delegate->applicationDidFinishLaunching();
        QVERIFY(QTest::qWaitFor([this] { return appStore().state().apps().size() == appCount; }, waitMs));
        QList<AppInfo> members;
        for (int number = firstInFolder; number <= appCount; ++number) {
            for (const AppInfo& app : appStore().state().apps()) {
                if (app.url == paths[number - 1])
                    members.append(app);
            }
        }
        QCOMPARE(members.size(), appCount - firstInFolder + 1);
        m_folder = appStore().folderLayoutEditor().createFolder(members, QStringLiteral("Tools"));
        QVERIFY(m_delegate->statusBar() && m_delegate->statusBar()->statusItem()->isVisible());
        // The launch popup comes up once the first scan is in; the Dock popup is checked on its own.
        QVERIFY(QTest::qWaitFor([this] { return m_delegate->dockContainerPanel().isVisible(); }, waitMs));
        QVERIFY(hideEverything());
    }
    void cleanup() { QVERIFY(hideEverything()); }
    void cleanupTestCase() { m_delegate.reset(); }

    // The launcher window alone, in each of its surfaces.
    void theLauncherWindowShowsItsSurface_data() {
        QTest::addColumn<QString>("navigation");
        QTest::addColumn<bool>("library");
        QTest::newRow("paged grid") << "pagination" << false;
        QTest::newRow("scroll mode") << "scroll" << false;
        QTest::newRow("library") << "pagination" << true;
    }
    void theLauncherWindowShowsItsSurface() {
        QFETCH(QString, navigation);
        QFETCH(bool, library);
        LauncherPreferences& preferences = appStore().preferences();
        preferences.setNavigationMode(navigation);
        preferences.setShowsAppGrid(!library);
        preferences.setShowsAppLibrary(library);
        QVERIFY(showLauncher());
        QVERIFY(shows(launcher()));
        // The icons' own colours are on the screen.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return ScreenPixels::shareNear(m_screen.area(globalRect(launcher())),
                                               ProgramSession::iconColor(1)) > 0.0005;
            },
            waitMs));
        saveScreen(QStringLiteral("launcher-") +
                   QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        preferences.setNavigationMode(QStringLiteral("pagination"));
        preferences.setShowsAppGrid(true);
        preferences.setShowsAppLibrary(false);
    }

    // The settings window opened while the launcher window is up, in each way a user opens it.
    void theSettingsWindowShowsOverTheLauncher_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("shortcut") << "shortcut";
        QTest::newRow("quick menu") << "quick menu";
        QTest::newRow("tray menu") << "tray menu";
    }
    void theSettingsWindowShowsOverTheLauncher() {
        QFETCH(QString, way);
        QVERIFY(showLauncher());
        QVERIFY(shows(launcher()));
        const QString settingsTitle = QStringLiteral("Settings");
        if (way == QLatin1String("shortcut")) {
            key(QStringLiteral("ctrl+comma"));
        } else if (way == QLatin1String("quick menu")) {
            LauncherQuickMenu* button = quickMenuButton(launcher());
            QVERIFY(button);
            const MenuVisit visit = visitMenu([&] { click(globalRect(button).center()); }, launcher(),
                                              QStringLiteral("quick-menu-over-launcher"), settingsTitle);
            QVERIFY(visit.opened && visit.menuShown && visit.underShown && visit.chosen);
        } else {
            QSystemTrayIcon* tray = m_delegate->statusBar()->statusItem();
            const MenuVisit visit = visitMenu([&] { click(tray->geometry().center(), 3); }, launcher(),
                                              QStringLiteral("tray-menu-over-launcher"), settingsTitle);
            QVERIFY(visit.opened && visit.menuShown && visit.underShown && visit.chosen);
        }
        verifySettingsOverLauncher(QStringLiteral("settings-over-launcher-") +
                                   QString(way).replace(u' ', u'-'));
    }

    // The settings window opened from the Dock popup's menu, the popup above the launcher window.
    void theSettingsWindowShowsFromTheDockPopup() {
        m_delegate->handleGetURL(QStringLiteral("korvel-dock://open"));
        DockContainerPanelController& popup = m_delegate->dockContainerPanel();
        QVERIFY(QTest::qWaitFor([&] { return popup.isVisible() && m_display.isViewable(xid(popup.panel())); },
                                waitMs));
        LauncherQuickMenu* button = quickMenuButton(popup.panel());
        QVERIFY(button);
        QVERIFY(shows(popup.panel()));
        saveScreen(QStringLiteral("dock-popup"));
        const MenuVisit visit = visitMenu([&] { click(globalRect(button).center()); }, popup.panel(),
                                          QStringLiteral("dock-popup-menu"), QStringLiteral("Settings"));
        QVERIFY(visit.opened && visit.menuShown && visit.underShown && visit.chosen);
        QVERIFY(settingsShown());
        QVERIFY(shows(settingsWindow()));
        saveScreen(QStringLiteral("settings-from-dock-popup"));
    }

    // The right-click menu of an app over the launcher window.
    void theContextMenuShowsOverTheLauncher() {
        QVERIFY(showLauncher());
        QVERIFY(shows(launcher()));
        LauncherCellView* cell = firstCell();
        QVERIFY(cell);
        const MenuVisit visit = visitMenu([&] { click(globalRect(cell).center(), 3); }, launcher(),
                                          QStringLiteral("context-menu-over-launcher"));
        QVERIFY(visit.opened && visit.menuShown && visit.underShown);
    }

    // Every dialog and sheet of the settings pages, over the settings window over the launcher window.
    void theSettingsDialogsShowOverTheSettings_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("collection rename") << "rename";
        QTest::newRow("collection delete") << "delete";
        QTest::newRow("collection members") << "members";
        QTest::newRow("add hidden apps") << "hidden apps";
    }
    void theSettingsDialogsShowOverTheSettings() {
        QFETCH(QString, dialog);
        QVERIFY(showLauncher());
        key(QStringLiteral("ctrl+comma"));
        QVERIFY(settingsShown());
        QVERIFY(shows(settingsWindow()));
        QWidget* shown = nullptr;
        if (dialog == QLatin1String("hidden apps")) {
            auto* apps = openPage<AppsSettingsSections>(SettingsModule::apps);
            QVERIFY(apps);
            apps->showAddHiddenApps();
            shown = apps->addHiddenAppsSheet();
        } else {
            auto* list = openPage<CollectionListSettings>(SettingsModule::dockPopup);
            QVERIFY(list);
            QVERIFY(!list->collections().isEmpty());
            const AppCollection collection = list->collections().first();
            if (dialog == QLatin1String("rename")) {
                list->beginRename(collection);
                shown = list->renameDialog();
            } else if (dialog == QLatin1String("delete")) {
                list->requestDelete(collection);
                shown = list->deleteDialog();
            } else {
                list->openMembers(collection);
                shown = list->membersSheet();
            }
        }
        QVERIFY(shown);
        QVERIFY(QTest::qWaitFor([&] { return m_display.isViewable(xid(shown)); }, waitMs));
        QVERIFY(shows(shown));
        QVERIFY(shows(settingsWindow(), shown->frameGeometry().adjusted(-2, -2, 2, 2)));
        saveScreen(QStringLiteral("settings-dialog-") + QString(dialog).replace(u' ', u'-'));
        shown->close();
    }

    // The open folder's panel over the launcher window's paged grid, opened by a click on its cell.
    void theFolderPanelShowsOverTheGrid() {
        QVERIFY(showLauncher());
        QVERIFY(shows(launcher()));
        QVERIFY(openFolder());
        FolderView* panel = folderPanel();
        // The folder's name has faded in above its apps, in the text colour.
        const QRect title(panel->mapToGlobal(panel->titleRect().topLeft().toPoint()),
                          panel->titleRect().size().toSize());
        QVERIFY(QTest::qWaitFor(
            [&] { return ScreenPixels::shareNear(m_screen.area(title), AppColor::textPrimary()) > 0.001; },
            waitMs));
        QVERIFY(shows(launcher()));
        QVERIFY(showsPart(launcher(), panel));
        // The panel shows its apps' icons.
        for (int number = firstInFolder; number <= appCount; ++number)
            QVERIFY2(QTest::qWaitFor([&] { return iconShare(panel, number) > 0.0005; }, waitMs),
                     qPrintable(ProgramSession::appName(number)));
        saveScreen(QStringLiteral("folder-over-launcher"));
        QVERIFY(closeFolder());
    }

    // An app's name field, started from its right-click menu's "Rename", on the grid and in the open
    // folder; Escape puts the name back.
    void theRenameFieldShowsOnItsSurface_data() {
        QTest::addColumn<bool>("inFolder");
        QTest::newRow("grid") << false;
        QTest::newRow("folder") << true;
    }
    void theRenameFieldShowsOnItsSurface() {
        QFETCH(bool, inFolder);
        QVERIFY(showLauncher());
        QVERIFY(shows(launcher()));
        QWidget* cell = firstCell();
        if (inFolder) {
            QVERIFY(openFolder());
            cell = folderPanel()->tile(m_folder.apps.first().url);
        }
        QVERIFY(cell);
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const MenuVisit visit = visitMenu([&] { click(globalRect(cell).center(), 3); }, launcher(),
                                          QStringLiteral("rename-menu-") + tag, QStringLiteral("Rename"));
        QVERIFY(visit.opened && visit.menuShown && visit.underShown && visit.chosen);
        LauncherRenameField* field = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                field = launcher()->findChild<LauncherRenameField*>();
                return field && field->isVisible() && field->hasFocus();
            },
            waitMs));
        QVERIFY(showsPart(launcher(), field));
        QVERIFY(shows(launcher()));
        saveScreen(QStringLiteral("rename-") + tag);
        LauncherRenameController& rename = launcherView()->rename();
        key(QStringLiteral("Escape"));
        QVERIFY(QTest::qWaitFor([&] { return !rename.isEditing(); }, waitMs));
        if (inFolder)
            QVERIFY(closeFolder());
    }

    // The preview of a cell dragged with the button held follows the pointer; brought back and
    // released where it started, the drag leaves the layout as it was.
    void theDragPreviewShowsUnderThePointer() {
        QVERIFY(showLauncher());
        QVERIFY(shows(launcher()));
        LauncherCellView* cell = firstCell();
        QVERIFY(cell);
        const QList<LauncherItem> before = appStore().state().items();
        const QPoint start = globalRect(cell).center();
        moveMouse(start);
        mouse({QStringLiteral("mousedown"), QStringLiteral("1")});
        // A failed check lets the button go, so that later cases start with it up.
        auto release = qScopeGuard([this] { mouse({QStringLiteral("mouseup"), QStringLiteral("1")}); });
        LauncherDragController& drag = launcherView()->drag();
        LauncherDragPreviewView& preview = launcherView()->dragOverlay().preview();
        // Past the start distance, then on, still over the cell's own slot: nothing moves aside.
        moveMouse(start + QPoint(6, 4));
        QVERIFY(QTest::qWaitFor([&] { return drag.isDragging(); }, waitMs));
        const QPoint held = start + QPoint(24, 16);
        moveMouse(held);
        QVERIFY(QTest::qWaitFor(
            [&] {
                return drag.preview() &&
                       drag.preview()->locationInWindow == QPointF(launcher()->mapFromGlobal(held)) &&
                       preview.isVisible() && preview.appearProgress() >= 1;
            },
            waitMs));
        QVERIFY(showsPart(launcher(), &preview));
        QVERIFY(shows(launcher()));
        saveScreen(QStringLiteral("drag-preview"));
        moveMouse(start);
        release.dismiss();
        mouse({QStringLiteral("mouseup"), QStringLiteral("1")});
        QVERIFY(QTest::qWaitFor([&] { return !drag.isDragging() && !preview.isVisible(); }, waitMs));
        QCOMPARE(appStore().state().items(), before);
    }
};

KORVEL_XVFB_TEST_MAIN(tst_OnScreenEndToEnd, QApplication, true)
#include "tst_OnScreenEndToEnd.moc"
