#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"
#include "Features/Settings/Presentation/SettingsRebuildingPage.h"

class SettingsForm;

// The main window page: which surfaces the launcher window shows, how (full screen or a window,
// the menu bar), how the grid is browsed and sized, and what it is drawn on. Rows come and go with
// the values they depend on: the form is made again, on the next turn of the event loop, whenever
// one of those values changes (the control that changed it is not deleted under its own signal).
class MainWindowSettingsView : public SettingsRebuildingPage {
    Q_OBJECT

public:
    explicit MainWindowSettingsView(const SettingsContext& context, QWidget* parent = nullptr);

    // The form shown now; replaced at every rebuild.
    SettingsForm* form() const;
    bool hasBackgroundImage() const { return m_hasBackgroundImage; }
    bool importFailed() const { return m_importFailed; }
    // Runs the image import as the choose and replace buttons do.
    void chooseBackgroundImage();

Q_SIGNALS:
    // After every rebuild of the form.
    void rebuilt();

private:
    QWidget* makeContent() override;
    void contentDidChange() override;
    void normalizeBackgroundForCurrentMode();
    void buildMainSection(SettingsForm& form);
    void buildLayoutSection(SettingsForm& form);
    void buildBackgroundSection(SettingsForm& form);

    LauncherPreferences& m_preferences;
    SettingsOperations m_operations;
    BackgroundImageLibrary* m_images = nullptr;
    const SystemWallpaperProviding* m_wallpaper = nullptr;
    bool m_hasBackgroundImage = false;
    bool m_importFailed = false;
    bool m_wasFullscreen = false;
};
