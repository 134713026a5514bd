// The launcher grid at 2560 x 1440 (scale 1.5 of the full-screen design) over 1,000 apps on pages of
// 35 cells, with the icon and label caches warmed: the first paint of the whole launcher view once
// shown, building one page snapshot, one frame of a swipe (blitting a snapshot page) against painting
// the live page's cells, the main thread's share of warming 35 cells at 90 points and scale 2, and
// one live reorder step of a drag (the drag engine moves the app, the paged grid brings its pages up
// to date).
#include "benchmarks/Support/BenchHub.h"
#include "benchmarks/Support/BenchIcons.h"

#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridPage.h"
#include "Features/Launcher/Presentation/Grid/LauncherPagedGrid.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Launcher/Public/LauncherWindowNotifications.h"
#include "Host/NotificationCenter.h"
#include "Window/LauncherWindowController.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int appCount = 1000;
const QSizeF screen(2560, 1440);

QList<LauncherItem> items() {
    QList<LauncherItem> result;
    for (int i = 0; i < appCount; ++i)
        result.append(LauncherItem::app({QStringLiteral("App %1").arg(i), benchIcon(i),
                                         QStringLiteral("/Applications/App%1.app").arg(i), std::nullopt}));
    return result;
}

struct Grid : BenchHub {
    LauncherLayoutSpacing spacing = LauncherLayout::spacing(screen, true);
    LauncherLayoutCells cells;
    QList<LauncherItem> all = items();

