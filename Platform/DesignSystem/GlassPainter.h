#pragma once

#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/GlassStyle.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QRectF>

// Glass and material surfaces behind a view's content. There is no behind-window blur here: a glass
// surface is the material tint at the style's opacity with a one-point subtle border, a material
// surface the tint at the regular material's opacity; both in the given corner shape.
namespace GlassPainter {

// The material's colour for the palette's appearance, fully opaque.
QColor materialTint(const QPalette& palette = QGuiApplication::palette());

void paintGlass(QPainter& painter, const QRectF& rect, const AppCornerShape& shape, const GlassStyle& style,
                const QPalette& palette = QGuiApplication::palette());
void paintMaterial(QPainter& painter, const QRectF& rect, const AppCornerShape& shape,
                   const QPalette& palette = QGuiApplication::palette());

} // namespace GlassPainter
