#pragma once

#include "Platform/DesignSystem/AppTypography.h"

// The fonts of the settings pages, sized in the design's points (this desktop's logical pixels), so
// that titles and notes keep the design's proportion to the controls beside them.
namespace SettingsTypography {

inline QFont body() {
    return AppTypography::designSized(13);
}
inline QFont caption() {
    return AppTypography::designSized(11);
}
inline QFont title() {
    return AppTypography::designSized(15, QFont::DemiBold);
}
inline QFont label(double size, QFont::Weight weight = QFont::Normal) {
    return AppTypography::designSized(size, weight);
}

} // namespace SettingsTypography
