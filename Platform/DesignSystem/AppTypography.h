#pragma once

#include <QFont>

// The font tokens: the system typeface at the sizes and weights the views share (sizes in points).
namespace AppTypography {

QFont body();    // 13, regular
QFont caption(); // 11, regular
QFont title();   // 15, semibold
QFont label(double size, QFont::Weight weight = QFont::Normal);

} // namespace AppTypography
