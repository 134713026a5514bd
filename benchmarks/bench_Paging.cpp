// Paging on screen: the launcher view at 2560 x 1440 in its own window on an X server of its own
// (Xvfb, raster painting), 80 apps on three pages of 7 x 5, their bitmaps warmed. Programmatic pointer
// swipes turn the pages back and forth (0 -> 1 -> 2 -> 1 -> 0 ...) on the real frame link for a fixed
// number of painted frames; each frame's paint plus flush (the window's handling of its update
// request) is timed. Reported: the median and 95th percentile per frame (goal: p95 < 8 ms), and the
// ratio of blitting a page's snapshot to painting the live page from its cells.
#include "Support/BenchHub.h"
#include "Support/BenchIcons.h"
#include "Support/XvfbApplication.h"

#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridPage.h"
#include "Features/Launcher/Presentation/Grid/LauncherPagedGrid.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>

std::unique_ptr<QCoreApplication> makeBenchmarkApplication(int& argc, char** argv) {
    return makeXvfbApplication(argc, argv, QSize(2560, 1440));
}

namespace {

constexpr int appCount = 80;
const QSize screen(2560, 1440);

// Times the window's handling of each update request: the widgets' paint and the flush to the
// server.
class FrameTimer : public QObject {
public:
    QList<double> milliseconds;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::UpdateRequest || m_inside)
            return false;
        m_inside = true;
        QElapsedTimer timer;
        timer.start();
        watched->event(event);
        milliseconds.append(timer.nsecsElapsed() / 1e6);
        m_inside = false;
        return true;
    }

private:
    bool m_inside = false;
};

struct PagingRig {
    BenchHub bench;
    std::unique_ptr<LauncherView> view;
    FrameTimer frames;

    PagingRig() {
        bench.preferences.setShowsAppGrid(true);
        bench.preferences.setShowsAppLibrary(false);
        bench.preferences.setGridColumns(7);
        bench.preferences.setGridRows(5);
        QList<AppInfo> apps;
        QList<LauncherItem> items;
        for (int i = 0; i < appCount; ++i) {
            apps.append({QStringLiteral("App %1").arg(i), benchIcon(i),
                         QStringLiteral("/Applications/App%1.app").arg(i), std::nullopt});
            items.append(LauncherItem::app(apps.last()));
        }
        LauncherState& state = bench.appStore.state();
        state.setApps(apps);
        state.setItems(items);
        state.setFilteredItems(items);
        view = std::make_unique<LauncherView>(
            bench.appStore, DisplayTraits{DisplayTraits::Surface::fullscreen}, [](const QString&) {});
        view->setWindowFlag(Qt::FramelessWindowHint);
        view->setGeometry(QRect(QPoint(0, 0), screen));
        view->show();
        spinUntil([this] { return view->windowHandle() && view->windowHandle()->isExposed(); });
        // The reveal fade and the grid's own warm-up of every item's bitmaps.
        spinUntil([this] { return this->state().contentRevealed() && view->pagedGrid().bitmapEpoch() > 0; });
        spin(600);
        // Qt sends the update request to the window or to its top-level widget: either is timed.
        view->windowHandle()->installEventFilter(&frames);
        view->installEventFilter(&frames);
    }
    LauncherState& state() { return bench.appStore.state(); }
    LauncherPagingController& paging() { return view->paging(); }

    template <typename Predicate> static void spinUntil(Predicate done, int limitMs = 10000) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < limitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    static void spin(int ms) {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Waits for the next painted frame.
    void nextFrame() {
        const qsizetype painted = frames.milliseconds.size();
        spinUntil([&] { return frames.milliseconds.size() > painted; }, 100);
    }
    // A pointer swipe of 30 % of the page towards `direction` (+1: the next page) over 12 frames, let
    // go at rest, then the settle to its end.
    void swipe(int direction) {
        const double width = view->width() * 0.3;
        paging().beginPointerPagingIfNeeded();
        for (int step = 1; step <= 12; ++step) {
            paging().updatePointerPaging(-direction * width * step / 12);
            nextFrame();
        }
        paging().finishPointerPaging(-direction * width, -direction * width);
        spinUntil([this] { return !paging().isPagingInteractionActive(); });
    }
};

PagingRig& rig() {
    static PagingRig* instance = new PagingRig;
    return *instance;
}

double percentile(QList<double> values, double fraction) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype index =
        std::min<qsizetype>(values.size() - 1, qsizetype(fraction * (values.size() - 1) + 0.5));
    return values[index];
}

// 600 painted frames of swipes back and forth; one iteration.
void BM_SwipeFramePaint(benchmark::State& state) {
    PagingRig& r = rig();
    for (auto _ : state) {
        r.frames.milliseconds.clear();
        int direction = 1;
        for (int swipes = 0; swipes < 200 && r.frames.milliseconds.size() < 600; ++swipes) {
            const int page = r.state().currentPage();
            if (page == 2)
                direction = -1;
            else if (page == 0)
                direction = 1;
            r.swipe(direction);
        }
        double total = 0;
        for (double ms : std::as_const(r.frames.milliseconds))
            total += ms;
        state.SetIterationTime(total / 1000);
    }
    state.counters["frames"] = double(r.frames.milliseconds.size());
    state.counters["median_ms"] = percentile(r.frames.milliseconds, 0.5);
    state.counters["p95_ms"] = percentile(r.frames.milliseconds, 0.95);
    state.counters["max_ms"] = percentile(r.frames.milliseconds, 1.0);
}
BENCHMARK(BM_SwipeFramePaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A page drawn from its snapshot against the live page painted from its cells, at the window's size.
void BM_SnapshotToLivePage(benchmark::State& state) {
    PagingRig& r = rig();
    LauncherPagedGrid& grid = r.view->pagedGrid();
    LauncherGridPage* live = grid.livePage();
    if (!live) {
        state.SkipWithError("no live page");
        return;
    }
    LauncherDragController drag(std::make_unique<AppStoreDragGrid>(r.bench.appStore));
    LauncherRenameController rename;
    const double scale = r.view->devicePixelRatioF();
    // The second page as the grid lays it out.
    const LauncherLayoutSpacing spacing = LauncherLayout::spacing(QSizeF(screen), true);
    const double gridHeight = screen.height() - spacing.gridTopInset() - spacing.bottomPadding;
    LauncherGridPage::Props props;
    props.items = grid.cachedPages().value(1);
    props.firstGlobalIndex = 35;
    props.columns = 7;
    props.cells = LauncherLayout::cells(QSizeF(screen.width(), gridHeight), 7, 5, true, spacing.scale);
    props.containerSize = QSizeF(screen.width(), gridHeight);
    props.bitmapEpoch = grid.bitmapEpoch();
    const QImage snapshot = LauncherGridPage::snapshot(props, drag, rename, scale);
    QImage target(screen, QImage::Format_ARGB32_Premultiplied);
    double blit = 0;
    double paint = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            QPainter painter(&target);
            painter.drawImage(QPointF(-117, 96), snapshot);
        }
        blit += timer.nsecsElapsed();
        timer.restart();
        live->render(&target, QPoint(-117, 96));
        paint += timer.nsecsElapsed();
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    state.counters["snapshot_us"] = blit / 1e3 / state.iterations();
    state.counters["live_us"] = paint / 1e3 / state.iterations();
    state.counters["ratio"] = blit / std::max(paint, 1.0);
}
BENCHMARK(BM_SnapshotToLivePage)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
