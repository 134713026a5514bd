/*
 * Draws a 3 × 3 grid of black rounded squares on a transparent image. metrics works in logical
 * units and make scales them to device pixels.
 */
#include "Platform/DesignSystem/MenuBarGridIcon.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace MenuBarGridIcon {

// Side 18 gives inset 2.07, content 13.86, spacing about 1.04 and tile about 3.93. The minimums
// take over for small sides.
Metrics metrics(double side) {
    const double inset = std::max(0.115 * side, 1.5);
    const double content = side - 2 * inset;
    const double spacing = std::max(0.075 * content, 1.0);
    const double tile = (content - 2 * spacing) / 3;
    return {inset, content, spacing, tile, 0.26 * tile};
}

QImage make(double side, double devicePixelRatio) {
    const auto [inset, content, spacing, tile, radius] = metrics(side);
    // Side 18 at ratio 2 gives 36 pixels; the minimum of 1 avoids a null image, which cannot be
    // painted on.
    const int pixels = std::max(1, int(std::lround(side * devicePixelRatio)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath squares;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            squares.addRoundedRect(inset + column * (tile + spacing), inset + row * (tile + spacing), tile,
                                   tile, radius, radius);
    }
    painter.fillPath(squares, Qt::black);
    return image;
}

} // namespace MenuBarGridIcon
