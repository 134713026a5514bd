/*
 * Derives the popup's layout from two numbers, the column and row counts. The sizes form a chain:
 * the column count gives the cell width, which sets the icon, whose size sets the label's font and
 * height. Nothing is cached, so each call walks the chain again, and a later preference change
 * needs a fresh value from from().
 */
#include "Features/Launcher/Presentation/Pop/DockContainerPagerGeometry.h"

#include "Features/Launcher/Public/DockContainerMetrics.h"
#include "Features/Settings/Public/LauncherPreferences.h"

#include <algorithm>
#include <cmath>

namespace {

int clampedGrid(qint64 value) {
    // Clamping comes before the narrowing to int, so a huge 64-bit value ends at 10 instead of
    // wrapping; the lower bound keeps columns nonzero for the divisions below.
    return int(std::clamp<qint64>(value, 2, 10));
}

int roundedHalfAway(double value) {
    return int(std::lround(value));
}

} // namespace

DockContainerPagerGeometry DockContainerPagerGeometry::from(const LauncherPreferences* preferences) {
    if (!preferences)
        return {};
    return {clampedGrid(preferences->popColumns()), clampedGrid(preferences->popRows())};
}

double DockContainerPagerGeometry::cellWidth() const {
    return DockContainerMetrics::cellWidth(columns);
}

double DockContainerPagerGeometry::pageWidth() const {
    return DockContainerMetrics::pageWidth(columns);
}

double DockContainerPagerGeometry::viewportHeight() const {
    return rows * cellHeight + (rows - 1) * rowSpacing;
}

int DockContainerPagerGeometry::iconSize() const {
    return std::min(52, int(std::floor(cellWidth() * 0.68)));
}

int DockContainerPagerGeometry::labelFontSize() const {
    return std::clamp(roundedHalfAway(iconSize() * 0.23), 9, 13);
}

int DockContainerPagerGeometry::labelHeight() const {
    return roundedHalfAway(1.4 * labelFontSize());
}

QPointF DockContainerPagerGeometry::slotOrigin(int slot) const {
    return {(cellWidth() + columnSpacing) * (slot % columns), (cellHeight + rowSpacing) * (slot / columns)};
}

QRectF DockContainerPagerGeometry::iconRect() const {
    const int icon = iconSize();
    // Icon, gap and label are centred as one block: a 52 icon has a 12 font and a label 17 high,
    // so top is (80 - 71) / 2 = 4.5.
    const double top = (cellHeight - (icon + labelGap + labelHeight())) / 2;
    return {(cellWidth() - icon) / 2, top, double(icon), double(icon)};
}

QRectF DockContainerPagerGeometry::labelRect() const {
    return {1, iconRect().bottom() + labelGap, cellWidth() - 2, double(labelHeight())};
}

int DockContainerPagerGeometry::rowCount(qsizetype count) const {
    return std::max<int>(1, int((count + columns - 1) / columns));
}

double DockContainerPagerGeometry::rowsHeight(qsizetype count) const {
    const int rowTotal = rowCount(count);
    return rowTotal * cellHeight + (rowTotal - 1) * rowSpacing;
}

double DockContainerPagerGeometry::maxScroll(qsizetype count) const {
    return std::max(0.0, rowsHeight(count) - viewportHeight());
}

std::pair<int, int> DockContainerPagerGeometry::slotsWithin(double top, double bottom,
                                                            qsizetype count) const {
    const double pitch = cellHeight + rowSpacing;
    // Adding the spacing drops a row once only the gap under it is left. With 4 columns, 9
    // entries, top 80 and bottom 246, the rows are 1 up to 3 and the slots 4 up to 9, cut from 12
    // by the count.
    const int firstRow = std::max(0, int(std::floor((top + rowSpacing) / pitch)));
    const int endRow = std::max(firstRow, int(std::ceil(bottom / pitch)));
    const auto slot = [&](int row) { return int(std::clamp<qsizetype>(qsizetype(row) * columns, 0, count)); };
    return {slot(firstRow), slot(endRow)};
}
