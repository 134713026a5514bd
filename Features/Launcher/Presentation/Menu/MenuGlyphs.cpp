/*
 * Paints small one-colour symbols with QPainter into transparent images and bundles them as icons.
 * The shapes are laid out in a 16 x 16 box, and image() scales that box to the pixel size wanted,
 * so the coordinates in draw() stay the same for any size or screen. icon() calls image() once per
 * scale and collects the results.
 */
#include "Features/Launcher/Presentation/Menu/MenuGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// The folder outline in a 16 x 16 box: a tab on the upper left over the body.
QPainterPath folderOutline() {
    QPainterPath path;
    path.moveTo(1.5, 4);
    path.quadTo(1.5, 2.5, 3, 2.5);
    path.lineTo(6, 2.5);
    path.lineTo(7.5, 4.5);
    path.lineTo(13, 4.5);
    path.quadTo(14.5, 4.5, 14.5, 6);
    path.lineTo(14.5, 12);
    path.quadTo(14.5, 13.5, 13, 13.5);
    path.lineTo(3, 13.5);
    path.quadTo(1.5, 13.5, 1.5, 12);
    path.closeSubpath();
    return path;
}

// Changes the painter's pen, brush and, for the badge, its composition mode without restoring
// them, so a painter should serve one symbol.
void draw(QPainter& painter, MenuGlyphs::Symbol symbol, const QColor& color) {
    QPen pen(color, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (symbol) {
    case MenuGlyphs::Symbol::folder:
        painter.drawPath(folderOutline());
        break;
    case MenuGlyphs::Symbol::folderBadgeMinus: {
        painter.drawPath(folderOutline());
        // The badge sits on the lower right corner, cut out of the folder.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // Clear mode makes pixels transparent whatever the brush colour. The hole of radius 4.2
        // under a badge of radius 3.4 leaves a gap of 0.8 around it, and the minus bar is then
        // punched out of the badge the same way.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawEllipse(QPointF(12, 12), 4.2, 4.2);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawEllipse(QPointF(12, 12), 3.4, 3.4);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.drawRoundedRect(QRectF(10, 11.4, 4, 1.2), 0.6, 0.6);
        break;
    }
    case MenuGlyphs::Symbol::minusCircle:
        painter.drawEllipse(QPointF(8, 8), 6.5, 6.5);
        painter.drawLine(QPointF(5, 8), QPointF(11, 8));
        break;
    case MenuGlyphs::Symbol::ellipsisCircle:
        painter.drawEllipse(QPointF(8, 8), 7, 7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        for (double x : {4.7, 8.0, 11.3})
            painter.drawEllipse(QPointF(x, 8), 1.05, 1.05);
        break;
    }
}

} // namespace

QImage MenuGlyphs::image(Symbol symbol, double side, const QColor& color, double scale) {
    const double ratio = std::max(scale, 1.0);
    // Rounds to whole pixels and keeps at least one, so the image is never empty: side 17 at ratio
    // 1.5 is 25.5 and gives 26.
    const int pixels = std::max(1, int(std::lround(side * ratio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Scaling by the rounded pixel count makes the box fill the image exactly; 26 pixels give a
    // factor of 1.625.
    painter.scale(pixels / 16.0, pixels / 16.0);
    draw(painter, symbol, color);
    painter.end();
    // Set after drawing, because QPainter would apply a ratio already on the image as a second
    // scaling.
    image.setDevicePixelRatio(ratio);
    return image;
}

QIcon MenuGlyphs::icon(Symbol symbol, const QColor& color) {
    QIcon icon;
    for (double scale : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(image(symbol, 16, color, scale)));
    return icon;
}
