#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// Records the global shortcut: a click on the shortcut button starts recording, and while it
// records every key press that reaches the program is taken (none reaches another control).
// Escape stops without a change, modifier keys alone and keys without Control, Alt, Shift or Super
// are ignored, a key outside the key-code map is ignored, and the first combination with a
// modifier is reported through `onChange` (virtual key code, stored modifier mask) before recording
// stops. A combination on a key the key check refuses stops recording and is reported through
// `onRefused` instead. Leaving the screen stops recording.
class HotKeyRecorder : public QWidget {
    Q_OBJECT

public:
    using Change = std::function<void(qint64 keyCode, qint64 modifiers)>;

    HotKeyRecorder(qint64 keyCode, qint64 modifiers, Change onChange, std::function<void()> onClear,
                   QWidget* parent = nullptr);
    ~HotKeyRecorder() override;

    // Asked for the key of each combination before it is reported; the default takes every key.
    void setKeyCheck(std::function<bool(qint64 keyCode)> accepts,
                     std::function<void(qint64 keyCode)> onRefused);

    bool isRecording() const { return m_recording; }
    void setShortcut(qint64 keyCode, qint64 modifiers);
    QPushButton* shortcutButton() const { return m_shortcut; }
    QPushButton* clearButton() const { return m_clear; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startRecording();
    void stopRecording();
    void refresh();

    qint64 m_keyCode;
    qint64 m_modifiers;
    Change m_onChange;
    std::function<void()> m_onClear;
    std::function<bool(qint64 keyCode)> m_accepts;
    std::function<void(qint64 keyCode)> m_onRefused;
    bool m_recording = false;
    QPushButton* m_shortcut = nullptr;
    QPushButton* m_clear = nullptr;
};
