#pragma once

#include <QRectF>

class QPainter;
class QPalette;

// The library's two tiles: the overflow tile of a closed card (double chevron forward) and the
// collapse tile of an open card (double chevron back). A soft rounded square of `visibleSide`
// centred in `rect`, and the double chevron drawn at the weight of a `symbolSize` semibold symbol.
namespace LibraryChevronTile {

void paint(QPainter& painter, const QRectF& rect, double visibleSide, double symbolSize, bool forward,
           const QPalette& palette);
// The symbol sizes the two tiles use.
double overflowSymbolSize(double visibleSide);
double collapseSymbolSize(double side);

} // namespace LibraryChevronTile
