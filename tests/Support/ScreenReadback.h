#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

struct xcb_connection_t;

// The screen as the X server shows it: the root window's pixels, read back with xcb_get_image on a
// connection of its own. What a window manager frames, what a compositing manager blends and what a
// window failed to paint all show here as they reach the user, unlike a widget's own rendering.
class ScreenReadback {
public:
    explicit ScreenReadback(const QString& display);
    ~ScreenReadback();

    ScreenReadback(const ScreenReadback&) = delete;
    ScreenReadback& operator=(const ScreenReadback&) = delete;

    bool isConnected() const { return m_connection != nullptr; }
    // The whole screen, or `area` of it (root coordinates, clipped to the screen); null when the
    // server refuses.
    QImage screen() const { return area(QRect(0, 0, m_size.width(), m_size.height())); }
    QImage area(const QRect& area) const;
    // The screen as `xwd -root` composes it, the way many capture tools read an X screen: window by
    // window, each through its own colormap. A window such a reader gets wrong (black where it is
    // drawn) shows here though the server's pixels are right. Null when xwd fails.
    QImage composed(const QRect& area) const;

private:
    QString m_display;
    xcb_connection_t* m_connection = nullptr;
    quint32 m_root = 0;
    QSize m_size;
};

// Measures of a read-back area.
namespace ScreenPixels {

// The share of pixels within `tolerance` of `color` (the sum of the channels' differences).
double shareNear(const QImage& image, const QColor& color, int tolerance = 24);

} // namespace ScreenPixels
