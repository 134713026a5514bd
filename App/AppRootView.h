#pragma once

#include <QWidget>

class BackgroundImageLibrary;
class LauncherView;
class LauncherPreferences;
class LauncherViewModel;
class ModelContainer;
class ScreenHost;
class SystemWallpaperProviding;
class X11RootWatcher;

// The launcher window's content: holds the launcher's root view over the whole window and hands it
// what the launcher draws from (the hub, the observed preferences, the background pictures and the
// persistent container when there is one). Until the launcher view exists, the root is a plain
// backdrop: the view is built by buildLauncherView(), which the start calls once the launch popup is
// on screen, or at the latest when the window first shows. Corners are drawn rounded by the window's
// corner radius. Main thread.
class AppRootView : public QWidget {
    Q_OBJECT

public:
    struct Environment {
        LauncherViewModel& appStore;
        LauncherPreferences& preferences;
        BackgroundImageLibrary& backgroundImages;
        const SystemWallpaperProviding& systemWallpaper;
        ModelContainer* modelContainer = nullptr;
        // What makes the backdrop read the desktop picture again; optional.
        ScreenHost* screens = nullptr;
        X11RootWatcher* rootWatcher = nullptr;
    };

    explicit AppRootView(Environment environment, QWidget* parent = nullptr);
    ~AppRootView() override;

    const Environment& environment() const { return m_environment; }

    // Replaces the root view; the root view is owned by this view.
    void setRoot(QWidget* root);
    QWidget* root() const { return m_root; }
    // Builds the launcher's content over the backdrop, drawn for the display mode's surface; once.
    void buildLauncherView();
    // None until built.
    LauncherView* launcherView() const { return m_launcherView; }

    void setCornerRadius(int radius);
    int cornerRadius() const { return m_cornerRadius; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyDisplayTraits();

    Environment m_environment;
    LauncherView* m_launcherView = nullptr;
    QWidget* m_root = nullptr;
    int m_cornerRadius = 0;
};
