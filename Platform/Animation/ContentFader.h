#pragma once

#include "Platform/Animation/BezierCurve.h"
#include "Platform/Display/DisplayFrameTicker.h"

#include <cstdint>
#include <functional>
#include <optional>

// The one opacity slot of a window's content: a model opacity and at most one running fade over it.
// While a fade runs, the presented opacity is the fade's; once it ends, the model opacity shows. A
// new fade starts from the presented opacity and replaces the running one, whose completion is never
// called. Opacities are kept in [0, 1]. Main thread only.
class ContentFader {
public:
    explicit ContentFader(double opacity = 1);

    ContentFader(const ContentFader&) = delete;
    ContentFader& operator=(const ContentFader&) = delete;

    // Called with every new presented opacity.
    std::function<void(double opacity)> onChange;

    double modelValue() const { return m_model; }
    double presentedValue() const { return m_presented; }
    bool isFading() const { return m_ticker.isRunning(); }

    // Sets the model opacity at once. A running fade goes on; the value shows when it ends.
    void setModelValue(double opacity);
    // Fades from the presented opacity to `opacity` (which also becomes the model value) over
    // `duration`, or the automatic duration when none is given. A target that is not a number
    // changes nothing and completes at once.
    void fade(double opacity, BezierCurve timing = BezierCurve::easeInOut(),
              std::optional<double> duration = std::nullopt, std::function<void()> completion = {});

    // max(0.08, |to − from| × 0.32) seconds, the difference taken in single precision: a full fade
    // takes 0.32 s, small changes 0.08 s.
    static double automaticDuration(double from, double to);

private:
    void step(double timestamp);
    void present(double opacity);

    DisplayFrameTicker m_ticker;
    double m_model;
    double m_presented;
    double m_from = 0;
    double m_to = 0;
    double m_duration = 0;
    double m_startedAt = 0;
    BezierCurve m_timing;
    std::function<void()> m_completion;
    std::uint64_t m_generation = 0;
};
