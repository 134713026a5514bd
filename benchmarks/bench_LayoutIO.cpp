// Layout export and import of a large grid: 2,000 cells, 100 folders of 5 apps, 1,400 free apps and
// 500 empty cells, all on the main thread as the settings screen runs them.
#include "Features/Launcher/Presentation/Controllers/LauncherLayoutIO.h"

#include <benchmark/benchmark.h>

namespace {

struct Catalog {
    QList<AppInfo> freeApps;
    QList<FolderInfo> folders;
    QList<LauncherItem> items;
};

AppInfo makeApp(int i) {
    return AppInfo{.name = QStringLiteral("App %1").arg(i),
                   .icon = {},
                   .url = QStringLiteral("/Applications/App %1.app").arg(i),
                   .bundleIdentifier = QStringLiteral("org.example.app%1").arg(i)};
}

Catalog makeCatalog() {
    Catalog catalog;
    int next = 0;
    for (int f = 0; f < 100; ++f) {
        FolderInfo folder{.id = QStringLiteral("F%1").arg(f),
                          .name = QStringLiteral("Folder %1").arg(f),
                          .apps = {},
                          .createdAt = QDateTime::currentDateTimeUtc()};
        for (int m = 0; m < 5; ++m)
            folder.apps.append(makeApp(next++));
        catalog.folders.append(folder);
    }
    for (int cell = 0; cell < 2000; ++cell) {
        if (cell % 20 == 0) {
            catalog.items.append(LauncherItem::folder(catalog.folders[cell / 20]));
        } else if (cell % 4 == 3) {
            catalog.items.append(LauncherItem::empty(QStringLiteral("empty-%1").arg(cell)));
        } else {
            const AppInfo app = makeApp(next++);
            catalog.freeApps.append(app);
            catalog.items.append(LauncherItem::app(app));
        }
    }
    return catalog;
}

void BM_ExportJSON(benchmark::State& state) {
    const Catalog catalog = makeCatalog();
    for (auto _ : state)
        benchmark::DoNotOptimize(LauncherLayoutIO::exportJSON(catalog.items, 35, true));
}
BENCHMARK(BM_ExportJSON)->Unit(benchmark::kMillisecond);

void BM_ImportJSON(benchmark::State& state) {
    const Catalog catalog = makeCatalog();
    const QByteArray text = LauncherLayoutIO::exportJSON(catalog.items, 35, true)->toUtf8();
    for (auto _ : state)
        benchmark::DoNotOptimize(LauncherLayoutIO::importJSON(text, catalog.freeApps, catalog.folders));
}
BENCHMARK(BM_ImportJSON)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
