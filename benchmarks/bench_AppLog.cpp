// Log throughput: lines queued by the caller (the only synchronous work is the system-log entry),
// then the full path to disk with rotation checks, measured up to flush. Standard error goes to
// /dev/null so the terminal is not the bottleneck.
#include "Host/SystemLog.h"
#include "Platform/Logging/AppLog.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

void silenceOutput() {
    static const bool silenced = [] {
        SystemLog::setSinkForTesting([](int, const QByteArray&) {});
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
        return true;
    }();
    (void)silenced;
}

void BM_LogLinesToDisk(benchmark::State& state) {
    silenceOutput();
    const QString message =
        QStringLiteral("layout.save: items=120 folders=4 path=~/Applications/Example.app");
    for (auto _ : state) {
        for (int i = 0; i < state.range(0); ++i)
            AppLog::info(message);
        AppLog::flush();
        state.PauseTiming();
        QFile::remove(*AppLog::fileURL());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LogLinesToDisk)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LogCallerCost(benchmark::State& state) {
    silenceOutput();
    const QString message = QStringLiteral("search.filter: query=abc results=12");
    for (auto _ : state)
        AppLog::info(message);
    AppLog::flush();
    QFile::remove(*AppLog::fileURL());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogCallerCost);

} // namespace
