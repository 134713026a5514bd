/*
 * Paints surfaces in two layers: a tinted fill, then, for glass only, a thin border over it. Both
 * kinds share materialTint and fill and differ in where the opacity comes from: the style for
 * glass, a constant for material.
 */
#include "Platform/DesignSystem/GlassPainter.h"

#include "Platform/DesignSystem/AppColor.h"

#include <algorithm>

namespace {

constexpr double regularMaterialOpacity = 0.86;

// The save and restore pair hands the painter back with the caller's pen, brush and hints.
void fill(QPainter& painter, const QRectF& rect, const AppCornerShape& shape, const QColor& color) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawPath(shape.path(rect));
    painter.restore();
}

} // namespace

QColor GlassPainter::materialTint(const QPalette& palette) {
    return AppColor::isDark(palette) ? QColor(36, 36, 40) : QColor(250, 250, 252);
}

void GlassPainter::paintGlass(QPainter& painter, const QRectF& rect, const AppCornerShape& shape,
                              const GlassStyle& style, const QPalette& palette) {
    if (rect.isEmpty())
        return;
    QColor tint = materialTint(palette);
    // setAlphaF accepts only 0 to 1, so the style's value is limited first.
    tint.setAlphaF(float(std::clamp(style.materialOpacity, 0.0, 1.0)));
    fill(painter, rect, shape, tint);

    // The border runs half a point inside the edge so that the whole line lies on the surface.
    const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // A surface at most one point wide or high has no room for the border and keeps just its fill.
    if (inner.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColor::borderSubtle(palette), 1));
    painter.setBrush(Qt::NoBrush);
    // The radius shrinks with the inset to keep both curves concentric: 22 for the fill gives 21.5
    // here. It is passed explicitly because the role's rule would round afresh for the smaller
    // rectangle.
    painter.drawPath(AppCornerShape{shape.role, std::max(0.0, shape.radius(rect) - 0.5)}.path(inner));
    painter.restore();
}

void GlassPainter::paintMaterial(QPainter& painter, const QRectF& rect, const AppCornerShape& shape,
                                 const QPalette& palette) {
    if (rect.isEmpty())
        return;
    QColor tint = materialTint(palette);
    tint.setAlphaF(float(regularMaterialOpacity));
    fill(painter, rect, shape, tint);
}
