// Search over 1,000 apps: building the index (two ICU transforms per name) and refiltering the grid
// for one keystroke with a one-letter and a five-letter query.
#include "Features/Launcher/Application/Search/SearchFilter.h"

#include <benchmark/benchmark.h>

namespace {

struct Catalog {
    QList<AppInfo> apps;
    QList<FolderInfo> folders;
    QList<LauncherItem> items;
};

// Built on the first call and then handed out by reference, so both benchmarks work on the same
// names, folders and order.
const Catalog& catalog() {
    static const Catalog made = [] {
        const QStringList stems{"Safari",    "微信",       "Übersicht", "Телеграм", "Visual Studio Code",
                                "Photoshop", "网易云音乐", "Kalender",  "Café Bar", "Terminal"};
        Catalog c;
        for (int i = 0; i < 1000; ++i) {
            // The stems repeat every ten apps and the number keeps names distinct: i = 23 gives
            // "Телеграм 23", and each stem names 100 apps.
            const QString name = stems.at(i % stems.size()) + QStringLiteral(" %1").arg(i);
            c.apps.append(AppInfo{name, IconImage(), QStringLiteral("/Applications/App%1.app").arg(i), {}});
        }
        // The last 100 apps sit in ten folders of ten.
        for (int f = 0; f < 10; ++f)
            c.folders.append(FolderInfo{QStringLiteral("folder-%1").arg(f),
                                        QStringLiteral("Folder %1").arg(f),
                                        c.apps.mid(900 + f * 10, 10),
                                        {}});
        // Apps 900 to 999 are reachable only through their folders, so the grid has 910 items: 900
        // apps, then ten folders.
        for (int i = 0; i < 900; ++i)
            c.items.append(LauncherItem::app(c.apps.at(i)));
        for (const FolderInfo& folder : c.folders)
            c.items.append(LauncherItem::folder(folder));
        return c;
    }();
    return made;
}

void BM_BuildIndex(benchmark::State& state) {
    SearchFilter filter;
    // The same filter is reused, so every iteration after the first rebuilds an index that is
    // already filled.
    for (auto _ : state)
        filter.buildIndex(catalog().apps, catalog().folders);
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

void BM_Refilter(benchmark::State& state, const char* query) {
    SearchFilter filter;
    // Indexing and the UTF-8 conversion stay outside the loop, so only the filtering is timed.
    filter.buildIndex(catalog().apps, catalog().folders);
    const QString text = QString::fromUtf8(query);
    const auto hidden = [](const QString&) { return false; };
    for (auto _ : state)
        benchmark::DoNotOptimize(filter.filter(catalog().items, text, hidden));
}
BENCHMARK_CAPTURE(BM_Refilter, one_letter, "s")->Unit(benchmark::kMicrosecond);
// Ignoring case, "safar" occurs only in the "Safari" names: 90 top-level apps and one app in each
// folder.
BENCHMARK_CAPTURE(BM_Refilter, five_letters, "safar")->Unit(benchmark::kMicrosecond);

} // namespace
