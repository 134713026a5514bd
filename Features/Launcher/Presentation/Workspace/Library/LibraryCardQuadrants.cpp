/*
 * Divides a card's apps over its four quadrants from their count alone.
 */
#include "Features/Launcher/Presentation/Workspace/Library/LibraryCardQuadrants.h"

#include <algorithm>

LibraryCardQuadrants LibraryCardQuadrants::make(int appCount) {
    LibraryCardQuadrants result;
    for (int index = 0; index < 3; ++index)
        result.large.append(index < appCount ? index : -1);
    const int rest = std::max(0, appCount - 3);
    if (rest <= 1) {
        // Only here does the fourth quadrant get an entry in large.
        result.large.append(rest == 1 ? 3 : -1);
        return result;
    }
    const int minis = rest <= 4 ? rest : 3;
    for (int index = 0; index < minis; ++index)
        result.minis.append(3 + index);
    // For 9 apps, rest is 6: minis are 3, 4, 5 and the count is 2.
    if (rest >= 5)
        result.overflowCount = rest - 4;
    return result;
}
