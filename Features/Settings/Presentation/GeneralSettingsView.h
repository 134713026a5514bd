#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"

class QCheckBox;
class QLabel;
class SettingsMenuPicker;

// The general page: the interface language, the appearance, app names under the icons, opening at
// login, and where the status item and the program icon lead. Every control writes at once.
class GeneralSettingsView : public SettingsForm {
    Q_OBJECT

public:
    explicit GeneralSettingsView(const SettingsContext& context, QWidget* parent = nullptr);

    SettingsMenuPicker* languagePicker() const { return m_language; }
    SettingsMenuPicker* appearancePicker() const { return m_appearance; }
    QCheckBox* showAppNameSwitch() const { return m_showAppName; }
    QCheckBox* launchAtLoginSwitch() const { return m_launchAtLogin; }
    // Shown while the login item waits for the user's approval.
    QLabel* approvalNote() const { return m_approval; }
    SettingsMenuPicker* statusBarPicker() const { return m_statusBar; }
    SettingsMenuPicker* dockIconPicker() const { return m_dockIcon; }

private:
    void refreshLoginItem();

    LauncherPreferences& m_preferences;
    LoginItemController* m_loginItem = nullptr;
    SettingsMenuPicker* m_language = nullptr;
    SettingsMenuPicker* m_appearance = nullptr;
    QCheckBox* m_showAppName = nullptr;
    QCheckBox* m_launchAtLogin = nullptr;
    QLabel* m_approval = nullptr;
    SettingsMenuPicker* m_statusBar = nullptr;
    SettingsMenuPicker* m_dockIcon = nullptr;
};
