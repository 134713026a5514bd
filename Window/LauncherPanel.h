#pragma once

#include <QRect>
#include <QWidget>

#include <array>

class X11WindowHost;

// The launcher's one top-level window: a frameless tool window, created hidden, never replaced. It
// shows without taking focus (activation is asked for separately), sits above other windows at the
// floating level, and in window mode is resizable from its edges with a fixed content aspect ratio
// and rounded corners. The corners are cut by a window mask unless a compositor draws the window's
// transparency. Main thread.
class LauncherPanel : public QWidget {
    Q_OBJECT

public:
    explicit LauncherPanel(X11WindowHost& windows);
    ~LauncherPanel() override;

    // The hosted content fills the panel; the panel owns it.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // 3 (floating) keeps the panel on top; 0 is the normal level. Changed on the native window, so
    // a mapped panel stays mapped.
    void setLevel(int level);
    int level() const { return m_level; }

    // Resizable from the edges with the content aspect ratio locked (window mode), or neither.
    void setResizable(bool resizable);
    bool isResizable() const { return m_resizable; }
    void setCornerRadius(int radius);
    int cornerRadius() const { return m_cornerRadius; }
    // Whether the corners are transparent pixels (a compositor runs) rather than masked out.
    bool hasTranslucentCorners() const { return m_translucent; }

    void setVisible(bool visible) override;

    // Moves and resizes the panel to `frame`, then restores the size hints Qt rewrote on the way.
    void setFrame(const QRect& frame);

Q_SIGNALS:
    void becameKey();
    void resignedKey();
    // The user or the window manager resized the panel (never for setFrame).
    void resized();
    void closeRequested();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class EdgeGrip;

    void applyShape();
    void applyNativeLevel();
    void applySizeHints();
    QSize aspectCorrected(QSize size) const;

    X11WindowHost& m_windows;
    QWidget* m_content = nullptr;
    std::array<EdgeGrip*, 8> m_grips{};
    int m_level = 0;
    bool m_resizable = false;
    int m_cornerRadius = 0;
    bool m_translucent = false;
    QSize m_requestedSize;
};
