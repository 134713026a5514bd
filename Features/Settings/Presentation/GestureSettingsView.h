#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"
#include "Features/Settings/Presentation/SettingsRebuildingPage.h"
#include "Features/Settings/Public/ActivationGestureKind.h"

#include <functional>

class QCheckBox;
class QLabel;
class QMessageBox;
class SettingsForm;
class SettingsMenuPicker;

// The gesture page: the switch that turns touchpad activation on, walking the user through the
// touchpad's read access, the gesture where the build offers more than one, the surface it opens,
// and whether the access is granted.
class GestureSettingsView : public SettingsRebuildingPage {
    Q_OBJECT

public:
    // Shows the alert explaining how to grant access; tests replace it.
    using AlertPresenter = std::function<void(QWidget* parent)>;

    GestureSettingsView(const SettingsContext& context, QList<ActivationGestureKind> supportedKinds,
                        AlertPresenter presentAlert = {}, QWidget* parent = nullptr);

    QCheckBox* gestureSwitch() const { return m_switch; }
    // Null while the gesture is off or the build offers one kind.
    SettingsMenuPicker* kindPicker() const { return m_kind; }
    SettingsMenuPicker* targetPicker() const { return m_target; }
    QLabel* permissionLabel() const { return m_permission; }

    // The switch's write, as a click on it makes it.
    void setGestureEnabled(bool on);
    static void presentInputMonitoringAlert(QWidget* parent);

private:
    QWidget* makeContent() override;

    LauncherPreferences& m_preferences;
    InputMonitoringController* m_inputMonitoring = nullptr;
    QList<ActivationGestureKind> m_supportedKinds;
    AlertPresenter m_presentAlert;
    QCheckBox* m_switch = nullptr;
    SettingsMenuPicker* m_kind = nullptr;
    SettingsMenuPicker* m_target = nullptr;
    QLabel* m_permission = nullptr;
};
