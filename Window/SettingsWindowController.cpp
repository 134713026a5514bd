/*
 * Builds the settings window on demand, opens and closes it, and supplies the callbacks through
 * which its view reads and changes launcher data. show() creates the window once through
 * makeWindow(), which fills it with a SettingsView over makeContext(). The view calls back through
 * that context: a preferred height leads to updateContentHeight(), a close request to close(), and
 * collection edits go to the collection store, notify the owner and return the resulting list.
 * Both ways of closing store the frame while the window is still visible, drop the settings
 * surface and then report the close.
 */
#include "Window/SettingsWindowController.h"

#include "Features/Launcher/Application/AppCollectionMembers.h"
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Public/AppNameOrder.h"
#include "Features/Settings/Presentation/SettingsView.h"
#include "Platform/AppCatalog/AppPathCanonicalizer.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"
#include "Platform/IconRendering/IconSourceResolver.h"
#include "Window/AppWindowIdentifier.h"
#include "Window/SystemChromeController.h"
#include "Window/WindowFrameStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Shared by the load in makeWindow() and the save in rememberFrame(); under a different key,
// positions stored so far would no longer be found.
const QString frameKey = QStringLiteral("KorvelSettingsWindow");

// The settings window reports a close by its title bar's button to its controller; it is only
// hidden, and shown again by the next opening.
class SettingsWindow : public QWidget {
public:
    explicit SettingsWindow(std::function<void()> onClose)
        : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                               Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint)
        , m_onClose(std::move(onClose)) {
        AppWindowIdentifier::assign(*this, AppWindowIdentifier::settings());
        setWindowTitle(QStringLiteral("Korvel"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    // Qt delivers this event while the widget is still visible, and the callback relies on that,
    // because rememberFrame() stores nothing for a hidden window. Accepting the event lets Qt hide
    // the widget afterwards.
    void closeEvent(QCloseEvent* event) override {
        event->accept();
        m_onClose();
    }

private:
    std::function<void()> m_onClose;
};

} // namespace

SettingsWindowController::SettingsWindowController(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies)) {}

// The window has no parent widget that would delete it. It must not outlive the controller, since
// its close callback holds a plain pointer to this object.
SettingsWindowController::~SettingsWindowController() {
    delete m_window;
}

double SettingsWindowController::targetHeight(double preferred, std::optional<double> visibleScreenHeight) {
    if (!visibleScreenHeight)
        return std::clamp(preferred, minimumHeight, heightWithoutScreen);
    // The minimum is applied last, so it wins over the screen margin. Asked for 900 with 800
    // points visible, this gives min(900, 720) = 720; with 600 visible, min(900, 520) = 520 is
    // raised to 560.
    return std::max(std::min(preferred, *visibleScreenHeight - screenMargin), minimumHeight);
}

