#include "Platform/DesignSystem/AppTypography.h"

#include <QGuiApplication>

QFont AppTypography::label(double size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    if (size > 0)
        font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

QFont AppTypography::body() {
    return label(13);
}

QFont AppTypography::caption() {
    return label(11);
}

QFont AppTypography::title() {
    return label(15, QFont::DemiBold);
}
