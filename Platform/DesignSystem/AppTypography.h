#pragma once

#include <QFont>

// The font tokens: the system typeface at the sizes and weights the views share. Sizes are the
// design's points, which are this desktop's logical pixels; QFont's points follow the logical DPI
// (96 as a rule, where 13 points are 17 pixels), so every token converts, fractions kept.
namespace AppTypography {

QFont body();    // 13, regular
QFont caption(); // 11, regular
QFont title();   // 15, semibold
QFont label(double size, QFont::Weight weight = QFont::Normal);

} // namespace AppTypography
