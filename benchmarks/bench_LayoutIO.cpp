// Layout export and import of a large grid through the hub, with the real layout store on a
// temporary SQLite file: 2,000 cells (100 folders of 5 apps, 1,400 free apps, 500 empty cells) in
// pages of 35. An import reads the text, applies it, installs it in the state and saves it; the
// imports alternate between two documents so that every save has rows to write.
#include "Features/Launcher/Application/Layout/LauncherLayoutIO.h"
#include "benchmarks/Support/BenchHub.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

AppInfo makeApp(int i) {
    return AppInfo{QStringLiteral("App %1").arg(i),
                   {},
                   QStringLiteral("/Applications/App %1.app").arg(i),
                   QStringLiteral("org.example.app%1").arg(i)};
}

struct Catalog {
    QList<AppInfo> freeApps;
    QList<FolderInfo> folders;
    QList<LauncherItem> items;

    Catalog() {
        int next = 0;
        for (int f = 0; f < 100; ++f) {
            FolderInfo folder{QStringLiteral("F%1").arg(f),
                              QStringLiteral("Folder %1").arg(f),
                              {},
                              QDateTime::currentDateTimeUtc()};
            for (int m = 0; m < 5; ++m)
                folder.apps.append(makeApp(next++));
            folders.append(folder);
        }
        for (int cell = 0; cell < 2000; ++cell) {
            if (cell % 20 == 0) {
                items.append(LauncherItem::folder(folders[cell / 20]));
            } else if (cell % 4 == 3) {
                items.append(LauncherItem::emptyWithNewToken());
            } else {
                freeApps.append(makeApp(next++));
                items.append(LauncherItem::app(freeApps.last()));
            }
        }
    }
};

struct Hub : BenchHub {
    Catalog catalog;

    Hub() {
        hub.state().setApps(catalog.freeApps);
        hub.state().setFolders(catalog.folders);
        hub.state().setItems(catalog.items);
        hub.scan().saveOrder();
    }
};

void exportLayout(benchmark::State& state) {
    Hub fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.hub.exportLayoutJSON());
    state.counters["bytes"] = double(fixture.hub.exportLayoutJSON()->toUtf8().size());
}
BENCHMARK(exportLayout)->Unit(benchmark::kMillisecond);

void importLayout(benchmark::State& state) {
    Hub fixture;
    QList<LauncherItem> reversed = fixture.catalog.items;
    std::reverse(reversed.begin(), reversed.end());
    const QByteArray documents[] = {
        fixture.hub.exportLayoutJSON()->toUtf8(),
        LauncherLayoutIO::exportJSON(reversed, fixture.hub.itemsPerPage(), false)->toUtf8(),
    };
    int next = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.hub.importLayout(documents[next]));
        state.PauseTiming();
        next = 1 - next;
        fixture.settle();
        state.ResumeTiming();
    }
    state.counters["cells"] = double(fixture.hub.state().items().size());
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
