// The collections store at its limits: 16 collections of 200 paths each, one assign (read, decode,
// move the paths, encode, back up, write atomically) per iteration.
#include "Features/Launcher/Data/AppCollectionStore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

namespace {

void BM_AssignRoundTrip(benchmark::State& state) {
    QTemporaryDir folder;
    AppCollectionStore store(folder.filePath(QStringLiteral("DockContainers/containers.json")));
    for (int c = 0; c < AppCollectionStore::maxCollections; ++c) {
        QStringList members;
        for (int p = 0; p < AppCollectionStore::maxOrderedPaths; ++p)
            members << QStringLiteral("/Applications/Collection%1/App%2.app").arg(c).arg(p);
        store.upsert(AppCollection{QStringLiteral("c%1").arg(c), QStringLiteral("Collection %1").arg(c),
                                   members, members.mid(0, 100), QDateTime::currentDateTimeUtc()});
    }
    int round = 0;
    for (auto _ : state) {
        // Moves one path back and forth between two collections.
        const QString path = QStringLiteral("/Applications/Collection0/App7.app");
        benchmark::DoNotOptimize(
            store.assign({path}, round++ % 2 ? QStringLiteral("c0") : QStringLiteral("c15")));
    }
    state.counters["collections"] = double(store.load().size());
}
BENCHMARK(BM_AssignRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
