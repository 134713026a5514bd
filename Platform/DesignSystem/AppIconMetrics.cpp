/*
 * Rounds the margin, not the result: 64 gives 64 − 2 × 6 = 52.
 */
#include "Platform/DesignSystem/AppIconMetrics.h"

#include <cmath>

double AppIconMetrics::visibleSide(double canvas) {
    return canvas - 2 * std::round(0.1 * canvas);
}
