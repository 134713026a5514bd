/*
 * Runs the touchpad page, whose rows depend on the stored switch and on whether input monitoring
 * is granted. A change in either schedules a rebuild, and makeContent then creates the controls
 * anew, replacing the member pointers. A click goes through setGestureEnabled, which stores the
 * change, explains the missing access or asks for it, and then sets the switch back to the stored
 * value. The controller may be null, which counts as access not granted.
 */
#include "Features/Settings/Presentation/GestureSettingsView.h"

#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormRow.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Public/ActivationRoutes.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/Gestures/InputMonitoringController.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSignalBlocker>

GestureSettingsView::GestureSettingsView(const SettingsContext& context,
                                         QList<ActivationGestureKind> supportedKinds,
                                         AlertPresenter presentAlert, QWidget* parent)
    : SettingsRebuildingPage(parent)
    , m_preferences(context.preferences)
    , m_inputMonitoring(context.inputMonitoring)
    , m_supportedKinds(std::move(supportedKinds))
    , m_presentAlert(presentAlert ? std::move(presentAlert) : AlertPresenter(&presentInputMonitoringAlert)) {
    setObjectName(QStringLiteral("SettingsPage.gesture"));
    connect(&m_preferences, &LauncherPreferences::isGlobalPinchEnabledChanged, this,
            &GestureSettingsView::scheduleRebuild);
    if (m_inputMonitoring) {
        connect(m_inputMonitoring, &InputMonitoringController::isGrantedChanged, this,
                &GestureSettingsView::scheduleRebuild);
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                m_inputMonitoring->refresh();
        });
        m_inputMonitoring->refresh();
    }
    // Called here and not left to the base constructor, because a virtual call made there would
    // not reach this class's makeContent.
    rebuild();
}

// Switching off needs no access and also ends a pending wait. Switching on has three outcomes:
// with access it is stored at once, with no controller or after an earlier request the alert
// appears and nothing is stored, and otherwise the request is made. For example, with the gesture
// off, access missing and didRequest() true, a click shows the alert and the switch returns to
// off.
void GestureSettingsView::setGestureEnabled(bool on) {
    LauncherPreferences& preferences = m_preferences;
    if (!on) {
        preferences.setIsGlobalPinchEnabled(false);
        preferences.setIsAwaitingInputMonitoringPermission(false);
    } else if (m_inputMonitoring && m_inputMonitoring->isGranted()) {
        preferences.setIsGlobalPinchEnabled(true);
        preferences.setIsAwaitingInputMonitoringPermission(false);
    } else if (!m_inputMonitoring || m_inputMonitoring->didRequest()) {
        m_presentAlert(window());
    } else {
        // The waiting flag is set before the request, so a callback that runs immediately still
        // leaves it false at the end.
        preferences.setIsAwaitingInputMonitoringPermission(true);
        // The callback captures the preferences and not the page, so it does not depend on the
        // page still being open.
        m_inputMonitoring->requestIfNeeded([&preferences] {
            preferences.setIsGlobalPinchEnabled(true);
            preferences.setIsAwaitingInputMonitoringPermission(false);
        });
    }
    // The switch shows what is stored, not what was clicked.
    const QSignalBlocker block(m_switch);
    m_switch->setChecked(preferences.isGlobalPinchEnabled());
}

void GestureSettingsView::presentInputMonitoringAlert(QWidget* parent) {
    QMessageBox alert(QMessageBox::Information, settingsText(QStringLiteral("InputMonitoringAlertTitle")),
                      settingsText(QStringLiteral("InputMonitoringAlertMessage")), QMessageBox::Ok, parent);
    // Blocks in a nested event loop until the user dismisses it, so the caller resumes only
    // afterwards.
    alert.exec();
}

QWidget* GestureSettingsView::makeContent() {
    LauncherPreferences& preferences = m_preferences;
    auto* form = new SettingsForm;
    SettingsFormSection* section = form->addSection(settingsText(QStringLiteral("SettingsSectionTouchpad")));

    m_switch = new QCheckBox;
    m_switch->setAccessibleName(settingsText(QStringLiteral("Touchpad")));
    // Set before connecting, so that building the page does not act like a click.
    m_switch->setChecked(preferences.isGlobalPinchEnabled());
    connect(m_switch, &QCheckBox::toggled, this, &GestureSettingsView::setGestureEnabled);
    section->addRow(new SettingsFormRow(settingsText(QStringLiteral("TouchpadInvocation")), m_switch));

    // Cleared on each build because the rows below are conditional; otherwise the accessors could
    // return pickers from the previous content.
    m_kind = nullptr;
    m_target = nullptr;
    if (preferences.isGlobalPinchEnabled()) {
        // With one supported kind there is nothing to choose, so the row is left out.
        if (m_supportedKinds.size() >= 2) {
            m_kind = new SettingsMenuPicker(settingsChoices(m_supportedKinds));
            m_kind->setSelection(preferences.gestureKindValue().id());
            connect(m_kind, &SettingsMenuPicker::selected, &preferences,
                    &LauncherPreferences::setGestureKind);
            section->addRow(new SettingsFormRow(settingsText(QStringLiteral("TouchpadGesture")), m_kind));
        }
        m_target = new SettingsMenuPicker(settingsChoices(ActivationPreset::allCases()));
        m_target->setSelection(ActivationRoutes(preferences).preferredPreset(InvocationSource::gesture).id());
        connect(m_target, &SettingsMenuPicker::selected, &preferences, [&preferences](const QString& id) {
            if (const auto preset = ActivationPreset::fromRawValue(id))
                ActivationRoutes(preferences).setPreset(*preset, InvocationSource::gesture);
        });
        section->addRow(
            new SettingsFormRow(settingsText(QStringLiteral("SettingsInvocationTarget")), m_target));
    }

    const bool granted = m_inputMonitoring && m_inputMonitoring->isGranted();
    // The status symbol leads the text: a check mark, or an exclamation mark in the destructive colour.
    m_permission = settingsNote((granted ? QStringLiteral("✓ ") : QStringLiteral("⚠ ")) +
                                    settingsText(granted ? QStringLiteral("PermissionGranted")
                                                         : QStringLiteral("PermissionNotGranted")),
                                !granted);
    // The note is given the page's own font and kept on one line, so that it reads as a row's
    // value.
    m_permission->setFont(font());
    m_permission->setWordWrap(false);
    section->addRow(new SettingsFormRow(settingsText(QStringLiteral("TouchpadPermission")), m_permission));
    return form;
}
