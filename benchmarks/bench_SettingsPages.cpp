// The settings pages as the window shows them at 720 x 560, and the layout data moved through the
// apps page.
// - Each page built and painted, warm (its fonts and icons loaded once before): the sidebar's click
//   makes the page, lays it out and paints the window into an image as its backing store would;
//   p95 in milliseconds per page (goal under 40 ms).
// - Export and import of a 1,007-app layout (1,060 cells: 53 folders of 5 apps, 742 free apps) on
//   the real hub and layout store, through the page with its file panels answered at once. Each is
//   timed against the work it cannot avoid, done the way bench_LayoutIO measures the hub: the export
//   against the hub's text written to a file in one step, the import against the file read and given
//   to the hub's import; imports alternate between two documents so that every save writes rows.
//   The ratio is the page's time over that baseline's (goal at most 1.2).
#include "Features/Launcher/Application/Layout/LauncherLayoutIO.h"
#include "Features/Settings/Presentation/SettingsView.h"
#include "Features/Settings/Presentation/SystemDataSettings.h"
#include "Host/FileDialogs.h"
#include "Host/GuardedFile.h"
#include "benchmarks/Support/BenchHub.h"
#include "benchmarks/Support/BenchLayout.h"
#include "benchmarks/Support/BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSaveFile>

namespace {

SettingsContext context(LauncherViewModel& appStore, LauncherPreferences& preferences) {
    SettingsOperations ops;
    ops.onExportLayout = [&appStore] { return appStore.exportLayoutJSON(); };
    ops.onImportLayout = [&appStore](const QByteArray& data) { return appStore.importLayout(data); };
    return SettingsContext{preferences, nullptr, nullptr, nullptr, {}, nullptr, nullptr, std::move(ops)};
}

void BM_PageBuiltAndPainted(benchmark::State& state) {
    const SettingsModule module = SettingsModule::allCases().at(state.range(0));
    const SettingsModule other =
        module == SettingsModule::general ? SettingsModule::about : SettingsModule::general;
    BenchHub fixture;
    fixture.preferences.setShowsAppGrid(true);
    fixture.preferences.setIsKeyboardNavigationEnabled(true);
    SettingsView view(context(fixture.appStore, fixture.preferences));
    view.resize(720, 560);
    view.show();
    QImage frame(720 * 2, 560 * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    const auto open = [&](SettingsModule shown) {
        view.select(shown);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        paint(view, frame);
    };
    open(module);
    open(other);
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        open(module);
        samples.push_back(millisecondsSince(start));
        state.PauseTiming();
        open(other);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.SetLabel(module.rawValue().toStdString());
    state.counters["p95_ms"] = p95(samples);
}
BENCHMARK(BM_PageBuiltAndPainted)
    ->DenseRange(0, int(SettingsModule::allCases().size()) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// File panels that answer at once: the export's target, the import's source.
class AnsweredDialogs final : public FileDialogs {
public:
    QString target;
    QString source;
    std::optional<QString> chooseImage(QWidget*) override { return std::nullopt; }
    std::optional<QString> chooseFile(QWidget*, const QString&) override { return source; }
    QStringList chooseFolders(QWidget*) override { return {}; }
    std::optional<QString> chooseSaveLocation(QWidget*, const QString&) override { return target; }
};

struct DataPage : BenchHub {
    BenchLayout layout{1060};
    AnsweredDialogs dialogs;
    std::unique_ptr<SystemDataSettings> page;

    DataPage() {
        appStore.state().setApps(layout.freeApps);
        appStore.state().setFolders(layout.folders);
        appStore.state().setItems(layout.items);
        appStore.scan().saveOrder();
        page = std::make_unique<SystemDataSettings>(context(appStore, preferences).operations);
        FileDialogs::setShared(&dialogs);
    }
    ~DataPage() { FileDialogs::setShared(nullptr); }

    QString path(const QString& name) const { return dir.filePath(name); }
};

void report(benchmark::State& state, double page, double baseline) {
    const double runs = double(state.iterations());
    state.counters["page_ms"] = page / runs;
    state.counters["baseline_ms"] = baseline / runs;
    state.counters["ratio"] = baseline > 0 ? page / baseline : 0;
}

void BM_ExportThroughThePage(benchmark::State& state) {
    DataPage fixture;
    fixture.dialogs.target = fixture.path(QStringLiteral("page.json"));
    const QString baselineTarget = fixture.path(QStringLiteral("baseline.json"));
    double page = 0;
    double baseline = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        fixture.page->exportLayout();
        const double pageTime = millisecondsSince(start);
        page += pageTime;
        start = std::chrono::steady_clock::now();
        QSaveFile file(baselineTarget);
        file.open(QIODevice::WriteOnly);
        file.write(fixture.appStore.exportLayoutJSON()->toUtf8());
        benchmark::DoNotOptimize(file.commit());
        baseline += millisecondsSince(start);
        state.SetIterationTime(pageTime / 1000);
    }
    if (fixture.page->dialog())
        state.SkipWithError("the export failed");
    report(state, page, baseline);
}
BENCHMARK(BM_ExportThroughThePage)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ImportThroughThePage(benchmark::State& state) {
    DataPage fixture;
    QList<LauncherItem> reversed = fixture.layout.items;
    std::reverse(reversed.begin(), reversed.end());
    const QString documents[] = {fixture.path(QStringLiteral("same.json")),
                                 fixture.path(QStringLiteral("reversed.json"))};
    const QString texts[] = {*fixture.appStore.exportLayoutJSON(),
                             *LauncherLayoutIO::exportJSON(reversed, fixture.appStore.itemsPerPage(), false)};
    for (int i = 0; i < 2; ++i) {
        QSaveFile file(documents[i]);
        file.open(QIODevice::WriteOnly);
        file.write(texts[i].toUtf8());
        file.commit();
    }
    int next = 1;
    double page = 0;
    double baseline = 0;
    for (auto _ : state) {
        fixture.dialogs.source = documents[next];
        auto start = std::chrono::steady_clock::now();
        fixture.page->beginImport();
        fixture.page->performImport();
        const double pageTime = millisecondsSince(start);
        page += pageTime;
        state.SetIterationTime(pageTime / 1000);
        const bool summarised = fixture.page->dialog() &&
                                fixture.page->dialog()->kind == SystemDataSettings::Dialog::Kind::result;
        fixture.page->dismiss();
        fixture.settle();
        next = 1 - next;
        start = std::chrono::steady_clock::now();
        const std::optional<QByteArray> data =
            GuardedFile::read(documents[next], SystemDataSettings::maxImportBytes);
        benchmark::DoNotOptimize(fixture.appStore.importLayout(*data));
        baseline += millisecondsSince(start);
        fixture.settle();
        next = 1 - next;
        if (!summarised) {
            state.SkipWithError("the import did not end with its summary");
            break;
        }
    }
    state.counters["cells"] = double(fixture.appStore.state().items().size());
    report(state, page, baseline);
}
BENCHMARK(BM_ImportThroughThePage)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace
