#pragma once

#include <QLineEdit>

// The search bar's text field. It knows whether an input method is composing in it (a non-empty
// pre-edit text), which the launcher's key handling asks before it acts on Return and Down, and it
// reports its focus.
class LauncherSearchField : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;

    bool isComposing() const { return m_isComposing; }

Q_SIGNALS:
    void focusChanged(bool hasFocus);

protected:
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_isComposing = false;
};
