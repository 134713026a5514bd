/*
 * Builds the keyboard page from the stored preferences and builds it anew when the shortcut or the
 * navigation switch changes. The recorder writes a new shortcut to the preferences, whose signals
 * schedule a rebuild that creates a new recorder from the stored values. Failures arrive by two
 * paths, a failed registration of the stored shortcut and a key refused while recording, and both
 * end in showUnavailable(). Since a rebuild replaces the widgets, the failure flag and its text
 * live in the page and are put back by makeContent().
 */
#include "Features/Settings/Presentation/KeyboardSettingsView.h"

#include "Features/Settings/Presentation/HotKeyRecorder.h"
#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormRow.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Public/ActivationRoutes.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/NotificationCenter.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"

#include <QKeySequence>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Keys written the way this desktop's menus write them ("Ctrl+,", "Shift+Tab").
QString native(QKeyCombination keys) {
    return QKeySequence(keys).toString(QKeySequence::NativeText);
}

// The format is fixed to plain text because a QLabel otherwise guesses, and could read a text with
// angle brackets as markup.
QLabel* fixedText(const QString& text) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

KeyboardSettingsView::KeyboardSettingsView(const SettingsContext& context, QWidget* parent)
    : SettingsRebuildingPage(parent)
    , m_preferences(context.preferences)
    , m_availability(context.operations.hotKeyAvailability) {
    setObjectName(QStringLiteral("SettingsPage.keyboard"));
    // The handler takes the key from the preferences, because a failed registration concerns the
    // shortcut already stored there.
    NotificationCenter::defaultCenter().addObserver(
        GlobalHotKeyCenter::registrationFailedNotification, this,
        [this](const Notification&) { showUnavailable(m_preferences.hotKeyKeyCode()); });
    // Another stored key makes the old failure pointless, so the flag is dropped before the
    // rebuild. This connection is made ahead of the one to scheduleRebuild, and Qt calls slots in
    // the order they were connected, so makeContent() finds the flag already cleared. A change of
    // the modifiers alone does not clear it.
    connect(&m_preferences, &LauncherPreferences::hotKeyKeyCodeChanged, this, [this](qint64) {
        m_hotKeyFailed = false;
        if (m_unavailable)
            m_unavailable->hide();
    });
    connect(&m_preferences, &LauncherPreferences::hotKeyKeyCodeChanged, this,
            &KeyboardSettingsView::scheduleRebuild);
    connect(&m_preferences, &LauncherPreferences::hotKeyModifiersChanged, this,
            &KeyboardSettingsView::scheduleRebuild);
    connect(&m_preferences, &LauncherPreferences::isKeyboardNavigationEnabledChanged, this,
            &KeyboardSettingsView::scheduleRebuild);
    // Called from this constructor because in the base class's constructor the virtual
    // makeContent() of this class could not be reached yet.
    rebuild();
}

// Picks the reason by asking about the key again, then keeps it in the members and updates the
// label if there is one. The members let the note outlive the label, which a rebuild replaces.
void KeyboardSettingsView::showUnavailable(qint64 keyCode) {
    switch (m_availability(keyCode)) {
    // The key itself can be used, yet the shortcut failed, so the general text is shown instead of
    // one that blames the key.
    case GlobalHotKeyCenter::KeyAvailability::available:
        m_unavailableText = settingsText(QStringLiteral("HotKeyUnavailable"));
        break;
    case GlobalHotKeyCenter::KeyAvailability::noSuchKey:
        m_unavailableText = settingsText(QStringLiteral("HotKeyKeyUnavailable"));
        break;
    case GlobalHotKeyCenter::KeyAvailability::noGlobalShortcuts:
        m_unavailableText = settingsText(QStringLiteral("HotKeyNoGlobalShortcuts"));
        break;
    }
    m_hotKeyFailed = true;
    if (m_unavailable) {
        m_unavailable->setText(m_unavailableText);
        m_unavailable->show();
    }
}

// The cast is unchecked; it holds because makeContent() returns a SettingsForm on its one path.
// Changing that type means changing this method as well.
SettingsForm* KeyboardSettingsView::form() const {
    return static_cast<SettingsForm*>(content());
}

