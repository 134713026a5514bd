// Layout store on a real SQLite file: a cold save of 350 cells, a save after one app moved into a hole
// (the "statements" counter is the row statements written per save), a save of an unchanged grid (no
// statement, no write), and a load of 2,000 rows with 100 folders.
#include "Features/Launcher/Data/ModelContainer.h"
#include "Features/Launcher/Data/SwiftDataLayoutStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int itemsPerPage = 35;

AppInfo app(int i) {
    AppInfo info;
    info.name = QStringLiteral("App %1").arg(i);
    info.url = QStringLiteral("/Applications/App %1.app").arg(i);
    return info;
}

// `cells` cells: every tenth a folder of five apps, every seventh a hole, the rest apps.
struct Grid {
    QList<LauncherItem> items;
    QList<FolderInfo> folders;
    QList<AppInfo> apps;

    explicit Grid(int cells, int folderCount) {
        int nextApp = 0;
        for (int i = 0; i < cells; ++i) {
            if (i % 10 == 0 && folders.size() < folderCount) {
                FolderInfo folder;
                folder.id = QStringLiteral("folder-%1").arg(i);
                folder.name = QStringLiteral("Folder %1").arg(i);
                for (int m = 0; m < 5; ++m)
                    folder.apps.append(app(nextApp++));
                apps.append(folder.apps);
                folders.append(folder);
                items.append(LauncherItem::folder(folder));
            } else if (i % 7 == 0) {
                items.append(LauncherItem::empty(QStringLiteral("empty-%1").arg(i)));
            } else {
                apps.append(app(nextApp++));
                items.append(LauncherItem::app(apps.last()));
            }
        }
    }
};

struct OpenStore {
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container =
        ModelContainer::open(dir.filePath(QStringLiteral("Data.store")));
    SwiftDataLayoutStore store{container->mainContext()};
};

void saveCold(benchmark::State& state) {
    const Grid grid(350, 35);
    for (auto _ : state) {
        state.PauseTiming();
        auto open = std::make_unique<OpenStore>();
        state.ResumeTiming();
        open->store.saveOrder(grid.items, grid.folders, itemsPerPage);
        state.PauseTiming();
        open.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(saveCold)->Unit(benchmark::kMillisecond);

// An app moved into a hole and back, at 350 and 1,000 cells: two rows change per save.
void saveOneCellMoved(benchmark::State& state) {
    Grid grid(int(state.range(0)), int(state.range(0) / 10));
    OpenStore open;
    open.store.saveOrder(grid.items, grid.folders, itemsPerPage);
    const qint64 before = open.container->mainContext()->rowStatementCount();
    for (auto _ : state) {
        grid.items.swapItemsAt(101, 105);
        open.store.saveOrder(grid.items, grid.folders, itemsPerPage);
    }
    state.counters["statements"] =
        benchmark::Counter(double(open.container->mainContext()->rowStatementCount() - before),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(saveOneCellMoved)->Arg(350)->Arg(1000)->Unit(benchmark::kMicrosecond);

void saveUnchanged(benchmark::State& state) {
    const Grid grid(int(state.range(0)), int(state.range(0) / 10));
    OpenStore open;
    open.store.saveOrder(grid.items, grid.folders, itemsPerPage);
    const qint64 before = open.container->mainContext()->rowStatementCount();
    for (auto _ : state)
        open.store.saveOrder(grid.items, grid.folders, itemsPerPage);
    state.counters["statements"] =
        benchmark::Counter(double(open.container->mainContext()->rowStatementCount() - before),
                           benchmark::Counter::kAvgIterations);
}
BENCHMARK(saveUnchanged)->Arg(350)->Arg(1000)->Unit(benchmark::kMicrosecond);

void load2000RowsWith100Folders(benchmark::State& state) {
    const Grid grid(2000, 100);
    OpenStore open;
    open.store.saveOrder(grid.items, grid.folders, itemsPerPage);
    const auto notHidden = [](const QString&) { return false; };
    const auto resolve = [](const QStringList& paths) {
        QList<std::optional<AppInfo>> apps;
        for (const QString& path : paths) {
            AppInfo info;
            info.url = path;
            apps.append(info);
        }
        return apps;
    };
    for (auto _ : state) {
        std::optional<LayoutOrder> order = open.store.loadOrder(grid.apps, notHidden, resolve);
        benchmark::DoNotOptimize(order);
    }
}
BENCHMARK(load2000RowsWith100Folders)->Unit(benchmark::kMillisecond);

} // namespace
