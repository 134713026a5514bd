// The drag engine on the real hub over 1,000 apps with 1,000 registered cell frames: one hover step
// that finds its target and changes nothing (the pointer moving inside one icon), one hover step
// that reorders the grid live (items written, filtered items refreshed), both as p95 in
// milliseconds; and the drop after a reorder on 30 pages of 35 cells (compact, save, refresh) as a
// ratio to the plain save of the same layout, the work the drop cannot avoid.
#include "benchmarks/Support/BenchHub.h"

#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"

#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int columns = 7;
constexpr int perPage = 35;

double p95(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[size_t(double(samples.size() - 1) * 0.95)];
}

QList<LauncherItem> apps(int count) {
    QList<LauncherItem> result;
    for (int i = 0; i < count; ++i)
        result.append(LauncherItem::app({QStringLiteral("App %1").arg(i),
                                         {},
                                         QStringLiteral("/Applications/App%1.app").arg(i),
                                         std::nullopt}));
    return result;
}

// Cells of 100 points, 20 apart, pages side by side.
QRectF cellFrame(int index) {
    const int page = index / perPage;
    const int slot = index % perPage;
    return {page * 900.0 + (slot % columns) * 120.0, (slot / columns) * 120.0, 100, 100};
}

struct Dragging : BenchHub {
    LauncherDragController drag{std::make_unique<AppStoreDragGrid>(appStore)};

    explicit Dragging(int count) {
        preferences.setGridColumns(columns);
        preferences.setGridRows(perPage / columns);
        const QList<LauncherItem> items = apps(count);
        appStore.state().setItems(items);
        appStore.state().setFilteredItems(items);
        for (int i = 0; i < count; ++i)
            drag.setFrame(cellFrame(i), items[i].id());
        drag.startDrag(items[0], cellFrame(0).center(), cellFrame(0));
    }
    void step(QPointF point) {
        drag.handleMouseDragged(point);
        drag.flushPendingMouse();
    }
};

template <typename Step> void sample(benchmark::State& state, Step&& step) {
    std::vector<double> samples;
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step(i++);
        samples.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p95_ms"] = p95(samples);
}

void hoverStepWithoutChange(benchmark::State& state) {
    Dragging d(1000);
    // Inside the combine zone of the last app: the first step makes it the candidate, every later
    // one finds the same target in the same zone and returns.
    const QPointF centre = cellFrame(999).center();
    d.step(centre);
    sample(state, [&](int i) { d.step(centre + QPointF(i % 2, 0)); });
}
BENCHMARK(hoverStepWithoutChange)->Unit(benchmark::kMicrosecond);

void liveReorderStep(benchmark::State& state) {
    Dragging d(1000);
    // Left of the far side of two cells, outside their zones: every step moves the dragged app.
    const QPointF a(cellFrame(500).left() + 4, cellFrame(500).center().y());
    const QPointF b(cellFrame(900).left() + 4, cellFrame(900).center().y());
    sample(state, [&](int i) { d.step(i % 2 ? a : b); });
}
BENCHMARK(liveReorderStep)->Unit(benchmark::kMicrosecond);

void dropOn30PagesAgainstThePlainSave(benchmark::State& state) {
    qint64 dropNanoseconds = 0;
    qint64 saveNanoseconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Dragging d(30 * perPage);
        const QList<LauncherItem> before = d.appStore.state().items();
        d.appStore.scan().saveOrder();
        const QPointF target(cellFrame(600).left() + 4, cellFrame(600).center().y());
        d.step(target);
        QElapsedTimer timer;
        timer.start();
        d.drag.handleMouseUp(target);
        dropNanoseconds += timer.nsecsElapsed();
        // The same change saved plainly, from the same stored rows.
        const QList<LauncherItem> after = d.appStore.state().items();
        d.appStore.state().setItems(before);
        d.appStore.scan().saveOrder();
        d.appStore.state().setItems(after);
        d.timed.saveNanoseconds = 0;
        d.appStore.scan().saveOrder();
        saveNanoseconds += d.timed.saveNanoseconds;
        state.ResumeTiming();
    }
    state.counters["drop_ms"] =
        benchmark::Counter(double(dropNanoseconds) / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["drop_to_save"] =
        saveNanoseconds > 0 ? double(dropNanoseconds) / double(saveNanoseconds) : 0;
}
BENCHMARK(dropOn30PagesAgainstThePlainSave)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