// Creates all controls anew and points the members at them, so pointers from recorder(),
// targetPicker() and the other accessors must be fetched again after a rebuild.
QWidget* KeyboardSettingsView::makeContent() {
    LauncherPreferences& preferences = m_preferences;
    auto* form = new SettingsForm;

    SettingsFormSection* invocation = form->addSection(settingsText(QStringLiteral("SettingsInvocation")));
    auto* shortcut = new QWidget;
    auto* column = new QVBoxLayout(shortcut);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_recorder = new HotKeyRecorder(
        preferences.hotKeyKeyCode(), preferences.hotKeyModifiers(),
        [&preferences](qint64 keyCode, qint64 modifiers) {
            // Key code and modifier mask are two separate preferences, so between these calls a
            // listener of the first signal can see the new key with the old mask.
            preferences.setHotKeyKeyCode(keyCode);
            preferences.setHotKeyModifiers(modifiers);
        },
        [&preferences] {
            // A cleared shortcut is stored as key code -1 with an empty mask, and the next
            // recorder is built from that pair.
            preferences.setHotKeyKeyCode(-1);
            preferences.setHotKeyModifiers(0);
        });
    // Any answer but `available` refuses the key. The refused key is handed to showUnavailable()
    // directly, since it was not stored and the preferences still hold the earlier shortcut.
    m_recorder->setKeyCheck(
        [this](qint64 keyCode) {
            return m_availability(keyCode) == GlobalHotKeyCenter::KeyAvailability::available;
        },
        [this](qint64 keyCode) { showUnavailable(keyCode); });
    column->addWidget(m_recorder);
    // The note is always created and merely hidden when there is no failure, so showUnavailable()
    // can bring it up without a rebuild. After a failure, switching keyboard navigation rebuilds
    // the page and the note returns with the same text.
    m_unavailable = settingsNote(m_unavailableText, true);
    m_unavailable->setObjectName(QStringLiteral("hotKeyUnavailable"));
    m_unavailable->setVisible(m_hotKeyFailed);
    column->addWidget(m_unavailable);
    invocation->addRow(new SettingsFormRow(settingsText(QStringLiteral("LaunchShortcut")), shortcut));

    m_target = new SettingsMenuPicker(settingsChoices(ActivationPreset::allCases()));
    // The selection is set before the signal is connected, so filling in the stored preset cannot
    // write it back.
    m_target->setSelection(ActivationRoutes(preferences).preferredPreset(InvocationSource::hotKey).id());
    connect(m_target, &SettingsMenuPicker::selected, &preferences, [&preferences](const QString& id) {
        // An id that matches no preset gives an empty optional and is ignored, leaving the stored
        // route as it was.
        if (const auto preset = ActivationPreset::fromRawValue(id))
            ActivationRoutes(preferences).setPreset(*preset, InvocationSource::hotKey);
    });
    invocation->addRow(new SettingsFormRow(settingsText(QStringLiteral("InvocationPage")), m_target));

    SettingsFormSection* navigation =
        form->addSection(settingsText(QStringLiteral("SettingsKeyboardNavigation")));
    m_navigation = boundSwitch(QString(), preferences, &LauncherPreferences::isKeyboardNavigationEnabled,
                               &LauncherPreferences::setIsKeyboardNavigationEnabled,
                               &LauncherPreferences::isKeyboardNavigationEnabledChanged);
    navigation->addRow(new SettingsFormRow(settingsText(QStringLiteral("KeyboardNavigation")), m_navigation));
    // The key rows exist just while navigation is on. The switch's own change signal schedules the
    // rebuild that adds or removes them.
    if (preferences.isKeyboardNavigationEnabled()) {
        navigation->addRow(new SettingsFormRow(settingsText(QStringLiteral("KeyMoveSelection")),
                                               fixedText(QStringLiteral("←  ↑  →  ↓"))));
        navigation->addRow(new SettingsFormRow(settingsText(QStringLiteral("KeyOpenSelection")),
                                               fixedText(native(Qt::Key_Return))));
        navigation->addRow(new SettingsFormRow(
            settingsText(QStringLiteral("KeySwitchPage")),
            fixedText(
                QStringLiteral("%1  /  %2").arg(native(Qt::Key_Tab), native(Qt::SHIFT | Qt::Key_Tab)))));
        navigation->addRow(new SettingsFormRow(settingsText(QStringLiteral("KeyCloseOrHide")),
                                               fixedText(native(Qt::Key_Escape))));
    }

    // The main menu's own shortcuts.
    SettingsFormSection* actions = form->addSection(settingsText(QStringLiteral("SettingsKeyboardActions")));
    // These rows are plain text and do not depend on the navigation switch. They repeat key
    // combinations written here by hand, so a changed menu shortcut has to be changed here too.
    actions->addRow(new SettingsFormRow(settingsText(QStringLiteral("KeySearchOnType")),
                                        fixedText(settingsText(QStringLiteral("KeySearchOnTypeValue")))));
    actions->addRow(new SettingsFormRow(settingsText(QStringLiteral("MenuSettings")),
                                        fixedText(native(Qt::CTRL | Qt::Key_Comma))));
    actions->addRow(new SettingsFormRow(settingsText(QStringLiteral("MenuHide")),
                                        fixedText(native(Qt::CTRL | Qt::Key_H))));
    actions->addRow(new SettingsFormRow(settingsText(QStringLiteral("MenuQuit")),
                                        fixedText(native(Qt::CTRL | Qt::Key_Q))));
    return form;
}
