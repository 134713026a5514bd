#pragma once

// Icon artwork leaves a margin inside its canvas; these give the part that is visible.
namespace AppIconMetrics {

// x − 2 × round(0.1 × x), rounding halves away from zero.
double visibleSide(double canvas);

} // namespace AppIconMetrics
