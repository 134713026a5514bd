#pragma once

// Width of a Dock popup page: 760 points for the cells, 4 points between columns, each cell 50 to
// 78 points wide. Fewer than 2 columns count as 2.
namespace DockContainerMetrics {

double cellWidth(int columns);
double pageWidth(int columns);

} // namespace DockContainerMetrics
