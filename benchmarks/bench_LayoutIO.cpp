// Layout export and import of a large grid through the hub, with the real layout store on a
// temporary SQLite file: 2,000 cells (100 folders of 5 apps, 1,400 free apps, 500 empty cells) in
// pages of 35. An import reads the text, applies it, installs it in the state and saves it; the
// imports alternate between two documents so that every save has rows to write.
#include "Features/Launcher/Application/Layout/LauncherLayoutIO.h"
#include "benchmarks/Support/BenchHub.h"
#include "benchmarks/Support/BenchLayout.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

struct Catalog : BenchLayout {
    Catalog()
        : BenchLayout(2000) {}
};

struct Hub : BenchHub {
    Catalog catalog;

    Hub() {
        appStore.state().setApps(catalog.freeApps);
        appStore.state().setFolders(catalog.folders);
        appStore.state().setItems(catalog.items);
        appStore.scan().saveOrder();
    }
};

void exportLayout(benchmark::State& state) {
    Hub fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.appStore.exportLayoutJSON());
    state.counters["bytes"] = double(fixture.appStore.exportLayoutJSON()->toUtf8().size());
}
BENCHMARK(exportLayout)->Unit(benchmark::kMillisecond);

void importLayout(benchmark::State& state) {
    Hub fixture;
    QList<LauncherItem> reversed = fixture.catalog.items;
    std::reverse(reversed.begin(), reversed.end());
    const QByteArray documents[] = {
        fixture.appStore.exportLayoutJSON()->toUtf8(),
        LauncherLayoutIO::exportJSON(reversed, fixture.appStore.itemsPerPage(), false)->toUtf8(),
    };
    int next = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.appStore.importLayout(documents[next]));
        state.PauseTiming();
        next = 1 - next;
        fixture.settle();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(fixture.appStore.state().items().size());
}
BENCHMARK(importLayout)->Unit(benchmark::kMillisecond);

// The conversion alone, without reading the text, installing or saving.
void applyDocument(benchmark::State& state) {
    const Catalog catalog;
    const LayoutDocument document = LayoutTransfer::document(catalog.items, 35, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutTransfer::apply(document, catalog.freeApps, catalog.folders));
}
BENCHMARK(applyDocument)->Unit(benchmark::kMillisecond);

} // namespace
