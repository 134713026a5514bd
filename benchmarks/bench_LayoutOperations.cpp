// The layout operations that run on the main thread in every edit, on a large grid: 10,000 cells
// (pages of 7 x 5) holding 5,000 apps among holes and folders. Times are per call, in microseconds.
#include "Features/Launcher/Application/Layout/ItemBuilder.h"
#include "Features/Launcher/Application/Layout/PageLayout.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int itemsPerPage = 35;
constexpr int cellCount = 10'000;
constexpr int appCount = 5'000;

AppInfo app(int index) {
    return AppInfo{QStringLiteral("App %1").arg(index), IconImage(),
                   QStringLiteral("/Applications/App%1.app").arg(index), std::nullopt};
}

QList<AppInfo> installedApps() {
    QList<AppInfo> apps;
    for (int i = 0; i < appCount; ++i)
        apps.append(app(i));
    return apps;
}

// Every other cell an app, every hundredth a folder, the rest holes; most pages are full enough
// that a cascade runs over many of them.
QList<LauncherItem> largeGrid(const QList<AppInfo>& apps) {
    QList<LauncherItem> items;
    items.reserve(cellCount);
    int nextApp = 0;
    for (int i = 0; i < cellCount; ++i) {
        if (i % 100 == 99)
            items.append(LauncherItem::folder(
                FolderInfo{QStringLiteral("F%1").arg(i), QStringLiteral("Folder"), {}, {}}));
        else if (i % 2 == 0 && nextApp < apps.size())
            items.append(LauncherItem::app(apps.at(nextApp++)));
        else
            items.append(LauncherItem::empty(QStringLiteral("empty-%1").arg(i)));
    }
    return items;
}

QList<LauncherItem> fullGrid() {
    QList<LauncherItem> items;
    items.reserve(cellCount);
    for (int i = 0; i < cellCount; ++i)
        items.append(LauncherItem::app(app(i)));
    return items;
}

void BM_CascadeInsertIntoAFullGrid(benchmark::State& state) {
    const PageLayout layout(itemsPerPage);
    const QList<LauncherItem> items = fullGrid();
    const LauncherItem inserted = LauncherItem::app(app(cellCount));
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.cascadeInsert(items, inserted, 0));
}
BENCHMARK(BM_CascadeInsertIntoAFullGrid)->Unit(benchmark::kMicrosecond);

void BM_CascadeInsertIntoAGridWithHoles(benchmark::State& state) {
    const PageLayout layout(itemsPerPage);
    const QList<LauncherItem> items = layout.compact(largeGrid(installedApps()));
    const LauncherItem inserted = LauncherItem::app(app(appCount));
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.cascadeInsert(items, inserted, 17));
}
BENCHMARK(BM_CascadeInsertIntoAGridWithHoles)->Unit(benchmark::kMicrosecond);

void BM_Compact(benchmark::State& state) {
    const PageLayout layout(itemsPerPage);
    const QList<LauncherItem> items = largeGrid(installedApps());
    for (auto _ : state)
        benchmark::DoNotOptimize(layout.compact(items));
}
BENCHMARK(BM_Compact)->Unit(benchmark::kMicrosecond);

// A scan result: ten apps gone, ten new ones.
void BM_RebuildItems(benchmark::State& state) {
    QList<AppInfo> apps = installedApps();
    const QList<LauncherItem> items = largeGrid(apps);
    apps.remove(100, 10);
    for (int i = 0; i < 10; ++i)
        apps.append(app(appCount + i));
    QList<FolderInfo> folders;
    for (const LauncherItem& item : items)
        if (const FolderInfo* folder = item.folderInfo())
            folders.append(*folder);
    const ItemBuilder builder(itemsPerPage);
    for (auto _ : state)
        benchmark::DoNotOptimize(builder.rebuildItems(items, apps, folders, {}, 3));
}
BENCHMARK(BM_RebuildItems)->Unit(benchmark::kMicrosecond);

} // namespace
