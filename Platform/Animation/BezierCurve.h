#pragma once

// A cubic timing curve from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2): maps the
// fraction of time elapsed to the fraction of the change applied.
struct BezierCurve {
    double x1 = 0;
    double y1 = 0;
    double x2 = 1;
    double y2 = 1;

    static constexpr BezierCurve linear() { return {0, 0, 1, 1}; }
    static constexpr BezierCurve easeInOut() { return {0.42, 0, 0.58, 1}; }
    static constexpr BezierCurve easeIn() { return {0.42, 0, 1, 1}; }
    static constexpr BezierCurve easeOut() { return {0, 0, 0.58, 1}; }

    // Progress at time fraction `x`, clamped to [0, 1].
    double progress(double x) const;

    friend constexpr bool operator==(const BezierCurve&, const BezierCurve&) = default;
};
