// The Dock popup: from a request to its first painted frame with 16 collections of 20 apps (warm:
// icons already rasterised), and one frame of a page turn at 760 points wide (10 columns), each
// painted into an image as the window's backing store would be. Both report p95 in milliseconds.
#include "Features/Launcher/Presentation/Pop/DockContainerNotifications.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/MainClock.h"
#include "Host/NotificationCenter.h"
#include "Host/UserDefaults.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace {

// Every reading one second later, so no request falls within the popup's repeat interval.
class SteppingClock final : public MainClock {
public:
    TimePoint now() const override { return TimePoint(std::chrono::seconds(++m_seconds)); }
    // Drops the callback, so work scheduled through this clock never runs during the benchmark.
    void schedule(Duration, const QObject*, std::function<void()>) override {}

private:
    // Mutable because now() is const in the interface yet has to advance the time.
    mutable qint64 m_seconds = 0;
};

struct Content {
    QList<AppCollection> collections;
    // Runs parallel to `collections`: members[c] holds the apps of collections[c], so both lists
    // must grow together.
    QList<QList<AppInfo>> members;

    Content() {
        for (int c = 0; c < 16; ++c) {
            AppCollection collection;
            collection.id = QStringLiteral("c%1").arg(c);
            collection.name = QStringLiteral("Collection %1").arg(c);
            collections << collection;
            QList<AppInfo> apps;
            for (int a = 0; a < 20; ++a) {
                QImage icon(256, 256, QImage::Format_ARGB32_Premultiplied);
                // 7 shares no factor with 360, so the 320 icons all get different hues: collection
                // 3, app 5 gives 65 * 7 = 455, hue 95.
                icon.fill(QColor::fromHsv((c * 20 + a) * 7 % 360, 160, 220));
                AppInfo app;
                app.name = QStringLiteral("App %1-%2").arg(c).arg(a);
                app.url = QStringLiteral("/Apps/%1-%2.app").arg(c).arg(a);
                app.icon = IconImage::fromImage(icon);
                apps << app;
            }
            members << apps;
        }
    }
};

// The order of the members matters: the defaults file lies in `dir` and the store is built on
// `defaults`, so each is made after what it needs and destroyed before it.
struct Preferences {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    LauncherPreferences preferences{std::make_unique<LauncherPreferencesStore>(defaults)};
};

// Sorts its own copy and rounds the index down: 100 samples give 99 * 0.95 = 94.05, so index 94,
// the 95th smallest. The empty case returns 0 before size() - 1 could wrap around.
double p95(std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[size_t(double(samples.size() - 1) * 0.95)];
}

void paint(QWidget& widget, QImage& target) {
    // render() draws over what is there, so without the fill the previous frame would show through
    // translucent parts.
    target.fill(Qt::transparent);
    widget.render(&target);
}

void BM_RequestToFirstFrame(benchmark::State& state) {
    // Declared before the controller so that it outlives it; the previous clock is put back at the
    // end, before this one leaves the stack.
    SteppingClock clock;
    MainClock* previous = MainClock::install(&clock);
    Preferences prefs;
    const Content content;
    DockContainerPanelController controller;
    controller.openApplication = [](const QString&) { return true; };
    // 242 x 276 points at two pixels a point; the ratio set below lets the widget paint in points.
    QImage frame(242 * 2, 276 * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    const auto present = [&] {
        controller.show(content.collections, content.members, QStringLiteral("c3"), QPointF(400, 700),
                        prefs.preferences, {}, [](const QString&) {}, {});
        paint(*controller.panel(), frame);
        // Hides the panel so that the next round starts from a hidden popup again; this time is
        // part of the sample.
        controller.hideImmediately();
    };
    // One round outside the samples takes the first-time costs.
    present();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        present();
        samples.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["p95_ms"] = p95(samples);
    MainClock::install(previous);
}
BENCHMARK(BM_RequestToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageTurnFrame(benchmark::State& state) {
    Preferences prefs;
    prefs.preferences.setPopColumns(10);
    const Content content;
    DockContainerPanelController controller;
    controller.show(content.collections, content.members, QStringLiteral("c3"), QPointF(800, 900),
                    prefs.preferences, {}, [](const QString&) {}, {});
    DockContainerPager& pager = *controller.pager();
    QImage frame(pager.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto drag = [&](double dx) {
        center.post(DockContainerNotifications::horizontalScroll, nullptr,
                    {{QStringLiteral("dx"), dx}, {QStringLiteral("isPrecise"), true}});
    };
    // Warm: both neighbours' pages drawn once.
    drag(-200);
    // The two drags add up to +200, so the measured steps start 200 points to one side of the
    // resting page.
    paint(pager, frame);
    drag(400);
    paint(pager, frame);
    std::vector<double> samples;
    double step = -7;
    for (auto _ : state) {
        // Sent before the clock starts: the p95 covers the painting alone, while the benchmark's
        // own time includes the scroll.
        drag(step);
        const auto start = std::chrono::steady_clock::now();
        paint(pager, frame);
        samples.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        // Collection c3 has index 3, so its page rests at -3 page widths and the sum is the
        // distance from there. With a width of 700 and a strip that follows each step, the
        // distance runs from 200 down to -633, passes the limit of 630 and turns; the next step
        // gives -626, back inside, so the direction does not flip twice.
        if (std::abs(pager.stripOffset() + 3 * pager.pageWidth()) > 0.9 * pager.pageWidth())
            step = -step;
    }
    state.counters["p95_ms"] = p95(samples);
}
BENCHMARK(BM_PageTurnFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
