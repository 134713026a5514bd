/*
 * Draws a rounded tile with two chevrons; one paint routine serves both directions, and the size
 * helpers scale the symbol with the tile down to a fixed minimum.
 */
#include "Features/Launcher/Presentation/Workspace/Library/LibraryChevronTile.h"

#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCornerShape.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace LibraryChevronTile {

double overflowSymbolSize(double visibleSide) {
    // A side of 40 gives 16, while a side of 20 would give 8 and is held at 9.
    return std::max(9.0, std::round(visibleSide * 0.4));
}

double collapseSymbolSize(double side) {
    return std::max(14.0, std::round(side * 0.26));
}

void paint(QPainter& painter, const QRectF& rect, double visibleSide, double symbolSize, bool forward,
           const QPalette& palette) {
    const QRectF tile(rect.center().x() - visibleSide / 2, rect.center().y() - visibleSide / 2, visibleSide,
                      visibleSide);
    // The matching restore gives the caller back its pen, brush and render hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(AppCornerShape(AppCornerRole::icon).path(tile), AppColor::subtleFill(palette));
    const double half = symbolSize * 0.3;
    const double direction = forward ? 1 : -1;
    painter.setPen(QPen(AppColor::indicatorInactive(palette), std::max(1.5, symbolSize * 0.13), Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF centre = tile.center();
    for (double offset : {-half * 0.6, half * 0.6}) {
        // The half step centres the pair on the tile: with a symbol size of 20, half is 6, the
        // forward tips lie at -0.6 and 6.6 from the centre and the arms start at -6.6 and 0.6.
        const double tipX = centre.x() + direction * (offset + half * 0.5);
        QPainterPath chevron;
        chevron.moveTo(tipX - direction * half, centre.y() - half);
        chevron.lineTo(tipX, centre.y());
        chevron.lineTo(tipX - direction * half, centre.y() + half);
        painter.drawPath(chevron);
    }
    painter.restore();
}

} // namespace LibraryChevronTile
