/*
 * Draws a single-line label over a blurred shadow and caches the bitmap. label() and cached() both
 * go through box() and key(), so they agree on the entry for the same arguments; label() draws on
 * a miss, cached() does not. Sizes are in points until box() turns them into pixels, and draw()
 * paints in points through the image's device pixel ratio.
 */
#include "Platform/IconRendering/FolderLabelRasterizer.h"

#include "Platform/IconRendering/RasterScale.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double shadowAlpha = 0.35;
constexpr double shadowBlurRadius = 2;
constexpr double shadowOffsetDown = 1;
constexpr int textFlags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;

// Gives whole numbers a decimal part, so 12 becomes "12.0" while 12.5 stays "12.5".
QString shortestDecimal(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

// Qt reports a point size of -1 for a font sized in pixels, so the pixel size stands in.
double pointSize(const QFont& font) {
    return font.pointSizeF() > 0 ? font.pointSizeF() : double(font.pixelSize());
}

// One horizontal and one vertical box pass over the alpha channel; three rounds approach a
// Gaussian of the given radius. The pixels are reached through one pointer and the row stride.
void boxBlurAlpha(QImage& image, int radius) {
    const int w = image.width();
    const int h = image.height();
    if (w <= 0 || h <= 0)
        return;
    QRgb* pixels = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    QList<int> line(std::max(w, h));
    // One routine serves both directions: `across` steps from one line to the next and `along`
    // from one pixel to the next within it.
    auto pass = [&](int count, int length, qsizetype across, qsizetype along) {
        for (int i = 0; i < count; ++i) {
            QRgb* start = pixels + i * across;
            const auto alpha = [&](int j) {
                // Positions outside the line repeat its edge pixel, so the window always holds 2 *
                // radius + 1 values.
                return qAlpha(start[qsizetype(std::clamp(j, 0, length - 1)) * along]);
            };
            int sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += alpha(k);
            for (int j = 0; j < length; ++j) {
                // The sum slides along instead of being rebuilt. With radius 1 and alphas 0, 90, 0
                // it stays at 90, giving 30, 30, 30. Results go to `line` first because later
                // windows still need the unblurred values.
                line[j] = sum / (2 * radius + 1);
                sum += alpha(j + radius + 1);
                sum -= alpha(j - radius);
            }
            for (int j = 0; j < length; ++j)
                start[qsizetype(j) * along] = qRgba(0, 0, 0, line[j]);
        }
    };
    for (int round = 0; round < 3; ++round) {
        pass(h, w, stride, 1);
        pass(w, h, 1, stride);
    }
}

} // namespace

FolderLabelRasterizer& FolderLabelRasterizer::shared() {
    static FolderLabelRasterizer instance;
    return instance;
}

QSizeF FolderLabelRasterizer::measure(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    // The huge rectangle leaves the text unconstrained, so its natural size comes back.
    return metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), textFlags, text).size();
}

QSizeF FolderLabelRasterizer::bitmapSize(QSizeF requested, const QFont& font, const QString& text) {
    const QFontMetricsF metrics(font);
    const double lineHeight = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
    const QSizeF measured = measure(text, font);
    // The bitmap grows beyond the requested box when the text needs it. A request of 80 by 16 with
    // text 90.3 wide and a line height of 17 gives 91 + 8 = 99 by 17 + 4 = 21.
    return {std::max(requested.width(), std::ceil(measured.width()) + 8),
            std::max(requested.height(), lineHeight) + 4};
}

QString FolderLabelRasterizer::key(const QString& text, const QFont& font, const QColor& color, int pixelsW,
                                   int pixelsH) {
    // A white semibold "Mail" at 12 points in 99 by 21 pixels gives
    // "Mail#12.0#600#99x21##ffffffff"; the doubled '#' comes from the colour name's own.
    return text + u'#' + shortestDecimal(pointSize(font)) + u'#' + QString::number(font.weight()) + u'#' +
           QString::number(pixelsW) + u'x' + QString::number(pixelsH) + u'#' + color.name(QColor::HexArgb);
}

std::optional<FolderLabelRasterizer::Box> FolderLabelRasterizer::box(const QString& text, const QFont& font,
                                                                     QSizeF size, double scale) {
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    const QSizeF points = bitmapSize(size, font, text);
    return Box{points, RasterScale::pixels(points.width(), scale),
               RasterScale::pixels(points.height(), scale)};
}

std::optional<QImage> FolderLabelRasterizer::cached(const QString& text, const QFont& font,
                                                    const QColor& color, QSizeF size, double scale) {
    const auto found = box(text, font, size, scale);
    if (!found)
        return std::nullopt;
    // A hit also marks the label as recently used, which delays its eviction.
    return m_cache.object(key(text, font, color, found->pixelsW, found->pixelsH));
}

std::optional<QImage> FolderLabelRasterizer::label(const QString& text, const QFont& font,
                                                   const QColor& color, QSizeF size, double scale) {
    if (text.isEmpty())
        return std::nullopt;
    const auto found = box(text, font, size, scale);
    if (!found)
        return std::nullopt;
    const QString entryKey = key(text, font, color, found->pixelsW, found->pixelsH);
    if (auto hit = m_cache.object(entryKey))
        return hit;
    // No lock is held while drawing, so two threads missing the same label may both draw it; the
    // later insertion replaces the earlier.
    QImage image = draw(text, font, color, *found, RasterScale::effectiveScale(scale));
    if (image.isNull())
        return std::nullopt;
    // Four bytes per pixel, widened to 64 bits before multiplying so that the product cannot
    // overflow an int.
    m_cache.setObject(entryKey, image, qint64(found->pixelsW) * found->pixelsH * 4);
    return image;
}

QImage FolderLabelRasterizer::draw(const QString& text, const QFont& font, const QColor& color,
                                   const Box& box, double scale) {
    QImage image(box.pixelsW, box.pixelsH, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);

    const double width = box.points.width();
    const double height = box.points.height();
    // Kept between one point and the bitmap's height, so the centred rectangle never starts above
    // the top edge.
    const double textHeight = std::min(height, std::max(1.0, measure(text, font).height()));
    const QRectF textRect(0, (height - textHeight) * 0.5, width, textHeight);

    QImage shadow(image.size(), QImage::Format_ARGB32_Premultiplied);
    if (!shadow.isNull()) {
        shadow.fill(Qt::transparent);
        shadow.setDevicePixelRatio(scale);
        QPainter painter(&shadow);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0));
        painter.drawText(textRect.translated(0, shadowOffsetDown), textFlags, text);
        // Painting has to finish before the blur edits the pixels directly.
        painter.end();
        // The blur works in device pixels, so its radius follows the scale: 1 at scale 1, 2 at
        // scale 2, and never below 1.
        boxBlurAlpha(shadow, std::max(1, int(std::lround(shadowBlurRadius * scale / 2))));
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The shadow is drawn in opaque black and gets its strength here. If its image could not be
    // allocated, the label is drawn without one.
    if (!shadow.isNull()) {
        painter.setOpacity(shadowAlpha);
        painter.drawImage(QPointF(0, 0), shadow);
        painter.setOpacity(1);
    }
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(textRect, textFlags, text);
    return image;
}

void FolderLabelRasterizer::clear() {
    m_cache.removeAllObjects();
}
