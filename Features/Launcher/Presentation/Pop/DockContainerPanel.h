#pragma once

#include <QWidget>

#include <functional>

class QWheelEvent;

// The Dock popup's window: frameless, above other windows, translucent, named
// "Korvel.DockContainer". It takes the keyboard focus when shown (X11 has no panel that takes keys
// without activating), so losing activation is how a click elsewhere reaches it. Main thread.
class DockContainerPanel : public QWidget {
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("Korvel.DockContainer");

    DockContainerPanel();

    // Left (-1) or Right (1) arrow.
    std::function<void(int direction)> onStep;
    std::function<void()> onEscape;
    // Answers whether the wheel event was taken.
    std::function<bool(QWheelEvent*)> onWheel;
    // The window was active and no longer is: the user went elsewhere.
    std::function<void()> onDeactivated;

    // Makes `content` the one child, filling the window; the previous content is deleted.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // Without a compositor the window is cut to its rounded shape, since its transparent corners
    // would show black.
    void setComposited(bool composited);

protected:
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void changeEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void updateMask();

    QWidget* m_content = nullptr;
    bool m_wasActive = false;
    bool m_composited = true;
};
