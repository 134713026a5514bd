// The launcher window on its own X server (Xvfb with openbox, raster painting): how long a hidden
// window takes to be mapped after a show request, how many display frames a 0.32 s fade delivers
// against the 60 Hz it should, and how long the window takes to be unmapped once a hide fade ends.
// The goals are one frame (16.7 ms) for both mappings and at least 90 % of the frames.
#include "Support/BenchHub.h"
#include "Support/XvfbApplication.h"

#include "Features/Settings/Data/NoBackgroundImageLibrary.h"
#include "Host/NotificationCenter.h"
#include "Host/PresentationOptionsHost.h"
#include "Host/ScreenHost.h"
#include "Host/X11WindowHost.h"
#include "Platform/Display/SharedFrameLink.h"
#include "Platform/Media/SystemWallpaperProvider.h"
#include "Window/LauncherPanel.h"
#include "Window/LauncherWindowController.h"
#include "Window/SystemChromeController.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <benchmark/benchmark.h>

std::unique_ptr<QCoreApplication> makeBenchmarkApplication(int& argc, char** argv) {
    return makeXvfbApplication(argc, argv, QSize(1920, 1080));
}

namespace {

// Members are built in declaration order and later ones take references to earlier ones
// (`presentation` to `windows`, `chrome` to `presentation`, `controller` to nearly all), so the
// order must stay and `controller` must come last.
struct WindowBench {
    BenchHub bench;
    X11WindowHost windows;
    ScreenHost screens;
    PresentationOptionsHost presentation{windows};
    SystemChromeController chrome{presentation};
    NoBackgroundImageLibrary backgrounds;
    UnavailableSystemWallpaperProvider wallpaper;
    LauncherWindowController controller{{bench.appStore, nullptr, backgrounds, wallpaper, chrome, screens,
                                         windows, presentation, nullptr, bench.defaults}};

    WindowBench() {
        // The callback captures `this`, so the rig must stay at one address for as long as
        // `chrome` may call it.
        chrome.isMainWindowVisible = [this] { return controller.isWindowVisible(); };
        controller.start();
    }
    // A widget has no window handle until its native window is created, so the benchmarks call
    // this only after `requestShowWindow()`.
    QWindow& native() { return *controller.window()->windowHandle(); }

    // Spins the event loop until `done`, returning the milliseconds it took.
    template <typename Predicate> static double spinUntil(Predicate done) {
        QElapsedTimer timer;
        timer.start();
        // Polls rather than sleeps, so the result is not rounded up to a wake-up interval. A
        // condition that never holds ends the loop after 5 s with no error, and a result near 5000
        // means a timeout.
        while (!done() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return timer.nsecsElapsed() / 1e6;
    }
    void waitIdle() {
        spinUntil([this] { return !controller.isWindowTransitioning(); });
    }
};

WindowBench& windowBench() {
    // Built on first use, when the application exists, and never deleted, so no window is torn
    // down during static destruction. The benchmarks share it, so each one has to leave the window
    // hidden for the next.
    static WindowBench* bench = new WindowBench;
    return *bench;
}

void BM_ShowRequestToMapped(benchmark::State& state) {
    WindowBench& rig = windowBench();
    for (auto _ : state) {
        rig.controller.requestShowWindow();
        const double ms = WindowBench::spinUntil([&rig] { return rig.native().isExposed(); });
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        // The show's transition has to finish before the hide, and the hide has to reach the
        // window before the next iteration. A window still exposed would satisfy the measured wait
        // at once and give a time near zero.
        rig.waitIdle();
        rig.controller.hideImmediatelyForPanel();
        WindowBench::spinUntil([&rig] { return !rig.native().isExposed(); });
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ShowRequestToMapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_FadeFrames(benchmark::State& state) {
    WindowBench& rig = windowBench();
    double delivered = 0;
    double expected = 0;
    for (auto _ : state) {
        int frames = 0;
        // Subscribed before the show request so that the fade's first frames count. The callback
        // refers to the local `frames`, so it is unsubscribed within the same iteration.
        const QUuid counter = SharedFrameLink::shared().subscribe([&frames](double) { ++frames; });
        QElapsedTimer timer;
        timer.start();
        rig.controller.requestShowWindow();
        rig.waitIdle();
        const double seconds = timer.nsecsElapsed() / 1e9;
        SharedFrameLink::shared().unsubscribe(counter);
        delivered += frames;
        // A full fade expects 0.32 * 60 = 19.2 frames. A transition that takes 0.5 s still expects
        // 19.2, while one of 0.2 s expects 12.
        expected += std::min(seconds, 0.32) * 60;
        state.PauseTiming();
        rig.controller.hideImmediatelyForPanel();
        WindowBench::spinUntil([&rig] { return !rig.native().isExposed(); });
        state.ResumeTiming();
    }
    state.counters["frames_per_fade"] = delivered / state.iterations();
    // A ratio of sums over all fades: ten fades of 18 frames give 180 / 192, about 0.94.
    state.counters["delivered_ratio"] = delivered / expected;
}
BENCHMARK(BM_FadeFrames)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FadeEndToUnmapped(benchmark::State& state) {
    WindowBench& rig = windowBench();
    for (auto _ : state) {
        state.PauseTiming();
        rig.controller.requestShowWindow();
        rig.waitIdle();
        // The hide must start from a mapped window, or the unmapped condition below would already
        // hold when the clock starts.
        WindowBench::spinUntil([&rig] { return rig.native().isExposed(); });
        QElapsedTimer sinceFadeEnd;
        const auto token = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("LauncherWindowHidden"), nullptr,
            [&sinceFadeEnd](const Notification&) { sinceFadeEnd.start(); });
        state.ResumeTiming();
        rig.controller.requestHideWindow();
        // `sinceFadeEnd` stays invalid until the notification starts it, so the wait needs both
        // the fade's end and the unmapping.
        WindowBench::spinUntil([&] { return sinceFadeEnd.isValid() && !rig.native().isExposed(); });
        state.SetIterationTime(sinceFadeEnd.nsecsElapsed() / 1e9);
        NotificationCenter::defaultCenter().removeObserver(token);
    }
}
BENCHMARK(BM_FadeEndToUnmapped)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
