// Frame link and animation costs. The link's overhead per frame with 100 tickers is the link's frame
// minus the same 100 handler calls made directly (the work a frame cannot avoid); the goal is at most
// 1 % of a 16.7 ms frame. The progress driver's ticks are timed on their queue while the main thread
// is kept busy, the goal being a p95 interval within 11.1 ± 4 ms. One glass surface over a full HD
// image with the raster engine should take under 3 ms.
#include "Platform/Animation/ProgressTickTimer.h"
#include "Platform/Animation/TimedProgressDriver.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/Display/DisplayFrameTicker.h"
#include "Platform/Display/SharedFrameLink.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr double frameBudgetNs = 16.7e6;

// Frames delivered by the benchmark loop instead of a timer.
struct LoopFrameSource final : FrameSource {
    void start(double, std::function<void()> frame) override { this->frame = std::move(frame); }
    void stop() override {}
    std::function<void()> frame;
};

void BM_LinkFrame(benchmark::State& state) {
    auto owned = std::make_unique<LoopFrameSource>();
    LoopFrameSource* source = owned.get();
    SharedFrameLink::shared().setFrameSource(std::move(owned));
    {
        std::vector<std::unique_ptr<DisplayFrameTicker>> tickers;
        double sum = 0;
        for (int i = 0; i < state.range(0); ++i) {
            tickers.push_back(std::make_unique<DisplayFrameTicker>());
            tickers.back()->onTick = [&sum](double t) { sum += t; };
            tickers.back()->start();
        }
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            source->frame();
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(sum);
        state.counters["frame_budget_%"] = 100 * ns / double(state.iterations()) / frameBudgetNs;
    }
    SharedFrameLink::shared().setFrameSource(nullptr);
}
BENCHMARK(BM_LinkFrame)->Arg(100);

// The baseline: the handlers alone, called through the same std::function wrappers.
void BM_DirectHandlers(benchmark::State& state) {
    double sum = 0;
    std::vector<std::function<void(double)>> handlers;
    for (int i = 0; i < state.range(0); ++i)
        handlers.push_back([&sum](double t) { sum += t; });
    for (auto _ : state) {
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        for (const auto& handler : handlers)
            handler(now);
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_DirectHandlers)->Arg(100);

// Keeps the main thread busy in slices of `busyMs` with the event loop turning in between.
void busyMainThread(std::chrono::milliseconds total, std::chrono::milliseconds busy) {
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + total;
    while (Clock::now() < end) {
        const auto sliceEnd = Clock::now() + busy;
        while (Clock::now() < sliceEnd) {
        }
        QCoreApplication::processEvents();
    }
}

// The real tick timer on the driver's queue, recording when each tick runs.
struct RecordingTicks final : ProgressTickSource {
    ProgressTickTimer timer{TimedProgressDriver::tickQueue(), TimedProgressDriver::tickInterval};
    std::mutex mutex;
    std::vector<std::chrono::steady_clock::time_point> stamps;

    void start(std::function<void()> tick) override {
        timer.start([this, tick = std::move(tick)] {
            {
                std::lock_guard lock(mutex);
                stamps.push_back(std::chrono::steady_clock::now());
            }
            tick();
        });
    }
    void stop() override { timer.stop(); }
};

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

void BM_DriverTicksOnBusyMainThread(benchmark::State& state) {
    std::vector<double> intervals;
    std::vector<double> deliveries;
    for (auto _ : state) {
        auto owned = std::make_unique<RecordingTicks>();
        RecordingTicks* ticks = owned.get();
        TimedProgressDriver driver(0, std::move(owned));
        std::vector<std::chrono::steady_clock::time_point> delivered;
        driver.onUpdate = [&](double) { delivered.push_back(std::chrono::steady_clock::now()); };
        driver.animate(1, 1.0);
        busyMainThread(std::chrono::milliseconds(1100), std::chrono::milliseconds(state.range(0)));
        std::lock_guard lock(ticks->mutex);
        for (size_t i = 1; i < ticks->stamps.size(); ++i)
            intervals.push_back(
                std::chrono::duration<double, std::milli>(ticks->stamps[i] - ticks->stamps[i - 1]).count());
        for (size_t i = 1; i < delivered.size(); ++i)
            deliveries.push_back(
                std::chrono::duration<double, std::milli>(delivered[i] - delivered[i - 1]).count());
    }
    std::vector<double> deviation;
    for (double interval : intervals)
        deviation.push_back(std::abs(interval - 11.111));
    state.counters["tick_p50_ms"] = percentile(intervals, 0.5);
    state.counters["tick_p95_ms"] = percentile(intervals, 0.95);
    state.counters["tick_p95_dev_ms"] = percentile(deviation, 0.95);
    state.counters["delivery_p95_ms"] = percentile(deliveries, 0.95);
}
BENCHMARK(BM_DriverTicksOnBusyMainThread)
    ->Arg(8)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_GlassPainter(benchmark::State& state) {
    QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(40, 70, 150));
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(236, 236, 236));
    const QRectF rect(0, 0, 1920, 1080);
    for (auto _ : state) {
        QPainter painter(&image);
        GlassPainter::paintGlass(painter, rect, AppCornerShape(AppCornerRole::panel), GlassStyle{}, palette);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GlassPainter)->Unit(benchmark::kMillisecond);

} // namespace
