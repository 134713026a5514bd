#pragma once

#include <QList>

// What a closed card shows of its first apps: quadrants 0-2 a large icon each; the fourth a large
// icon, up to four small ones, or three small ones and a tile counting the apps beyond the seventh.
struct LibraryCardQuadrants {
    // App indices of the large quadrants in reading order; -1 is a clear quadrant.
    QList<int> large;
    // App indices of the small icons in the fourth quadrant, in reading order.
    QList<int> minis;
    // The count the overflow tile shows; 0 without a tile.
    int overflowCount = 0;

    static LibraryCardQuadrants make(int appCount);

    friend bool operator==(const LibraryCardQuadrants&, const LibraryCardQuadrants&) = default;
};
