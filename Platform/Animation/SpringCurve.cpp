/*
 * Solves the spring's motion in closed form, so a result depends on the parameters and the time
 * asked for, not on earlier frames. state() works with the offset from the target; value() and
 * velocity() turn it into progress, and isSettled() holds both parts against a tolerance.
 */
#include "Platform/Animation/SpringCurve.h"

#include <cmath>
#include <numbers>

double SpringCurve::stiffness() const {
    const double omega = 2 * std::numbers::pi / response;
    return omega * omega;
}

double SpringCurve::damping() const {
    return 4 * std::numbers::pi * dampingFraction / response;
}

SpringCurve::State SpringCurve::state(double t, double initialVelocity) const {
    // The offset x from the target solves x'' + c x' + k x = 0 with x(0) = 1, x'(0) = −v0.
    const double x0 = 1;
    const double v0 = -initialVelocity;
    if (!(t > 0))
        return {x0, v0};
    const double omega = std::sqrt(stiffness());
    // Equals dampingFraction: with response 0.5 and fraction 0.825, omega is about 12.57, damping
    // about 20.73 and zeta 0.825.
    const double zeta = damping() / (2 * omega);
    if (zeta < 1) {
        const double omegaD = omega * std::sqrt(1 - zeta * zeta);
        const double a = x0;
        const double b = (v0 + zeta * omega * x0) / omegaD;
        const double decay = std::exp(-zeta * omega * t);
        const double cosine = std::cos(omegaD * t);
        const double sine = std::sin(omegaD * t);
        const double x = decay * (a * cosine + b * sine);
        const double v =
            decay * ((b * omegaD - a * zeta * omega) * cosine - (a * omegaD + b * zeta * omega) * sine);
        return {x, v};
    }
    if (zeta == 1) {
        const double a = x0;
        const double b = v0 + omega * x0;
        const double decay = std::exp(-omega * t);
        return {(a + b * t) * decay, (b - omega * (a + b * t)) * decay};
    }
    const double root = omega * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * omega + root;
    const double r2 = -zeta * omega - root;
    // c1 and c2 follow from the start conditions c1 + c2 = x0 and c1 × r1 + c2 × r2 = v0.
    const double c2 = (v0 - r1 * x0) / (r2 - r1);
    const double c1 = x0 - c2;
    const double e1 = std::exp(r1 * t);
    const double e2 = std::exp(r2 * t);
    return {c1 * e1 + c2 * e2, c1 * r1 * e1 + c2 * r2 * e2};
}

double SpringCurve::value(double t, double initialVelocity) const {
    return 1 - state(t, initialVelocity).offset;
}

double SpringCurve::velocity(double t, double initialVelocity) const {
    return -state(t, initialVelocity).velocity;
}

bool SpringCurve::isSettled(double t, double initialVelocity) const {
    const State s = state(t, initialVelocity);
    const double omega = std::sqrt(stiffness());
    // An underdamped spring passes its target at speed, so a small offset alone does not mean
    // rest. Dividing by omega puts the velocity on the scale of the offset.
    return t > 0 && std::abs(s.offset) < 1e-3 && std::abs(s.velocity) / omega < 1e-3;
}
