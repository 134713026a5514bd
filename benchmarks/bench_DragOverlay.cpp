// The drag overlay over the launcher view at 2560 x 1440 (full screen, 7 x 5 cells, 105 apps with
// warmed icon and label caches, the backdrop painted): one frame of a drag that moves the floating
// preview, which repaints the places it left and entered, as p95 in milliseconds; and a repaint of
// the whole window, reported as its ratio to the preview move.
#include "benchmarks/Support/BenchHub.h"
#include "benchmarks/Support/BenchIcons.h"

#include "Features/Launcher/Presentation/Drag/DragOverlayView.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/LauncherView.h"

#include <QElapsedTimer>
#include <QEvent>

#include <algorithm>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

constexpr int appCount = 105;
const QSize screen(2560, 1440);

// Runs the event loop for `ms` milliseconds: animations, warm-ups and queued work finish.
void pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double p95(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[size_t(double(samples.size() - 1) * 0.95)];
}

// The launcher view shown on the offscreen platform with a drag under way.
struct Overlay : BenchHub {
    QList<LauncherItem> all;
    std::unique_ptr<LauncherView> view;

    Overlay() {
        preferences.setGridColumns(7);
        preferences.setGridRows(5);
        preferences.setShowsAppGrid(true);
        preferences.setShowsAppLibrary(false);
        for (int i = 0; i < appCount; ++i)
            all.append(LauncherItem::app({QStringLiteral("App %1").arg(i), benchIcon(i),
                                          QStringLiteral("/Applications/App%1.app").arg(i), std::nullopt}));
        appStore.state().setItems(all);
        appStore.state().setFilteredItems(all);
        view = std::make_unique<LauncherView>(appStore, DisplayTraits{DisplayTraits::Surface::fullscreen},
                                              [](const QString&) {});
        view->resize(screen);
        view->show();
        // The content fades in and the bitmaps warm: let both finish.
        pump(1000);
        LauncherDragController& drag = view->drag();
        const QRectF cell = drag.frame(all[0].id()).value_or(QRectF(100, 100, 100, 100));
        drag.startDrag(all[0], cell.center(), cell);
        move(QPointF(600, 70));
        // The preview's pick-up plays out.
        pump(800);
        flush();
    }
    // One frame sample of the drag at `point`: the preview moves.
    void move(QPointF point) {
        view->drag().handleMouseDragged(point);
        view->drag().flushPendingMouse();
    }
    // The window's pending repaint, done now.
    void flush() { QCoreApplication::sendPostedEvents(view.get(), QEvent::UpdateRequest); }
};

Overlay* instance = nullptr;

// Made once; its widgets go before the application object does.
Overlay& overlay() {
    if (!instance) {
        instance = new Overlay;
        qAddPostRoutine([] {
            delete instance;
            instance = nullptr;
        });
    }
    return *instance;
}

double previewMoveMilliseconds = 0;

// Moves along the top of the grid, through the search row and the first row of cells, where the
// hover step finds no target (its cost is bench_Drag's): the frame's work is the repaint.
void BM_PreviewMoveRepaint(benchmark::State& state) {
    Overlay& o = overlay();
    std::vector<double> samples;
    int i = 0;
    for (auto _ : state) {
        const QPointF point(600 + (i % 200) * 6, 70 + (i % 7) * 5);
        ++i;
        QElapsedTimer timer;
        timer.start();
        o.move(point);
        o.flush();
        const double ms = timer.nsecsElapsed() / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    previewMoveMilliseconds = p95(samples);
    state.counters["p95_ms"] = previewMoveMilliseconds;
    const QSize size = o.view->dragOverlay().preview().size();
    state.counters["preview_w"] = size.width();
    state.counters["preview_h"] = size.height();
}
BENCHMARK(BM_PreviewMoveRepaint)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

// The whole window repainted, as a frame would cost that did not limit itself to the preview.
void BM_FullWindowRepaint(benchmark::State& state) {
    Overlay& o = overlay();
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        o.view->update();
        o.flush();
        const double ms = timer.nsecsElapsed() / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    const double full = p95(samples);
    state.counters["p95_ms"] = full;
    if (previewMoveMilliseconds > 0)
        state.counters["ratio_to_preview_move"] = full / previewMoveMilliseconds;
}
BENCHMARK(BM_FullWindowRepaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
