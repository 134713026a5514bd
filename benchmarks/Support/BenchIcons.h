#pragma once

// The icon of app `i` in the benchmarks: a 256-pixel square of one colour, the hues 37 degrees apart.
#include "Host/IconImage.h"

#include <QColor>
#include <QImage>

inline IconImage benchIcon(int i) {
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromHsv(i * 37 % 360, 160, 220));
    return IconImage::fromImage(image);
}
