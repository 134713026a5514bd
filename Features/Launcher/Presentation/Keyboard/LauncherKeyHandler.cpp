/*
 * Decides what a key press does in the launcher and carries it out. eventFilter() hands both the
 * shortcut override and the press to handleKey(), which walks an ordered list of rules and returns
 * at the first that fits. Only the press acts, so a rule's answer must not depend on apply, or a
 * claimed key would come back and be passed on. Text editing elsewhere comes first, then the open
 * folder, Escape, the navigation keys and last typing into the search.
 */
#include "Features/Launcher/Presentation/Keyboard/LauncherKeyHandler.h"

#include "Features/Launcher/Presentation/Keyboard/KeyboardNavigationController.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/KeyCodeMap.h"
#include "Platform/Logging/AppLog.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

LauncherKeyHandler::LauncherKeyHandler(LauncherViewModel& appStore, KeyboardNavigationController& keyboard,
                                       const LauncherRenameController& rename, Access access, QObject* parent)
    : QObject(parent)
    , m_appStore(appStore)
    , m_keyboard(keyboard)
    , m_rename(rename)
    , m_access(std::move(access)) {}

LauncherKeyHandler::~LauncherKeyHandler() {
    remove();
}

void LauncherKeyHandler::install() {
    remove();
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_isInstalled = true;
}

void LauncherKeyHandler::remove() {
    if (!m_isInstalled)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    m_isInstalled = false;
}

// A key press reaches the window first and is then handed to its focus widget, and an ignored one
// to the widget's parents: the rules run where it reaches the window, once per press. The shortcut
// override goes to the focus widget before the press; it is claimed for the keys the rules consume.
bool LauncherKeyHandler::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
        return false;
    const bool isPress = type == QEvent::KeyPress;
    // isWindowType() holds for a QWindow but not for a top-level QWidget, so a press already
    // passed on at the window is not judged again at each widget.
    if (isPress && !watched->isWindowType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!handleKey(key->key(), key->modifiers(), key->text(), isPress))
        return false;
    // An override starts out ignored; accepting it makes Qt send the key as an ordinary press,
    // which then comes back with apply true.
    event->accept();
    return true;
}

bool LauncherKeyHandler::isEditingText() const {
    if (m_rename.isEditing())
        return true;
    const QWidget* focus = QApplication::focusWidget();
    // The search field is left out because arrows, Return and Escape must still drive the grid
    // while it has the focus.
    if (!focus || focus == m_access.searchField())
        return false;
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus);
}

bool LauncherKeyHandler::isComposingInSearchField() const {
    return m_access.isSearchFieldFocused() && m_access.isComposing();
}

std::optional<QString> LauncherKeyHandler::typeToSearchText(quint64 modifierFlags,
                                                            const QString& characters) {
    if (modifierFlags & typeToSearchBlockMask || characters.isEmpty())
        return std::nullopt;
    // Whole code points are checked, so a character made of two surrogates is judged once; a
    // single control character, such as Backspace's U+0008, rejects the whole text.
    for (const char32_t c : characters.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return std::nullopt;
    }
    return characters;
}

