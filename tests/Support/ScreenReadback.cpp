/*
 * Reads the pixels of an X screen in two independent ways and measures how much of an image is
 * near a colour. One path asks the server for the root window's image over a connection held for
 * the object's lifetime. The other runs the xwd program on the same display name and decodes the
 * dump from its standard output, so it doesn't use that connection. Both paths report failure as a
 * null QImage, which shareNear() counts as a share of 0.
 */
#include "Support/ScreenReadback.h"

#include <QProcess>
#include <QtEndian>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

ScreenReadback::ScreenReadback(const QString& display)
    : m_display(display) {
    // xcb_connect() returns an object even when it fails, so the error is asked for separately and
    // the failed connection still has to be disconnected. m_connection then stays null, which
    // isConnected() reports.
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
    // The server refuses a rectangle that leaves the screen, hence the clipping: x -10 with width
    // 50 becomes x 0 with width 40. Without a connection m_size is still invalid.
    const QRect clipped = area & QRect(QPoint(), m_size);
    if (!m_connection || clipped.isEmpty())
        return {};
    // XCB allocates the reply with malloc and leaves it to the caller, so free() is the deleter on
    // every return path. The null error argument means a refused request shows up just as a null
    // reply.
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
    // The view borrows the reply's buffer, which is freed on return, so the caller needs a deep
    // copy.
    return view.copy();
}

namespace {

// The fields of an XWD file's header, in their order (each a big-endian 32-bit word).
enum XwdField {
    headerSize,
    fileVersion,
    pixmapFormat,
    pixmapDepth,
    pixmapWidth,
    pixmapHeight,
    xOffset,
    byteOrder,
    bitmapUnit,
    bitmapBitOrder,
    bitmapPad,
    bitsPerPixel,
    bytesPerLine,
    visualClass,
    redMask,
    greenMask,
    blueMask,
    bitsPerRgb,
    colormapEntries,
    colorCount,
    // The named fields are indexes into the header. The count is set by hand because the header
    // has 25 words, 100 bytes, and the last five are read but not named.
    fieldCount = 25
};
constexpr int xwdColorSize = 12;
constexpr quint32 zPixmap = 2;

// Extracts one colour channel and scales it to 0..255. With mask 0xFF00 a field of 128 stays 128;
// with a ten-bit mask 512 becomes 512 * 255 / 1023 = 127. A zero mask returns early, as it would
// lead to a division by zero.
quint32 channel(quint32 pixel, quint32 mask) {
    if (mask == 0)
        return 0;
    const int shift = qCountTrailingZeroBits(mask);
    const quint32 value = (pixel & mask) >> shift;
    const quint32 maximum = mask >> shift;
    return value * 255 / maximum;
}

// A true- or direct-colour ZPixmap image of 24 or 32 bits a pixel, as xwd writes a depth-24 screen.
QImage decodeXwd(const QByteArray& file) {
    if (file.size() < fieldCount * 4)
        return {};
    quint32 field[fieldCount];
    for (int i = 0; i < fieldCount; ++i)
        field[i] = qFromBigEndian<quint32>(file.constData() + i * 4);
    const quint32 bytesPerPixel = field[bitsPerPixel] / 8;
    // Byte offset of the first pixel: the stated header size, which also covers the window name,
    // then the colour table. A header of 105 bytes with 256 colours gives 105 + 3072 = 3177. The
    // sum is 64-bit so that large fields don't wrap.
    const qint64 pixels = qint64(field[headerSize]) + qint64(field[colorCount]) * xwdColorSize;
    const qint64 width = field[pixmapWidth];
    const qint64 height = field[pixmapHeight];
    // A line may be longer than its pixels because of padding, but not shorter. The last test
    // compares the end of the final line with the file size, so a truncated dump is rejected.
    if (field[pixmapFormat] != zPixmap || (bytesPerPixel != 3 && bytesPerPixel != 4) || width == 0 ||
        height == 0 || field[bytesPerLine] < width * bytesPerPixel ||
        pixels + qint64(field[bytesPerLine]) * height > file.size())
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const auto* data = reinterpret_cast<const uchar*>(file.constData() + pixels);
    const bool lsbFirst = field[byteOrder] == 0;
    for (int y = 0; y < height; ++y) {
        const uchar* line = data + qint64(y) * field[bytesPerLine];
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar* at = line + qint64(x) * bytesPerPixel;
            quint32 pixel = 0;
            // Builds the pixel value by the file's byte order, whatever the host's is: bytes 11 22
            // 33 give 0x332211 when the least significant comes first, otherwise 0x112233.
            for (quint32 b = 0; b < bytesPerPixel; ++b)
                pixel |= quint32(at[b]) << (8 * (lsbFirst ? b : bytesPerPixel - 1 - b));
            out[x] = qRgb(int(channel(pixel, field[redMask])), int(channel(pixel, field[greenMask])),
                          int(channel(pixel, field[blueMask])));
        }
    }
    return image;
}

} // namespace

QImage ScreenReadback::composed(const QRect& area) const {
    QProcess xwd;
    xwd.start(QStringLiteral("xwd"),
              {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-display"), m_display});
    // waitForFinished() is also false when xwd could not be started, so a missing program gives a
    // null image too.
    if (!xwd.waitForFinished(20000) || xwd.exitStatus() != QProcess::NormalExit || xwd.exitCode() != 0)
        return {};
    const QImage screen = decodeXwd(xwd.readAllStandardOutput());
    return screen.isNull() ? QImage() : screen.copy(area & screen.rect());
}

// Each comparison adds 0 or 1. The limit is inclusive: differences of 10, 10 and 4 sum to 24 and
// still count at tolerance 24. Alpha is ignored, and lines are read as QRgb, so the image must
// have 32-bit pixels.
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
