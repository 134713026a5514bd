#pragma once

// A damped spring of mass 1 carrying a value from 0 to 1, given as the time to complete one
// undamped oscillation (`response`, seconds) and the fraction of critical damping. Stiffness
// k = (2π / response)², damping c = 4π × dampingFraction / response. Evaluated in closed form.
struct SpringCurve {
    double response = 0.5;
    double dampingFraction = 0.825;

    double stiffness() const;
    double damping() const;

    // Progress at `t` seconds after the start (0 at t ≤ 0; may overshoot 1 while underdamped).
    // `initialVelocity` is the progress per second at t = 0.
    double value(double t, double initialVelocity = 0) const;
    // Progress per second at `t`.
    double velocity(double t, double initialVelocity = 0) const;
    // True once the spring is within 0.1 % of its target and nearly at rest.
    bool isSettled(double t, double initialVelocity = 0) const;

    friend constexpr bool operator==(const SpringCurve&, const SpringCurve&) = default;

private:
    struct State {
        double offset;   // distance from the target, starting at 1
        double velocity; // of the offset
    };
    State state(double t, double initialVelocity) const;
};
