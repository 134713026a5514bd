/*
 * Builds the font tokens on label, which copies the application font and changes its size and
 * weight.
 */
#include "Platform/DesignSystem/AppTypography.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

QFont AppTypography::label(double size, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    // A size of 0 or less keeps the application font's own size.
    if (size > 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen ? screen->logicalDotsPerInchY() : 96;
        // At 96 DPI, 13 becomes 9.75 points.
        font.setPointSizeF(std::max(size, 0.01) * 72 / dpi);
    }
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