    Grid() {
        // The grid alone: by default the launcher shows the library instead.
        preferences.setShowsAppGrid(true);
        preferences.setShowsAppLibrary(false);
        preferences.setGridColumns(7);
        preferences.setGridRows(5);
        const double gridHeight = screen.height() - spacing.gridTopInset() - spacing.bottomPadding;
        cells = LauncherLayout::cells(QSizeF(screen.width(), gridHeight), 7, 5, true, spacing.scale);
        // With apps known the views start no first scan, which would land in the measured turns.
        QList<AppInfo> apps;
        for (const LauncherItem& item : all)
            apps.append(*item.appInfo());
        appStore.state().setApps(apps);
        appStore.state().setItems(all);
        appStore.state().setFilteredItems(all);
        bool warmed = false;
        GridBitmapWarmup::warm(GridBitmapWarmup::makeBatch(all.mid(0, 140), cells, 1),
                               [&](bool) { warmed = true; });
        while (!warmed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    LauncherGridPage::Props page(int index) const {
        LauncherGridPage::Props props;
        props.items = all.mid(index * 35, 35);
        props.firstGlobalIndex = index * 35;
        props.columns = 7;
        props.cells = cells;
        props.containerSize =
            QSizeF(screen.width(), screen.height() - spacing.gridTopInset() - spacing.bottomPadding);
        return props;
    }
};

Grid& grid() {
    static Grid instance;
    return instance;
}

// The launcher view lives as long as its window: a show after a hide paints it with its caches warm.
// Each iteration hides the view as the window does, then times the show and its first frame.
void BM_FirstPaintAfterShow(benchmark::State& state) {
    Grid& g = grid();
    LauncherView view(g.appStore, DisplayTraits{DisplayTraits::Surface::fullscreen}, [](const QString&) {});
    view.resize(screen.toSize());
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.show();
    QImage target(screen.toSize(), QImage::Format_ARGB32_Premultiplied);
    view.render(&target);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    for (auto _ : state) {
        view.hide();
        center.post(LauncherWindowNotifications::hidden);
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        view.show();
        center.post(LauncherWindowNotifications::shown);
        view.render(&target);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_FirstPaintAfterShow)->UseManualTime()->Unit(benchmark::kMillisecond);

// The first frame of a view just made (the first show after launch, or after the display mode
// changed): its own caches are cold.
void BM_FirstPaintOfANewView(benchmark::State& state) {
    Grid& g = grid();
    for (auto _ : state) {
        LauncherView view(g.appStore, DisplayTraits{DisplayTraits::Surface::fullscreen},
                          [](const QString&) {});
        view.resize(screen.toSize());
        view.setAttribute(Qt::WA_DontShowOnScreen);
        QImage target(screen.toSize(), QImage::Format_ARGB32_Premultiplied);
        QElapsedTimer timer;
        timer.start();
        view.show();
        view.render(&target);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
}
BENCHMARK(BM_FirstPaintOfANewView)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SnapshotBuild(benchmark::State& state) {
    Grid& g = grid();
    LauncherDragController drag(std::make_unique<AppStoreDragGrid>(g.appStore));
    LauncherRenameController rename;
    const LauncherGridPage::Props props = g.page(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(LauncherGridPage::snapshot(props, drag, rename, 1));
}
BENCHMARK(BM_SnapshotBuild)->Unit(benchmark::kMillisecond);

// One swipe frame's work for a page that is not live: one blit of its snapshot.
void BM_SnapshotBlit(benchmark::State& state) {
    Grid& g = grid();
    LauncherDragController drag(std::make_unique<AppStoreDragGrid>(g.appStore));
    LauncherRenameController rename;
    const QImage snapshot = LauncherGridPage::snapshot(g.page(1), drag, rename, 1);
    QImage target(screen.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QPointF(-117, 96), snapshot);
    }
}
BENCHMARK(BM_SnapshotBlit)->Unit(benchmark::kMicrosecond);

// The same page painted from its live cell widgets.
void BM_LivePagePaint(benchmark::State& state) {
    Grid& g = grid();
    LauncherDragController drag(std::make_unique<AppStoreDragGrid>(g.appStore));
    LauncherRenameController rename;
    LauncherGridPage page(drag, rename);
    const LauncherGridPage::Props props = g.page(1);
    page.resize(props.containerSize.toSize());
    page.setProps(props, LauncherGridPageInteraction{});
    QImage target(screen.toSize(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        page.render(&target, QPoint(-117, 96));
}
BENCHMARK(BM_LivePagePaint)->Unit(benchmark::kMicrosecond);

// The main thread's part of warming 35 cells at 90 points, scale 2: the batch, the cache lookups and
// the hand-over in one slice, then each turn of the main queue until the warm-up's completion (the
// hand-over from icons to labels and the completion run there). The iteration time is the longest
// slice. Over all iterations: "p99_ms" and "longest_ms" (on a shared machine the longest is mostly
// the thread waiting for a core), and "first_longest_ms", the longest opening slice (batch and
// lookups), the one slice that does the warm-up's own main-thread work.
void BM_WarmupMainThreadSlice(benchmark::State& state) {
    Grid& g = grid();
    LauncherLayoutCells cells = g.cells;
    cells.iconSize = 90;
    int round = 0;
    double firstLongest = 0;
    QList<double> slices;
    for (auto _ : state) {
        const QList<LauncherItem> cellsToWarm = g.all.mid(140 + (round++ % 20) * 35, 35);
        bool done = false;
        QElapsedTimer timer;
        timer.start();
        GridBitmapWarmup::warm(GridBitmapWarmup::makeBatch(cellsToWarm, cells, 2),
                               [&done](bool) { done = true; });
        const double first = timer.nsecsElapsed() / 1e9;
        firstLongest = std::max(firstLongest, first);
        double slice = first;
        while (!done) {
            timer.restart();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            slice = std::max(slice, timer.nsecsElapsed() / 1e9);
            if (!done)
                QThread::usleep(200);
        }
        slices.append(slice);
        state.SetIterationTime(slice);
    }
    std::sort(slices.begin(), slices.end());
    if (!slices.isEmpty()) {
        state.counters["p99_ms"] = slices[qsizetype(double(slices.size() - 1) * 0.99)] * 1000;
        state.counters["longest_ms"] = slices.back() * 1000;
    }
    state.counters["first_longest_ms"] = firstLongest * 1000;
}
BENCHMARK(BM_WarmupMainThreadSlice)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A drag on page 2 of the paged grid over the 1,000 apps (29 pages), each step moving the dragged app
// before a neighbour on the same row and back: the drag engine writes the items, and the grid brings
// its page cache, its live page and its snapshots up to date. "p95_us" is the step's 95th percentile.
void BM_LiveReorderStep(benchmark::State& state) {
    Grid& g = grid();
    g.appStore.state().setItems(g.all);
    g.appStore.state().setFilteredItems(g.all);
    g.appStore.state().setCurrentPage(2);
    LauncherDragController drag(std::make_unique<AppStoreDragGrid>(g.appStore));
    LauncherRenameController rename;
    LauncherGridMetrics metrics;
    LauncherPagedGrid paged(g.appStore, drag, rename, metrics);
    paged.resize(screen.toSize());
    paged.setAttribute(Qt::WA_DontShowOnScreen);
    paged.show();
    const double gridHeight = screen.height() - g.spacing.gridTopInset() - g.spacing.bottomPadding;
    paged.setGridLayout({screen, g.spacing, g.cells, g.spacing.gridTopInset(), g.spacing.bottomPadding,
                         LauncherLayout::centeringOffset(gridHeight, 5, g.cells), 7, 35});
    QCoreApplication::processEvents();
    const auto frameOf = [&](int index) { return drag.frame(g.all[index].id()).value_or(QRectF()); };
    const QRectF dragged = frameOf(72);
    drag.startDrag(g.all[72], dragged.center(), dragged);
    // Just inside the left edge of a cell, outside its combine zone: the app moves before it.
    const auto before = [&](int index) {
        const QRectF frame = frameOf(index);
        return QPointF(frame.left() + 4, frame.center().y());
    };
    const QPointF there = before(75);
    const QPointF back = before(71);
    std::vector<double> samples;
    int round = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        drag.handleMouseDragged(round++ % 2 ? back : there);
        drag.flushPendingMouse();
        samples.push_back(timer.nsecsElapsed() / 1e3);
        state.SetIterationTime(samples.back() / 1e6);
    }
    drag.cancelDrag();
    g.appStore.state().setCurrentPage(0);
    std::sort(samples.begin(), samples.end());
    if (!samples.empty())
        state.counters["p95_us"] = samples[size_t(double(samples.size() - 1) * 0.95)];
}
BENCHMARK(BM_LiveReorderStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
