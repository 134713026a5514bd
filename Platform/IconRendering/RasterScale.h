#pragma once

#include <QImage>
#include <QSizeF>

#include <algorithm>
#include <cmath>

// Bitmap sizes of the icon and label caches: points times the display scale (never below 1),
// rounded half away from zero, at least one pixel.
namespace RasterScale {

inline double effectiveScale(double scale) {
    return std::max(scale, 1.0);
}

inline int pixels(double points, double scale) {
    return std::max(1, int(std::lround(points * effectiveScale(scale))));
}

// A transparent premultiplied bitmap of `points` at `scale`, drawn on in points.
inline QImage canvas(QSizeF points, double scale) {
    QImage image(pixels(points.width(), scale), pixels(points.height(), scale),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(effectiveScale(scale));
    image.fill(Qt::transparent);
    return image;
}

} // namespace RasterScale
