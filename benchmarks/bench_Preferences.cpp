// A slider drag on the glass opacity: 1,000 assignments of materialOpacity in a row, each of which
// rewrites the whole preferences domain file. Reports the time per assignment, and checks that a
// reader that opens the file at any moment of the drag always finds a complete JSON object.
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

namespace {

constexpr int kDragSteps = 1000;

struct Domain {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("com.korvel.app.json"))};
    LauncherPreferences preferences{std::make_unique<LauncherPreferencesStore>(defaults)};

    Domain() {
        // A domain as a user's looks after a while: every setting stored once.
        preferences.setHiddenAppPaths(
            {QStringLiteral("/Applications/A.app"), QStringLiteral("/Applications/B.app")});
        preferences.setCustomSearchPaths({QStringLiteral("/opt/Applications")});
        preferences.setGridColumns(8);
        preferences.setIsFullscreenMode(true);
    }

    void drag() {
        for (int step = 0; step < kDragSteps; ++step)
            preferences.setMaterialOpacity(step / double(kDragSteps));
    }
};

bool isCompleteObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

void BM_MaterialOpacityDrag(benchmark::State& state) {
    Domain domain;
    for (auto _ : state)
        domain.drag();
    state.SetItemsProcessed(state.iterations() * kDragSteps);
}

// The same drag with the file checked after every assignment and by a reader racing the writes.
void BM_MaterialOpacityDragFileStaysValid(benchmark::State& state) {
    Domain domain;
    const QString path = domain.defaults.filePath();
    int invalidAfterWrite = 0;
    std::atomic<int> invalidWhileWriting = 0;
    std::atomic<int> reads = 0;
    for (auto _ : state) {
        std::atomic<bool> dragging = true;
        std::thread reader([&] {
            while (dragging) {
                if (!isCompleteObject(path))
                    ++invalidWhileWriting;
                ++reads;
            }
        });
        for (int step = 0; step < kDragSteps; ++step) {
            domain.preferences.setMaterialOpacity(step / double(kDragSteps));
            if (!isCompleteObject(path))
                ++invalidAfterWrite;
        }
        dragging = false;
        reader.join();
    }
    state.counters["invalid_after_write"] = invalidAfterWrite;
    state.counters["invalid_while_writing"] = invalidWhileWriting.load();
    state.counters["racing_reads"] = reads.load();
    if (invalidAfterWrite > 0 || invalidWhileWriting > 0)
        state.SkipWithError("the domain file was not a complete JSON object at some point of the drag");
}

} // namespace

// Wall time: each assignment waits for the atomic replace of the file to reach the disk. The time
// of one assignment is 1 / items_per_second.
BENCHMARK(BM_MaterialOpacityDrag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MaterialOpacityDragFileStaysValid)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
