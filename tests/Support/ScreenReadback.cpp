#include "Support/ScreenReadback.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

ScreenReadback::ScreenReadback(const QString& display) {
    xcb_connection_t* connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    m_root = screen->root;
    m_size = QSize(screen->width_in_pixels, screen->height_in_pixels);
}

ScreenReadback::~ScreenReadback() {
    if (m_connection)
        xcb_disconnect(m_connection);
}

QImage ScreenReadback::area(const QRect& area) const {
    const QRect clipped = area & QRect(QPoint(), m_size);
    if (!m_connection || clipped.isEmpty())
        return {};
    const std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(m_connection,
                            xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root,
                                          qint16(clipped.x()), qint16(clipped.y()), quint16(clipped.width()),
                                          quint16(clipped.height()), ~0u),
                            nullptr),
        &std::free);
    // A depth-24 root in 32-bit pixels, as Xvfb keeps it: the bytes of QImage::Format_RGB32.
    if (!reply || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) != clipped.width() * clipped.height() * 4)
        return {};
    const QImage view(xcb_get_image_data(reply.get()), clipped.width(), clipped.height(), clipped.width() * 4,
                      QImage::Format_RGB32);
    return view.copy();
}

double ScreenPixels::shareNear(const QImage& image, const QColor& color, int tolerance) {
    if (image.isNull())
        return 0;
    const QRgb wanted = color.rgb();
    qint64 near = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            near += std::abs(qRed(line[x]) - qRed(wanted)) + std::abs(qGreen(line[x]) - qGreen(wanted)) +
                        std::abs(qBlue(line[x]) - qBlue(wanted)) <=
                    tolerance;
    }
    return double(near) / (qint64(image.width()) * image.height());
}