SettingsContext SettingsWindowController::makeContext() {
    // The launcher callbacks below capture this reference, so the view model must outlive whatever
    // holds the returned context.
    LauncherViewModel& appStore = m_deps.appStore;
    SettingsOperations ops;
    ops.hidableApps = [&appStore](const QString& text) { return appStore.hidableApps(text); };
    ops.isAppHidden = [&appStore](const QString& path) { return appStore.isAppHidden(path); };
    ops.setAppHidden = [&appStore](bool hidden, const AppInfo& app) { appStore.setAppHidden(hidden, app); };
    ops.setDisplayMode = [&appStore](LauncherDisplayMode mode) { appStore.setDisplayMode(mode); };
    ops.setNavigationMode = [&appStore](LauncherNavigationMode mode) { appStore.setNavigationMode(mode); };
    ops.onAddSearchFolders = [&appStore](const QStringList& folders) {
        appStore.addCustomSearchFolders(folders);
    };
    ops.onRemoveSearchFolder = [&appStore](int index) { appStore.removeCustomSearchFolder(index); };
    ops.onResetSearchPaths = [&appStore] { appStore.resetDefaultSearchPaths(); };
    ops.onRefreshApps = [&appStore] { appStore.display().refresh(); };
    ops.onExportLayout = [&appStore] { return appStore.exportLayoutJSON(); };
    ops.onImportLayout = [&appStore](const QByteArray& data) { return appStore.importLayout(data); };
    ops.onResetLayout = [&appStore] { appStore.resetLayout(); };

    using Collections = QList<AppCollection>;
    // Qt clears this pointer when the controller is destroyed, so a callback that captures it has
    // to test it before reaching m_deps.
    const QPointer<SettingsWindowController> self(this);
    const auto notify = [self] {
        if (self && self->m_deps.onCollectionsChanged)
            self->m_deps.onCollectionsChanged();
    };
    CollectionListOperations& list = ops.collections;
    list.loadCollections = [self] { return self ? self->loadCollections() : Collections(); };
    list.createCollection = [self, notify](const AppCollection& collection) {
        if (!self)
            return Collections();
        // The owner is notified only when upsert() returns true. The list is read back in either
        // case, so the caller gets what is stored rather than what it asked for.
        if (self->m_deps.collections.upsert(collection))
            notify();
        return self->loadCollections();
    };
    list.renameCollection = [self, notify](const QString& id, const QString& name) {
        if (!self)
            return Collections();
        // Unlike creation, renaming and deleting notify unconditionally, so onCollectionsChanged
        // may also follow a call that changed nothing.
        self->m_deps.collections.setName(name, id);
        notify();
        return self->loadCollections();
    };
    list.deleteCollection = [self, notify](const QString& id) {
        if (!self)
            return Collections();
        self->m_deps.collections.remove(id);
        notify();
        return self->loadCollections();
    };
    list.reorderCollections = [self, notify](const QStringList& ids) {
        if (!self)
            return Collections();
        // setOrder() hands back a list itself, so no second read is made here; it is taken before
        // the owner is notified.
        const Collections stored = self->m_deps.collections.setOrder(ids);
        notify();
        return stored;
    };
    list.previewIcons = [self](const AppCollection& c) {
        return self ? self->previewIcons(c) : QList<CollectionIconDeck::Icon>();
    };
    list.unassignedPreviewIcons = [self] {
        return self ? self->unassignedPreviewIcons() : QList<CollectionIconDeck::Icon>();
    };
    list.memberApps = [self](const AppCollection& c) {
        return self ? self->memberApps(c) : QList<AppInfo>();
    };
    list.addableApps = [self](const AppCollection& c) {
        return self ? self->addableApps(c) : QList<AppInfo>();
    };
    list.addApps = [self, notify](const AppCollection& collection, const QList<AppInfo>& apps) {
        if (!self)
            return Collections();
        // Paths are gathered first so that a selection of several apps needs one assign() and
        // causes at most one notification.
        QStringList paths;
        for (const AppInfo& app : apps)
            paths.append(app.url);
        if (self->m_deps.collections.assign(paths, collection.id))
            notify();
        return self->loadCollections();
    };
    list.removeApps = [self, notify](const AppCollection& collection, const QList<AppInfo>& apps) {
        if (!self)
            return Collections();
        // Each pass starts from the result of the one before, so removing two apps ends in a
        // single upsert() without both. What gets written is based on the caller's copy of the
        // collection, not on a fresh read, so that copy has to be current.
        AppCollection changed = collection;
        for (const AppInfo& app : apps)
            changed = AppCollectionMembers::removing(app, changed);
        if (self->m_deps.collections.upsert(changed))
            notify();
        return self->loadCollections();
    };
    ops.hotKeyAvailability = [](qint64 keyCode) {
        return GlobalHotKeyCenter::shared().availability(keyCode);
    };
    ops.onClose = [self] {
        if (self)
            self->close();
    };
    ops.onPreferredSizeChange = [self](double height) {
        if (self)
            self->updateContentHeight(height);
    };
    return SettingsContext{appStore.preferences(), m_deps.loginItem, m_deps.inputMonitoring,
                           m_deps.appIcon,         m_deps.appConfig, m_deps.backgroundImages,
                           m_deps.systemWallpaper, std::move(ops)};
}

void SettingsWindowController::makeWindow() {
    auto* window = new SettingsWindow([this] { windowWillClose(); });
    window->layout()->addWidget(new SettingsView(makeContext(), window));
    window->setFixedSize(windowWidth, int(minimumHeight));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The origin stays at 0, 0 only when there is neither a screen nor a stored frame. A stored
    // position replaces the centred one.
    QRect frame(QPoint(), window->size());
    if (screen)
        frame.moveCenter(screen->availableGeometry().center());
    // Only the stored corner is used; the size remains 720 by 560 until the view asks for another
    // height.
    if (const std::optional<QRect> stored = WindowFrameStore(frameKey, m_deps.defaults).load())
        frame.moveTopLeft(stored->topLeft());
    // Saving uses geometry() and restoring uses setGeometry(), which both leave out the title bar.
    // Mixing in pos() or move() could shift the window by the title bar's height at each
    // reopening.
    window->setGeometry(frame);
    // Set last, so a height requested while the view is still being constructed finds no window
    // and is ignored by updateContentHeight().
    m_window = window;
}

