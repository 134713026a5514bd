#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"
#include "Features/Settings/Presentation/SettingsRebuildingPage.h"

class HotKeyRecorder;
class QCheckBox;
class QLabel;
class SettingsForm;
class SettingsMenuPicker;

// The keyboard page: the global shortcut's recorder and where it leads, the switch for keyboard
// navigation of the main page with its keys, and the program's fixed commands. A shortcut the
// window system refuses, or a key it cannot take, shows a red note saying why until another key is
// stored.
class KeyboardSettingsView : public SettingsRebuildingPage {
    Q_OBJECT

public:
    explicit KeyboardSettingsView(const SettingsContext& context, QWidget* parent = nullptr);

    HotKeyRecorder* recorder() const { return m_recorder; }
    QLabel* unavailableNote() const { return m_unavailable; }
    SettingsMenuPicker* targetPicker() const { return m_target; }
    QCheckBox* navigationSwitch() const { return m_navigation; }
    // The form shown now; replaced when keyboard navigation is switched.
    SettingsForm* form() const;

private:
    QWidget* makeContent() override;
    // Shows the note for a shortcut on `keyCode` that could not be used.
    void showUnavailable(qint64 keyCode);

    LauncherPreferences& m_preferences;
    HotKeyRecorder* m_recorder = nullptr;
    QLabel* m_unavailable = nullptr;
    SettingsMenuPicker* m_target = nullptr;
    QCheckBox* m_navigation = nullptr;
    std::function<GlobalHotKeyCenter::KeyAvailability(qint64 keyCode)> m_availability;
    bool m_hotKeyFailed = false;
    QString m_unavailableText;
};
