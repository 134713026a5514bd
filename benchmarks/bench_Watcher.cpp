// The file watcher: setting up the watches over 100, 1,000 and 5,000 bundles, which must not hold the
// main thread ("main_thread_ms", the time start() takes there; "ready_ms", until the watch set is
// complete off it), and a burst of 10,000 file events across 500 bundles, which must give one
// delivery within 0.3 s of the last event ("latency_ms").
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFilesPerBundle = 10;

// Bundles with the usual folders (MacOS, Resources and three lproj folders) and a few files each.
QStringList makeBundles(const QString& root, int count) {
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString contents = root + QStringLiteral("/App%1.app/Contents").arg(i);
        QDir().mkpath(contents + QStringLiteral("/MacOS"));
        for (const char* lang : {"de", "en", "fr"})
            QDir().mkpath(contents + QStringLiteral("/Resources/") + QLatin1String(lang) +
                          QStringLiteral(".lproj"));
        for (int f = 0; f < kFilesPerBundle; ++f) {
            const QString path = contents + QStringLiteral("/Resources/file%1").arg(f);
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write("x");
            files.append(path);
        }
    }
    return files;
}

class CountingDelegate : public AppFileWatcherDelegate {
public:
    int deliveries = 0;
    QElapsedTimer clock;
    qint64 deliveredAt = 0;

    void fileWatcherDidDetectChangedAppPaths(const QSet<QString>&) override { delivered(); }
    void fileWatcherDidRequestFullRescan() override { delivered(); }

private:
    void delivered() {
        ++deliveries;
        deliveredAt = clock.nsecsElapsed();
    }
};

void BM_WatcherSetUp(benchmark::State& state) {
    QTemporaryDir root;
    makeBundles(root.path(), int(state.range(0)));
    double mainThread = 0;
    double ready = 0;
    for (auto _ : state) {
        AppFileWatcher watcher;
        QElapsedTimer clock;
        clock.start();
        watcher.start({root.path()});
        const qint64 started = clock.nsecsElapsed();
        while (!watcher.isWatchSetReady() && clock.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const qint64 done = clock.nsecsElapsed();
        state.SetIterationTime(double(started) / 1e9);
        mainThread += double(started) / 1e6;
        ready += double(done) / 1e6;
        watcher.stop();
    }
    state.counters["main_thread_ms"] = benchmark::Counter(mainThread, benchmark::Counter::kAvgIterations);
    state.counters["ready_ms"] = benchmark::Counter(ready, benchmark::Counter::kAvgIterations);
}

void BM_WatcherBurst(benchmark::State& state) {
    QTemporaryDir root;
    const QStringList files = makeBundles(root.path(), 500);
    for (auto _ : state) {
        CountingDelegate delegate;
        AppFileWatcher watcher;
        watcher.setDelegate(&delegate);
        watcher.start({root.path()});
        delegate.clock.start();
        // Two events per file (modified, closed after writing): 10,000 in all.
        for (const QString& path : files) {
            const int fd = open(QFile::encodeName(path).constData(), O_WRONLY);
            if (fd >= 0) {
                [[maybe_unused]] const auto written = write(fd, "y", 1);
                close(fd);
            }
        }
        const qint64 lastEventAt = delegate.clock.nsecsElapsed();
        while (delegate.deliveries == 0 && delegate.clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Anything still armed would show up within another quiet period.
        const qint64 settleUntil = delegate.clock.elapsed() + 500;
        while (delegate.clock.elapsed() < settleUntil)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double latency = double(delegate.deliveredAt - lastEventAt) / 1e9;
        state.SetIterationTime(latency);
        state.counters["latency_ms"] = latency * 1e3;
        state.counters["deliveries"] = delegate.deliveries;
        if (delegate.deliveries != 1)
            state.SkipWithError("the burst did not give exactly one delivery");
    }
}

} // namespace

BENCHMARK(BM_WatcherSetUp)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WatcherBurst)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
