// The library page with 16 collections of 20 apps at 2560 x 1440 (warm: icons already rasterised):
// the first paint of the page, one frame of a scroll and one frame of the open card's disclosure,
// each painted into a cleared image as the window's backing store would be (p95 in milliseconds), and a
// refresh of the page's model over 1,000 apps. Then the card of the apps in no collection opened
// with 100, 1,000 and 5,000 apps in it and no icon drawn yet: its first frame and its settled frame
// (the open grid's cells made), which should not grow with the number of apps.
#include "Support/BenchHub.h"

#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurface.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurfaceModel.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <chrono>

namespace {

AppInfo benchApp(const QString& id, int hue) {
    QImage icon(256, 256, QImage::Format_ARGB32_Premultiplied);
    icon.fill(QColor::fromHsv(hue % 360, 160, 220));
    AppInfo app;
    app.name = QStringLiteral("App ") + id;
    app.url = QStringLiteral("/Apps/%1.app").arg(id);
    app.icon = IconImage::fromImage(icon);
    return app;
}

// `collections` collections of `perCollection` apps each and `loose` apps in none, every app with a
// plain 256-pixel icon.
void fill(LauncherViewModel& appStore, int collections, int perCollection, int loose = 0) {
    QList<AppInfo> apps;
    QList<AppCollection> stored;
    for (int c = 0; c < collections; ++c) {
        AppCollection collection;
        collection.id = QStringLiteral("c%1").arg(c);
        collection.name = QStringLiteral("Collection %1").arg(c);
        for (int a = 0; a < perCollection; ++a) {
            const AppInfo app = benchApp(QStringLiteral("%1-%2").arg(c).arg(a), (c * 20 + a) * 7);
            apps << app;
            collection.members << app.url;
            collection.order << app.url;
        }
        stored << collection;
    }
    for (int a = 0; a < loose; ++a)
        apps << benchApp(QStringLiteral("loose-%1").arg(a), a * 11);
    appStore.state().setApps(apps);
    appStore.state().setLibraryCollections(stored);
}

double p95(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[size_t(double(samples.size() - 1) * 0.95)];
}

template <typename Work> double milliseconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Page {
    BenchHub launcher;
    LibraryPagedHost host{launcher.appStore, launcher.preferences, [](const AppInfo&) {}, [](bool) {}};
    QImage frame{2560, 1440, QImage::Format_ARGB32_Premultiplied};

    explicit Page(int loose = 0) {
        fill(launcher.appStore, 16, 20, loose);
        host.resize(2560, 1440);
        host.show();
        paint();
    }
    // The page's own painting, as the window's backing store has it done: over a cleared frame, and
    // without a background of the page's own (the launcher's backdrop lies under it).
    void clear() { frame.fill(Qt::transparent); }
    void render() { host.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren); }
    void paint() {
        clear();
        render();
    }
};

void BM_FirstPaint(benchmark::State& state) {
    Page page;
    std::vector<double> samples;
    for (auto _ : state) {
        page.clear();
        samples.push_back(milliseconds([&] {
            page.host.hide();
            page.host.show();
            page.render();
        }));
    }
    state.counters["p95_ms"] = p95(samples);
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScrollFrame(benchmark::State& state) {
    Page page;
    QScrollBar& bar = *page.host.scrollArea().verticalScrollBar();
    int step = 12;
    std::vector<double> samples;
    for (auto _ : state) {
        if (bar.value() + step > bar.maximum() || bar.value() + step < 0)
            step = -step;
        bar.setValue(bar.value() + step);
        page.clear();
        samples.push_back(milliseconds([&] { page.render(); }));
    }
    state.counters["p95_ms"] = p95(samples);
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The disclosure's frames: each iteration draws the page with the open card at another point of
// its motion, as the frame link's ticks would.
void BM_ExpandFrame(benchmark::State& state) {
    Page page;
    LibrarySurfaceModel& model = page.host.model();
    model.expand(model.sections()[5]);
    std::vector<double> samples;
    for (auto _ : state) {
        QCoreApplication::processEvents();
        page.clear();
        samples.push_back(milliseconds([&] { page.render(); }));
        if (!page.host.surface().isAnimating())
            model.toggle(model.sections()[5]);
    }
    state.counters["p95_ms"] = p95(samples);
}
BENCHMARK(BM_ExpandFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCardOfAppsInNoCollection(benchmark::State& state) {
    Page page(int(state.range(0)));
    LibrarySurfaceModel& model = page.host.model();
    LibrarySurface& surface = page.host.surface();
    std::vector<double> first;
    std::vector<double> settled;
    for (auto _ : state) {
        IconRasterizer::shared().clear();
        model.expand(model.sections().last());
        page.clear();
        first.push_back(milliseconds([&] { page.render(); }));
        while (surface.isAnimating())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        page.clear();
        settled.push_back(milliseconds([&] {
            QCoreApplication::processEvents();
            page.render();
        }));
        model.collapse();
        while (surface.isAnimating())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    state.counters["first_frame_p95_ms"] = p95(first);
    state.counters["settled_frame_p95_ms"] = p95(settled);
}
BENCHMARK(BM_OpenCardOfAppsInNoCollection)
    ->ArgName("apps")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

void BM_Refresh1000Apps(benchmark::State& state) {
    BenchHub launcher;
    fill(launcher.appStore, 50, 20);
    LibrarySurfaceModel model(launcher.appStore);
    for (auto _ : state)
        model.refresh();
}
BENCHMARK(BM_Refresh1000Apps)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