void SettingsWindowController::show() {
    if (!m_window)
        makeWindow();
    if (!m_window)
        return;
    // Showing a window that is already open leaves the chrome's set unchanged and so triggers no
    // refresh, but the window is still raised and activated.
    m_deps.systemChrome.setSecondarySurface(SystemChromeSurface::settings, true);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void SettingsWindowController::hide() {
    if (m_window) {
        // The frame has to be stored before hiding, as rememberFrame() skips an invisible window.
        if (m_window->isVisible())
            rememberFrame();
        m_window->hide();
    }
    // Runs even if no window was ever built; the chrome controller ignores the removal of a
    // surface it does not hold.
    m_deps.systemChrome.setSecondarySurface(SystemChromeSurface::settings, false);
}

void SettingsWindowController::close() {
    // QWidget::hide() sends no close event, so windowWillClose() does not run as well and
    // onWindowClosed is called once.
    hide();
    if (m_deps.onWindowClosed)
        m_deps.onWindowClosed();
}

// The counterpart of close() for the title bar's button. It does not hide the widget itself,
// because Qt does so once the accepted close event returns.
void SettingsWindowController::windowWillClose() {
    rememberFrame();
    m_deps.systemChrome.setSecondarySurface(SystemChromeSurface::settings, false);
    if (m_deps.onWindowClosed)
        m_deps.onWindowClosed();
}

bool SettingsWindowController::isVisible() const {
    return m_window && m_window->isVisible();
}

SettingsView* SettingsWindowController::settingsView() const {
    // Null until the first show(), since the view is created together with the window.
    return m_window ? m_window->findChild<SettingsView*>() : nullptr;
}

void SettingsWindowController::updateContentHeight(double height) {
    if (!m_window)
        return;
    const QScreen* screen = m_window->screen();
    const std::optional<double> visible =
        screen ? std::optional<double>(screen->availableGeometry().height()) : std::nullopt;
    const double target = targetHeight(height, visible);
    // The height is a whole number while the target may not be. A target of 700.4 is rounded to
    // 700, and the same request then differs by only 0.4 and stops here, so repeated requests from
    // the view do not keep resizing the window.
    if (std::abs(m_window->height() - target) <= 0.5)
        return;
    // A top-level widget keeps its top-left corner when resized.
    m_window->setFixedSize(windowWidth, int(std::lround(target)));
}

void SettingsWindowController::rememberFrame() {
    if (m_window && m_window->isVisible())
        WindowFrameStore(frameKey, m_deps.defaults).save(m_window->geometry());
}

QList<AppInfo> SettingsWindowController::visibleApps() const {
    const QSet<QString> hidden = m_deps.appStore.effectiveHiddenPaths();
    QList<AppInfo> visible;
    for (const AppInfo& app : m_deps.appStore.state().apps()) {
        // Compares the path exactly as the app carries it, whereas addableApps() canonicalizes it
        // first.
        if (!hidden.contains(app.url))
            visible.append(app);
    }
    return visible;
}

QList<AppCollection> SettingsWindowController::loadCollections() const {
    return m_deps.collections.load();
}

QList<AppInfo> SettingsWindowController::memberApps(const AppCollection& collection) const {
    return AppCollectionMembers::resolve(collection, visibleApps());
}

namespace {

QList<CollectionIconDeck::Icon> displayIcons(const QList<AppInfo>& apps, int limit) {
    QList<CollectionIconDeck::Icon> icons;
    // The list is cut before icons are resolved, so at most `limit` icons are looked up; a shorter
    // list is taken whole.
    for (const AppInfo& app : apps.mid(0, limit))
        icons.append({app.id(), IconSourceResolver::shared().displayIcon(app)});
    return icons;
}

} // namespace

QList<CollectionIconDeck::Icon>
SettingsWindowController::previewIcons(const AppCollection& collection) const {
    return displayIcons(memberApps(collection), previewIconLimit);
}

QList<CollectionIconDeck::Icon> SettingsWindowController::unassignedPreviewIcons() const {
    return displayIcons(AppCollectionMembers::unassigned(visibleApps(), loadCollections()), previewIconLimit);
}

// The collection passed in does not affect the result: apps claimed by it are left out just like
// those claimed by another one.
QList<AppInfo> SettingsWindowController::addableApps(const AppCollection&) const {
    const QSet<QString> claimed = AppCollectionMembers::claimedPaths(loadCollections());
    QList<AppInfo> addable;
    for (const AppInfo& app : visibleApps()) {
        // The path is canonicalized because it has to match the form in which claimedPaths() lists
        // its entries.
        if (!claimed.contains(AppPathCanonicalizer::canonical(app.url)))
            addable.append(app);
    }
    AppNameOrder::sort(addable);
    return addable;
}
