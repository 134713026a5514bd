#pragma once

#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Settings/Presentation/CollectionIconDeck.h"
#include "Features/Settings/Presentation/SettingsContext.h"
#include "Platform/Config/AppConfig.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class AppCollectionStore;
class LauncherViewModel;
class SettingsView;
class SystemChromeController;
class UserDefaults;

// The settings window: 720 points wide, titled "Korvel", closable but not resizable, kept above
// other windows. Built on the first show and reused, so the page selected last survives a close;
// its frame is kept under "KorvelSettingsWindow" (centred the first time). While shown it counts
// as a secondary surface of the system chrome. It hands the settings view every operation the pages
// use: the hub's (held strongly) and the collections' (held weakly, doing nothing once the
// controller is gone). Main thread.
class SettingsWindowController : public QObject {
    Q_OBJECT

public:
    static constexpr int windowWidth = 720;
    static constexpr double minimumHeight = 560;
    static constexpr double heightWithoutScreen = 820;
    static constexpr double screenMargin = 80;
    static constexpr int previewIconLimit = 12;

    struct Dependencies {
        LauncherViewModel& appStore;
        AppCollectionStore& collections;
        SystemChromeController& systemChrome;
        UserDefaults& defaults;
        AppConfig appConfig;
        LoginItemController* loginItem = nullptr;
        InputMonitoringController* inputMonitoring = nullptr;
        BackgroundImageLibrary* backgroundImages = nullptr;
        const SystemWallpaperProviding* systemWallpaper = nullptr;
        AppIconController* appIcon = nullptr;
        // The delegate's refresh after a change of the collections.
        std::function<void()> onCollectionsChanged;
        // The window was closed (by the close button or `close()`).
        std::function<void()> onWindowClosed;
    };

    explicit SettingsWindowController(Dependencies dependencies, QObject* parent = nullptr);
    ~SettingsWindowController() override;

    // The content height the window takes for a height the view asks for: within the screen's
    // visible height less 80 but never below 560; without a screen, 560 to 820.
    static double targetHeight(double preferred, std::optional<double> visibleScreenHeight);

    // Registers the settings surface with the system chrome, then shows, raises and activates the
    // window (built on first use).
    void show();
    // Orders the window out and removes the settings surface; reports no close.
    void hide();
    // hide(), then onWindowClosed.
    void close();
    bool isVisible() const;
    QWidget* window() const { return m_window; }
    SettingsView* settingsView() const;
    // Resizes the window to the target height for `height`, keeping its top edge; a change of half a
    // point or less is ignored.
    void updateContentHeight(double height);
    // Stores the window's frame (it is also stored whenever the window goes).
    void rememberFrame();

    // What the view receives.
    SettingsContext makeContext();

    // The collections as stored (empty when the file cannot be read).
    QList<AppCollection> loadCollections() const;
    // The visible apps of the collection in its order.
    QList<AppInfo> memberApps(const AppCollection& collection) const;
    QList<CollectionIconDeck::Icon> previewIcons(const AppCollection& collection) const;
    QList<CollectionIconDeck::Icon> unassignedPreviewIcons() const;
    // The visible apps no collection holds, by name.
    QList<AppInfo> addableApps(const AppCollection& collection) const;

private:
    void makeWindow();
    void windowWillClose();
    QList<AppInfo> visibleApps() const;

    Dependencies m_deps;
    QPointer<QWidget> m_window;
};
