#include "Platform/Animation/BezierCurve.h"

#include <cmath>

namespace {

// One coordinate of the cubic with end points 0 and 1 and inner control values p1, p2.
double cubic(double p1, double p2, double s) {
    const double inverse = 1 - s;
    return 3 * inverse * inverse * s * p1 + 3 * inverse * s * s * p2 + s * s * s;
}

double slope(double p1, double p2, double s) {
    const double inverse = 1 - s;
    return 3 * inverse * inverse * p1 + 6 * inverse * s * (p2 - p1) + 3 * s * s * (1 - p2);
}

} // namespace

double BezierCurve::progress(double x) const {
    if (!(x > 0))
        return 0;
    if (x >= 1)
        return 1;
    // Find the curve parameter whose x is the time fraction: Newton steps, then bisection where the
    // slope is too flat for them.
    double s = x;
    for (int i = 0; i < 8; ++i) {
        const double error = cubic(x1, x2, s) - x;
        if (std::abs(error) < 1e-7)
            return cubic(y1, y2, s);
        const double d = slope(x1, x2, s);
        if (std::abs(d) < 1e-6)
            break;
        s -= error / d;
        if (s < 0 || s > 1)
            break;
    }
    double low = 0;
    double high = 1;
    s = x;
    for (int i = 0; i < 60 && high - low > 1e-9; ++i) {
        if (cubic(x1, x2, s) < x)
            low = s;
        else
            high = s;
        s = (low + high) / 2;
    }
    return cubic(y1, y2, s);
}
