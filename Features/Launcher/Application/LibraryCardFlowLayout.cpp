/*
 * Walks the cards once with a running y, filling rows from the left; the expanded card closes a
 * started row, takes a block of its own, and leaves the next card to begin a new row.
 */
#include "Features/Launcher/Application/LibraryCardFlowLayout.h"

#include <algorithm>

LibraryCardFlowLayout::Result LibraryCardFlowLayout::layout(double width, int count) const {
    Result result;
    result.contentSize = QSizeF(width, 0);
    if (count <= 0)
        return result;
    const int n = std::max(1, columnCount);
    const double rowWidth = n * cardWidth + (n - 1) * spacing;
    const double left = std::max(0.0, (width - rowWidth) / 2);
    double y = 0;
    double rowHeight = 0;
    int column = 0;
    const auto closeRow = [&] {
        y += rowHeight + gap;
        column = 0;
        rowHeight = 0;
    };
    for (int index = 0; index < count; ++index) {
        if (index == expandedIndex) {
            if (column > 0)
                closeRow();
            result.frames.append(
                QRectF(std::max(0.0, (width - expandedWidth) / 2), y, expandedWidth, expandedHeight));
            y += expandedHeight + gap;
            continue;
        }
        result.frames.append(QRectF(left + column * (cardWidth + spacing), y, cardWidth, cardHeight));
        rowHeight = std::max(rowHeight, cardHeight);
        if (++column == n)
            closeRow();
    }
    // Closed rows and the block have already added a gap below themselves, which is taken off at
    // the end; a row still open has not yet been added to y.
    const double height = column > 0 ? y + rowHeight : y - gap;
    result.contentSize.setHeight(std::max(0.0, height));
    return result;
}
