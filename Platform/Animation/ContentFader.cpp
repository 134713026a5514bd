/*
 * Runs a fade as interpolation on display ticks: fade() records start, target, duration and time,
 * then the ticker drives step(), which hands each opacity through present() to onChange. The model
 * takes the target as soon as a fade starts. The last step presents the model, so a model value
 * set during the fade wins at its end.
 */
#include "Platform/Animation/ContentFader.h"

#include "Host/FrameClock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

double clampedOpacity(double opacity) {
    return std::clamp(opacity, 0.0, 1.0);
}

} // namespace

ContentFader::ContentFader(double opacity)
    : m_model(std::isfinite(opacity) ? clampedOpacity(opacity) : 1)
    , m_presented(m_model) {
    m_ticker.onTick = [this](double timestamp) { step(timestamp); };
}

void ContentFader::setModelValue(double opacity) {
    if (!std::isfinite(opacity))
        return;
    m_model = clampedOpacity(opacity);
    if (!isFading())
        present(m_model);
}

void ContentFader::fade(double opacity, BezierCurve timing, std::optional<double> duration,
                        std::function<void()> completion) {
    if (!std::isfinite(opacity)) {
        if (completion)
            completion();
        return;
    }
    ++m_generation;
    m_from = m_presented;
    m_to = clampedOpacity(opacity);
    m_model = m_to;
    // Going from 1 to 0.5 takes 0.16 s; a change of 0.1 gives 0.032, raised to 0.08 s.
    m_duration = duration ? *duration : automaticDuration(m_from, m_to);
    m_timing = timing;
    m_startedAt = FrameClock::currentTime();
    m_completion = std::move(completion);
    m_ticker.start();
}

double ContentFader::automaticDuration(double from, double to) {
    return std::max(0.08, double(std::abs(float(to) - float(from))) * 0.32);
}

void ContentFader::step(double timestamp) {
    const double elapsed = std::max(0.0, timestamp - m_startedAt);
    // A zero or negative duration fails this test on the first tick, so it never reaches the
    // division.
    if (elapsed < m_duration) {
        present(m_from + (m_to - m_from) * m_timing.progress(elapsed / m_duration));
        return;
    }
    const auto generation = m_generation;
    // Taken out before onChange runs, because a fade started there stores its own completion in
    // the same member.
    auto completion = std::exchange(m_completion, nullptr);
    m_ticker.stop();
    present(m_model);
    // onChange may have started the next fade, which replaces this one's completion.
    if (generation == m_generation && completion)
        completion();
}

void ContentFader::present(double opacity) {
    if (opacity == m_presented)
        return;
    m_presented = opacity;
    if (onChange)
        onChange(m_presented);
}
