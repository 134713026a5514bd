#pragma once

// Every size of the library page, derived from the grid's icon size, the available width and the
// preferred number of card columns. Lengths are in points.
struct LibraryMetrics {
    double pagePadding = 24;
    double cardGap = 16;
    double cardPadding = 16;
    int columnCount = 2;
    // Half the side of one quadrant of a card.
    double cell = 36;

    // The preference counts as at least 2 and at most 6 columns; a narrow width can lower it to 1.
    LibraryMetrics(double iconSize, double width, int columns, double pagePadding = 24, double cardGap = 16,
                   double cardPadding = 16);

    // One quadrant icon of a card, and one icon of an expanded block.
    double side() const { return 2 * cell; }
    double cardWidth() const { return 4 * cell + 2 * cardPadding; }
    // The card and, below it, a spacing of 8 and a title line of 20.
    double cardHeight() const { return cardWidth() + 28; }
    double iconSpacing() const { return cardGap; }
    double expandedCell() const { return side(); }
    // The width of a full row of cards.
    double expandedWidth() const;
    int expandedColumnCount() const;
    // The expanded grid ends with one tile more than apps: the collapse tile.
    double expandedHeight(int appCount) const;
    // With the block's title line and spacing.
    double expandedBlockHeight(int appCount) const { return expandedHeight(appCount) + 28; }
    // One small icon of the stacked last quadrant: 2 x 2 of them fill a quadrant's visible area.
    double miniCell() const;
    double miniVisibleSide() const;

    friend bool operator==(const LibraryMetrics&, const LibraryMetrics&) = default;
};
