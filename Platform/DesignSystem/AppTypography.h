#pragma once

#include <QFont>

// The font tokens: the system typeface at the sizes and weights the views share (sizes in points).
namespace AppTypography {

QFont body();    // 13, regular
QFont caption(); // 11, regular
QFont title();   // 15, semibold
QFont label(double size, QFont::Weight weight = QFont::Normal);
// The system typeface `size` design points high. The design's points are this desktop's logical
// pixels, while QFont's points follow the logical DPI (96 as a rule, where 13 points are 17 pixels):
// the size is converted, fractions kept.
QFont designSized(double size, QFont::Weight weight = QFont::Normal);

} // namespace AppTypography
