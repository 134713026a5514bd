#include "Features/Launcher/Presentation/Search/LauncherSearchField.h"

#include <QInputMethodEvent>

void LauncherSearchField::inputMethodEvent(QInputMethodEvent* event) {
    m_isComposing = !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
}

void LauncherSearchField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void LauncherSearchField::focusOutEvent(QFocusEvent* event) {
    // An input method commits or drops its text when the field loses focus.
    m_isComposing = false;
    QLineEdit::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}
