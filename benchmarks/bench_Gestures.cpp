// Trackpad gesture costs. Decoding a touchpad's events and recognising the pinch over a long
// recorded stream (the pinch fixture played again and again, later each time) should take under
// 20 µs per report, about 1/400 of a 120 Hz frame; the gesture preview's step per display frame is
// timed on an offscreen window.
#include "Support/TouchReplay.h"

#include "Platform/Gestures/PublicGestureProvider.h"
#include "Window/GesturePreviewController.h"

#include <benchmark/benchmark.h>

#include <QWidget>

#include <memory>
#include <vector>

namespace {

// The pinch fixture `rounds` times over, each round 1 s after the one before.
std::vector<input_event> longStream(int rounds) {
    const std::vector<input_event> round =
        TouchReplay::read(TouchReplay::fixturePath(QStringLiteral("pinch-in")))
            .value_or(std::vector<input_event>{});
    std::vector<input_event> stream;
    stream.reserve(round.size() * size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        for (input_event event : round) {
            event.input_event_sec += i;
            stream.push_back(event);
        }
    }
    return stream;
}

void BM_DecodeAndRecognise(benchmark::State& state) {
    constexpr int rounds = 200;
    std::vector<input_event> stream = longStream(rounds);
    qint64 reports = 0;
    for (const input_event& event : stream)
        reports += event.type == EV_SYN && event.code == SYN_REPORT;
    ReplayTouchEventTap* tap = nullptr;
    PublicGestureProvider provider(
        ActivationGestureKind::pinch,
        [&tap] {
            auto replay = std::make_unique<ReplayTouchEventTap>();
            tap = replay.get();
            return replay;
        },
        [] { return true; });
    int commits = 0;
    ActivationGestureCallbacks callbacks;
    callbacks.onPinchIn = [&commits] { ++commits; };
    provider.start(false, std::move(callbacks));
    for (auto _ : state) {
        tap->play(stream);
        // The next pass comes later still, so that it settles, tracks and commits like the first.
        state.PauseTiming();
        for (input_event& event : stream)
            event.input_event_sec += rounds;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * reports);
    state.counters["time_per_report"] = benchmark::Counter(
        double(state.iterations() * reports), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
    state.counters["commits"] = benchmark::Counter(double(commits) / double(state.iterations()));
}
BENCHMARK(BM_DecodeAndRecognise)->Unit(benchmark::kMillisecond);

void BM_PreviewTick(benchmark::State& state) {
    QWidget window;
    window.resize(844, 638);
    GesturePreviewController preview;
    preview.setWindow(&window);
    preview.currentTargetRect = [] { return QRect(0, 0, 844, 638); };
    preview.applyGestureProgress(ActivationGestureDirection::pinchIn, 0.6);
    double time = 0;
    bool rising = true;
    for (auto _ : state) {
        time += 1.0 / 120;
        preview.tick(time);
        // Keep the displayed value moving: a settled value would time only the comparison.
        if (preview.displayedValue() == (rising ? 0.6 : 0.2)) {
            rising = !rising;
            preview.applyGestureProgress(ActivationGestureDirection::pinchIn, rising ? 0.6 : 0.2);
        }
    }
    preview.cancel();
}
BENCHMARK(BM_PreviewTick);

} // namespace