bool LauncherKeyHandler::handleKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text,
                                   bool apply) {
    LauncherState& state = m_appStore.state();
    const LauncherPreferences& preferences = m_appStore.preferences();
    const std::optional<quint16> code = KeyCodeMap::keyCode(qtKey, modifiers);
    const quint64 flags = KeyCodeMap::modifierFlags(modifiers);
    const bool shift = flags & KeyCodeMap::shiftFlag;
    // An unmapped key leaves code empty, which equals no value: all these tests fail and the key
    // can at most reach the typing rule.
    const auto is = [&](quint16 expected) { return code == expected; };
    const bool isNavigationKey = code && KeyboardNavigationController::navigationKeyCodes().contains(*code);

    // Settings, an open menu and text being edited elsewhere (an inline rename) get every key.
    if (state.isSettingsPresented() || QApplication::activePopupWidget() || isEditingText())
        return false;
    // Ahead of the empty-list test and the hiding rule: one Escape closes the folder, the next
    // hides the launcher.
    if (m_access.isFolderOpen()) {
        if (!is(KeyCodeMap::escape))
            return false;
        if (apply)
            m_access.closeOpenFolder();
        return true;
    }
    if (state.filteredItems().isEmpty())
        return false;
    if (is(KeyCodeMap::escape)) {
        if (apply)
            m_appStore.hideWindow();
        return true;
    }
    if (isNavigationKey && !preferences.showsAppGrid())
        return true;
    // With navigation off the keys do nothing, but an input method composing in the search field
    // gets them.
    if (isNavigationKey && !preferences.isKeyboardNavigationEnabled())
        return !isComposingInSearchField();
    if (is(KeyCodeMap::tab)) {
        if (!apply)
            return true;
        if (m_keyboard.beginNavigationIfNeeded())
            return true;
        m_keyboard.navigateToPage(m_keyboard.currentPage() + (shift ? -1 : 1), true);
        // The new page is already current though still moving, so currentPage() gives the one
        // reached: in the paged mode, Tab on page 2 selects the first item of page 3, with Shift
        // that of page 1.
        m_keyboard.setSelectionToPageStart(m_keyboard.currentPage());
        return true;
    }
    if (is(KeyCodeMap::returnKey)) {
        // Return has to reach the input method to commit the composition.
        if (isComposingInSearchField())
            return false;
        if (!m_keyboard.isKeyboardNavigationActive()) {
            if (apply)
                m_keyboard.beginNavigationIfNeeded();
            return true;
        }
        const std::optional<LauncherItem> item = m_keyboard.selectedItem();
        if (!item)
            return false;
        if (apply) {
            if (item->isFolder())
                state.setOpenFolderActivatedByKeyboard(true);
            m_access.activateItem(*item);
        }
        return true;
    }
    // Stands before the plain arrows, and without active navigation lets a focused search field
    // extend its text selection.
    if (shift && (is(KeyCodeMap::rightArrow) || is(KeyCodeMap::leftArrow))) {
        if (!m_keyboard.isKeyboardNavigationActive())
            return false;
        if (apply) {
            m_keyboard.navigateToPage(m_keyboard.currentPage() + (is(KeyCodeMap::rightArrow) ? 1 : -1), true);
            m_keyboard.setSelectionToPageStart(m_keyboard.currentPage());
        }
        return true;
    }
    if (is(KeyCodeMap::upArrow)) {
        if (!m_keyboard.isKeyboardNavigationActive())
            return false;
        if (apply)
            m_keyboard.moveUp();
        return true;
    }
    if (is(KeyCodeMap::downArrow)) {
        if (isComposingInSearchField())
            return false;
        // The first Down selects the page's first item and does not move on from it.
        if (apply && !m_keyboard.beginNavigationIfNeeded())
            m_keyboard.moveSelection(0, 1);
        return true;
    }
    // Up, Down and the shifted Left and Right have returned above, so only plain Left (−1, 0) and
    // Right (1, 0) are handled here.
    if (const std::optional<std::pair<int, int>> delta = code ? arrowDelta(*code) : std::nullopt;
        delta && !shift) {
        if (!m_keyboard.isKeyboardNavigationActive())
            return false;
        if (apply)
            m_keyboard.moveSelection(delta->first, delta->second);
        return true;
    }
    // The focused field inserts the text itself, at its cursor; the rule below would append it at
    // the end.
    if (m_access.isSearchFieldFocused())
        return false;
    const std::optional<QString> typed = typeToSearchText(flags, text);
    if (!typed)
        return false;
    if (apply) {
        AppLog::info(QStringLiteral("search.activate: typeToSearch"));
        // The press is consumed, so the field does not insert this text a second time once it has
        // the focus.
        state.mutateSearchText([&](QString& search) { search += *typed; });
        m_access.focusSearchField();
    }
    return true;
}
