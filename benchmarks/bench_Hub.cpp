// The launcher hub over a catalog of 1,000 apps on 30 pages of 35 cells, with the real layout store
// on a temporary SQLite file: one incremental batch with one insert (main-thread time; the
// "save_ms" counter is the part spent saving), the reconcile of a full order-preserving rescan, and
// the immediate refresh of a search result with an index build queued before it (the main thread
// waits for both).
#include "benchmarks/Support/BenchHub.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int appCount = 1000;
constexpr int pageCount = 30;
constexpr int itemsPerPage = 35; // the default 7 x 5 grid

AppInfo app(int i) {
    return AppInfo{QStringLiteral("App %1").arg(i, 4, 10, QLatin1Char('0')),
                   {},
                   QStringLiteral("/Applications/App %1.app").arg(i),
                   std::nullopt};
}

struct Hub : BenchHub {
    QList<AppInfo> catalog;

    Hub() {
        for (int i = 0; i < appCount; ++i)
            catalog.append(app(i));
        appStore.configure();
        appStore.scan().scanController().onScanned(catalog);
        // Spread the apps over 30 pages: every 21st cell is a hole.
        QList<LauncherItem> items;
        for (int cell = 0, next = 0; cell < pageCount * itemsPerPage; ++cell)
            items.append(cell % 21 == 20 || next >= appCount ? LauncherItem::emptyWithNewToken()
                                                             : LauncherItem::app(catalog.at(next++)));
        appStore.state().setItems(items);
        appStore.layoutEditor().compact();
        appStore.scan().saveOrder();
        settle();
    }
};

void incrementalBatchWithOneInsert(benchmark::State& state) {
    Hub fixture;
    state.counters["pages"] = double(fixture.appStore.state().items().size() / itemsPerPage);
    int next = appCount;
    qint64 saving = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fixture.timed.saveNanoseconds = 0;
        const AppInfo inserted = app(next++);
        state.ResumeTiming();
        fixture.appStore.scan().scanController().onChanges({AppChange::insert(inserted)});
        state.PauseTiming();
        saving += fixture.timed.saveNanoseconds;
        fixture.appStore.scan().scanController().onChanges({AppChange::remove(inserted.url)});
        fixture.settle();
        state.ResumeTiming();
    }
    state.counters["save_ms"] = benchmark::Counter(double(saving) / 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(incrementalBatchWithOneInsert)->Unit(benchmark::kMillisecond);

void fullRescanReconcile(benchmark::State& state) {
    Hub fixture;
    for (auto _ : state) {
        fixture.appStore.scan().scanController().onScanned(fixture.catalog);
        state.PauseTiming();
        fixture.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(fullRescanReconcile)->Unit(benchmark::kMillisecond);

void immediateRefreshWithAQueuedIndexBuild(benchmark::State& state) {
    Hub fixture;
    fixture.appStore.state().setSearchText(QStringLiteral("app"));
    for (auto _ : state) {
        fixture.appStore.search().buildIndex();
        fixture.appStore.refreshFilteredItemsForImmediateUIConsistency();
        state.PauseTiming();
        fixture.settle();
        state.ResumeTiming();
    }
    state.counters["results"] = double(fixture.appStore.state().filteredItems().size());
}
BENCHMARK(immediateRefreshWithAQueuedIndexBuild)->Unit(benchmark::kMillisecond);

} // namespace
