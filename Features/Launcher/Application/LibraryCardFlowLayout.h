#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

// Places the library's cards in rows centred as full rows, and the one expanded card as a block of
// its own between rows. y grows downwards from 0; lengths are in points.
struct LibraryCardFlowLayout {
    struct Result {
        // One frame per card, in index order.
        QList<QRectF> frames;
        // The given width and the height the cards take.
        QSizeF contentSize;
    };

    double cardWidth = 0;
    double cardHeight = 0;
    // Between cards of a row.
    double spacing = 0;
    // Between rows, and around the expanded block.
    double gap = 0;
    int columnCount = 1;
    std::optional<int> expandedIndex;
    double expandedWidth = 0;
    // The expanded block's height, title included.
    double expandedHeight = 0;

    Result layout(double width, int count) const;

    friend bool operator==(const LibraryCardFlowLayout&, const LibraryCardFlowLayout&) = default;
};
