// The settings window's content at 720 x 560: building the view and painting its first frame
// (warm: fonts and icons already loaded), switching the sidebar module and painting, and opening
// the Dock popup page with 16 collections of 12-icon decks. Each paints into an image as the window's backing
// store would and reports p95 in milliseconds.
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Presentation/DockPopupSettingsView.h"
#include "Features/Settings/Presentation/SettingsView.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"
#include "benchmarks/Support/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>

namespace {

struct Preferences {
    QTemporaryDir dir;
    UserDefaults defaults{dir.filePath(QStringLiteral("defaults.json"))};
    LauncherPreferences preferences{std::make_unique<LauncherPreferencesStore>(defaults)};
};

// Sixteen collections of twelve apps each, with plain coloured icons.
CollectionListOperations sixteenCollections() {
    QList<AppCollection> collections;
    QHash<QString, QList<CollectionIconDeck::Icon>> icons;
    for (int c = 0; c < 16; ++c) {
        const QString id = QStringLiteral("c%1").arg(c);
        collections.append(
            {id, QStringLiteral("Collection %1").arg(c), {}, {}, QDateTime::currentDateTimeUtc()});
        for (int a = 0; a < 12; ++a) {
            QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor::fromHsv((c * 12 + a) * 11 % 360, 160, 220));
            icons[id].append({QStringLiteral("%1/%2").arg(id).arg(a), IconImage::fromImage(image)});
        }
    }
    CollectionListOperations ops;
    ops.loadCollections = [collections] { return collections; };
    ops.previewIcons = [icons](const AppCollection& c) { return icons.value(c.id); };
    ops.unassignedPreviewIcons = [icons] { return icons.value(QStringLiteral("c0")); };
    return ops;
}

SettingsContext context(LauncherPreferences& preferences) {
    SettingsOperations ops;
    ops.collections = sixteenCollections();
    return SettingsContext{preferences, nullptr, nullptr, nullptr, {}, nullptr, nullptr, std::move(ops)};
}

void BM_FirstShowToPainted(benchmark::State& state) {
    Preferences prefs;
    QImage frame(720 * 2, 560 * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    const auto showOnce = [&] {
        SettingsView view(context(prefs.preferences));
        view.resize(720, 560);
        view.show();
        paint(view, frame);
    };
    showOnce();
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        showOnce();
        samples.push_back(millisecondsSince(start));
    }
    state.counters["p95_ms"] = p95(samples);
}
BENCHMARK(BM_FirstShowToPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ModuleSwitch(benchmark::State& state) {
    Preferences prefs;
    SettingsView view(context(prefs.preferences));
    view.resize(720, 560);
    view.show();
    QImage frame(720 * 2, 560 * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    const QList<SettingsModule> modules = SettingsModule::allCases();
    for (SettingsModule module : modules) {
        view.select(module);
        paint(view, frame);
    }
    std::vector<double> samples;
    qsizetype next = 0;
    for (auto _ : state) {
        const SettingsModule module = modules.at(next++ % modules.size());
        const auto start = std::chrono::steady_clock::now();
        view.select(module);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        paint(view, frame);
        samples.push_back(millisecondsSince(start));
    }
    state.counters["p95_ms"] = p95(samples);
}
BENCHMARK(BM_ModuleSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Dock popup page opened in the window, from the click on its sidebar row to the painted
// frame: its settings and the sixteen collection rows built, laid out and the visible part drawn.
void BM_CollectionsPage(benchmark::State& state) {
    Preferences prefs;
    SettingsView view(context(prefs.preferences));
    view.resize(720, 560);
    view.show();
    QImage frame(720 * 2, 560 * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    const auto open = [&] {
        view.select(SettingsModule::dockPopup);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        paint(view, frame);
    };
    open();
    view.select(SettingsModule::general);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        open();
        samples.push_back(millisecondsSince(start));
        state.PauseTiming();
        view.select(SettingsModule::general);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["p95_ms"] = p95(samples);
}
BENCHMARK(BM_CollectionsPage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
