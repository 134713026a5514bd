/*
 * Fills the general page with controls that write to the preferences and follow their change
 * signals. Choices travel as string ids: a picked id is parsed before it is stored, except for the
 * language, which goes to the setter as it is. The login switch is different, since its state
 * belongs to the login item controller and is read back through refreshLoginItem. That controller
 * may be null, and the page then shows the switch disabled. The preferences and the controller are
 * not owned and must outlive the page.
 */
#include "Features/Settings/Presentation/GeneralSettingsView.h"

#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormRow.h"
#include "Features/Settings/Public/ActivationRoutes.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Bundle.h"
#include "Platform/Localization/AppLanguageOptions.h"
#include "Platform/LoginItem/LoginItemController.h"

#include <QGuiApplication>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Offers the languages derived from the main bundle's localizations, so the menu follows what the
// program ships with.
QList<SettingsChoice> languageChoices() {
    QList<SettingsChoice> choices;
    for (const AppLanguageOptions::Option& option :
         AppLanguageOptions::options(Bundle::main().localizations()))
        choices.append({option.id(), option.title()});
    return choices;
}

} // namespace

GeneralSettingsView::GeneralSettingsView(const SettingsContext& context, QWidget* parent)
    : SettingsForm(parent)
    , m_preferences(context.preferences)
    , m_loginItem(context.loginItem) {
    setObjectName(QStringLiteral("SettingsPage.general"));
    LauncherPreferences& preferences = m_preferences;

    SettingsFormSection* general = addSection(settingsText(QStringLiteral("SettingsGeneral")));
    m_language = new SettingsMenuPicker(languageChoices());
    m_language->setSelection(preferences.language());
    connect(m_language, &SettingsMenuPicker::selected, &preferences, &LauncherPreferences::setLanguage);
    connect(&preferences, &LauncherPreferences::languageChanged, m_language,
            &SettingsMenuPicker::setSelection);
    general->addRow(new SettingsFormRow(settingsText(QStringLiteral("LanguageLabel")), m_language));

    m_appearance = new SettingsMenuPicker(settingsChoices(AppearancePreference::allCases()));
    m_appearance->setSelection(preferences.appearanceValue().id());
    connect(m_appearance, &SettingsMenuPicker::selected, &preferences, [&preferences](const QString& id) {
        // An id that names no appearance is dropped and the stored value stays.
        if (const auto value = AppearancePreference::fromRawValue(id))
            preferences.setAppearanceValue(*value);
    });
    connect(&preferences, &LauncherPreferences::appearanceChanged, m_appearance,
            [this](const QString& stored) {
                // Stored text that cannot be parsed is shown as the system appearance; the
                // preference itself is not rewritten.
                m_appearance->setSelection(
                    AppearancePreference::fromRawValue(stored).value_or(AppearancePreference::system).id());
            });
    general->addRow(new SettingsFormRow(settingsText(QStringLiteral("SettingsAppearance")), m_appearance));

    m_showAppName = boundSwitch(QString(), preferences, &LauncherPreferences::showAppNameBelowIcon,
                                &LauncherPreferences::setShowAppNameBelowIcon,
                                &LauncherPreferences::showAppNameBelowIconChanged);
    general->addRow(new SettingsFormRow(settingsText(QStringLiteral("ShowAppName")), m_showAppName));

    SettingsFormSection* launch = addSection(settingsText(QStringLiteral("SettingsLaunch")));
    m_launchAtLogin = new QCheckBox;
    launch->addRow(new SettingsFormRow(settingsText(QStringLiteral("LaunchAtLogin")), m_launchAtLogin));
    m_approval = settingsNote(settingsText(QStringLiteral("LoginItemNeedsApproval")));
    launch->addFooter(m_approval);
    // The switch and the note both exist by now, which refreshLoginItem needs, as the controller's
    // signals may call it from here on.
    if (m_loginItem) {
        connect(m_launchAtLogin, &QCheckBox::toggled, m_loginItem, &LoginItemController::setEnabled);
        connect(m_loginItem, &LoginItemController::isEnabledChanged, this,
                &GeneralSettingsView::refreshLoginItem);
        connect(m_loginItem, &LoginItemController::needsApprovalChanged, this,
                &GeneralSettingsView::refreshLoginItem);
        // A change made outside the program shows once the user comes back to it.
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                m_loginItem->refresh();
        });
        m_loginItem->refresh();
    } else {
        m_launchAtLogin->setEnabled(false);
    }
    // Runs with or without a controller, so the switch and the note get their first state even if
    // the refresh above emitted no signal.
    refreshLoginItem();

    SettingsFormSection* entries = addSection(settingsText(QStringLiteral("SettingsIconsAndMenuBar")));
    // Builds the picker for one way into the program. The source is captured by value because the
    // handlers outlive this call, and ActivationRoutes is made afresh for each read or write over
    // the same preferences.
    const auto entryPicker = [&preferences](InvocationSource source) {
        auto* picker = new SettingsMenuPicker(settingsChoices(ActivationPreset::allCases()));
        picker->setSelection(ActivationRoutes(preferences).preferredPreset(source).id());
        connect(picker, &SettingsMenuPicker::selected, &preferences,
                [&preferences, source](const QString& id) {
                    if (const auto preset = ActivationPreset::fromRawValue(id))
                        ActivationRoutes(preferences).setPreset(*preset, source);
                });
        // Any source other than the status bar is tied to the Dock icon's signal, so a third
        // source would need its own case here.
        const auto changed = source == InvocationSource::statusBar
                                 ? &LauncherPreferences::activationStatusBarChanged
                                 : &LauncherPreferences::activationDockIconChanged;
        connect(&preferences, changed, picker, [picker, source](const QString& stored) {
            // A stored value that names no preset is shown as this source's default.
            picker->setSelection(
                ActivationPreset::fromRawValue(stored).value_or(source.defaultPreset()).id());
        });
        return picker;
    };
    m_statusBar = entryPicker(InvocationSource::statusBar);
    entries->addRow(new SettingsFormRow(InvocationSource(InvocationSource::statusBar).title(), m_statusBar));
    m_dockIcon = entryPicker(InvocationSource::dockIcon);
    entries->addRow(new SettingsFormRow(InvocationSource(InvocationSource::dockIcon).title(), m_dockIcon));
}

// Copies the controller's state into the switch and the note. A null controller gives an unchecked
// switch and a hidden note.
void GeneralSettingsView::refreshLoginItem() {
    const bool enabled = m_loginItem && m_loginItem->isEnabled();
    // The switch's toggled signal leads to setEnabled, so without the block showing the state
    // would also request it.
    const QSignalBlocker block(m_launchAtLogin);
    m_launchAtLogin->setChecked(enabled);
    m_approval->setVisible(m_loginItem && m_loginItem->needsApproval());
}
