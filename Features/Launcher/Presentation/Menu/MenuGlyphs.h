#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>

// The small line glyphs of the launcher's menus, drawn in one colour.
namespace MenuGlyphs {

enum class Symbol { folder, folderBadgeMinus, minusCircle, ellipsisCircle };

// The glyph in a square of `side` points at the device pixel ratio `scale`.
QImage image(Symbol symbol, double side, const QColor& color, double scale);
// The glyph at the menus' icon size, at 1x and 2x.
QIcon icon(Symbol symbol, const QColor& color);

} // namespace MenuGlyphs
