// Typing into the launcher over 1,000 apps at 2560 x 1440 (the full-screen grid, 7 x 5 cells a page,
// icon and label caches warmed): the main thread's time from the search bar's debounced hand-over to
// the filtered grid painted, and the key filter's cost for one key press.
//
// The hand-over measured, from a field that already shows the typed text: the search text written
// and the frame that follows it, then the filtered items delivered as the hub delivers them (the
// matching itself runs on the search queue and is not main-thread time; it is done before the clock
// starts) and the frame that shows them. A frame is the main loop's turn up to the window's repaint:
// the posted work above the repaint's priority and the repaint of the region that changed. Times are
// the main thread's processor time, so the machine's other load does not count; the wall-clock p95
// is reported beside it. The work the grid leaves for right after the frame (the snapshots of the
// pages beside it) is reported on its own.
#include "benchmarks/Support/BenchHub.h"
#include "benchmarks/Support/BenchIcons.h"

#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/Keyboard/LauncherKeyHandler.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchBar.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchField.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchOverlay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

constexpr int appCount = 1000;
const QSize screen(2560, 1440);

// Names of two syllables and a number, so that short queries match many apps and longer ones few.
QString name(int i) {
    static const QStringList syllables{QStringLiteral("Mar"), QStringLiteral("Tel"), QStringLiteral("Ori"),
                                       QStringLiteral("Bes"), QStringLiteral("Kan"), QStringLiteral("Lum"),
                                       QStringLiteral("Pra"), QStringLiteral("Sol"), QStringLiteral("Vek"),
                                       QStringLiteral("Dun")};
    return syllables[i % 10] + syllables[(i / 10) % 10].toLower() + QStringLiteral(" %1").arg(i);
}

// The main thread's own processor time in seconds: what it spent, whatever else the machine runs.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

double percentile(QList<double> samples, double p) {
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    return samples[std::min(qsizetype(samples.size() * p), samples.size() - 1)];
}

// Notes the main thread's time, and the wall clock's, when the main loop reaches it.
struct FrameMark : QObject {
    double reached = 0;
    std::chrono::steady_clock::time_point reachedWall;
    bool event(QEvent* event) override {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        reached = threadSeconds();
        reachedWall = std::chrono::steady_clock::now();
        return true;
    }
};

struct Launcher : BenchHub {
    QList<AppInfo> apps;
    QList<LauncherItem> all;
    std::unique_ptr<LauncherView> view;
    FrameMark mark;

    Launcher() {
        preferences.setGridColumns(7);
        preferences.setGridRows(5);
        preferences.setShowsAppGrid(true);
        preferences.setShowsAppLibrary(false);
        for (int i = 0; i < appCount; ++i) {
            apps.append(
                {name(i), benchIcon(i), QStringLiteral("/Applications/App%1.app").arg(i), std::nullopt});
            all.append(LauncherItem::app(apps.last()));
        }
        appStore.state().setApps(apps);
        appStore.state().setItems(all);
        appStore.state().setFilteredItems(all);
        appStore.search().buildIndex();
        view = std::make_unique<LauncherView>(appStore, DisplayTraits{DisplayTraits::Surface::fullscreen},
                                              [](const QString&) {});
        view->resize(screen);
        view->show();
        const LauncherLayoutSpacing spacing = LauncherLayout::spacing(QSizeF(screen), true);
        const double gridHeight = screen.height() - spacing.gridTopInset() - spacing.bottomPadding;
        const LauncherLayoutCells cells =
            LauncherLayout::cells(QSizeF(screen.width(), gridHeight), 7, 5, true, spacing.scale);
        bool warmed = false;
        GridBitmapWarmup::warm(GridBitmapWarmup::makeBatch(all, cells, 1), [&](bool) { warmed = true; });
        while (!warmed)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle();
    }

    // One turn of the main loop up to the repaint: the posted work down to the repaint's priority,
    // then the repaint of the region that changed into the window's backing store. Answers the main
    // thread's time for it; the work posted below the repaint (done right after the frame) runs
    // after the mark, and its time is added to `afterFrame`.
    double frame(double* afterFrame = nullptr) {
        const double start = threadSeconds();
        QCoreApplication::postEvent(&mark, new QEvent(QEvent::User), Qt::LowEventPriority);
        QCoreApplication::sendPostedEvents();
        if (afterFrame)
            *afterFrame += threadSeconds() - mark.reached;
        return mark.reached - start;
    }

    // Back to the whole list, painted; the widgets it dropped deleted as the main loop would.
    void showEverything() {
        appStore.state().setFilteredItems(all);
        appStore.state().setSearchText(QString());
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The field shows what was typed before its text is handed over.
    void typeIntoField(const QString& text) {
        view->searchOverlay().searchBar().field().setText(text);
        settle();
    }

    // The items the hub's search finds for `query`, found the way the hub finds them.
    QList<LauncherItem> matches(const QString& query) {
        appStore.state().setSearchText(query);
        appStore.search().refreshFilteredItemsImmediately();
        settle();
        return appStore.state().filteredItems();
    }
};

// The one fixture, made on first use. Its view's widgets must go before the application object:
// the benchmark's application destroys it first.
std::unique_ptr<Launcher> fixture;

class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;
    ~BenchApplication() override { fixture.reset(); }
};

Launcher& launcher() {
    if (!fixture)
        fixture = std::make_unique<Launcher>();
    return *fixture;
}

void BM_HandOverToPaintedGrid(benchmark::State& state) {
    Launcher& l = launcher();
    // Many matches over many pages, fewer, a page or less, and none.
    const QStringList queries{QStringLiteral("m"),      QStringLiteral("ma"),       QStringLiteral("mar"),
                              QStringLiteral("martel"), QStringLiteral("martel 1"), QStringLiteral("zzz")};
    QList<QList<LauncherItem>> results;
    for (const QString& query : queries)
        results.append(l.matches(query));
    QList<double> samples;
    QList<double> wallSamples;
    double afterFrame = 0;
    int round = 0;
    for (auto _ : state) {
        const int i = round++ % int(queries.size());
        state.PauseTiming();
        l.showEverything();
        l.typeIntoField(queries[i]);
        state.ResumeTiming();
        const auto wallStart = std::chrono::steady_clock::now();
        double seconds = threadSeconds();
        l.appStore.state().setSearchText(queries[i]);
        seconds = threadSeconds() - seconds + l.frame();
        const double delivered = threadSeconds();
        l.appStore.state().setFilteredItems(results[i]);
        seconds += threadSeconds() - delivered + l.frame(&afterFrame);
        wallSamples.append(std::chrono::duration<double, std::milli>(l.mark.reachedWall - wallStart).count());
        samples.append(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
    state.counters["p95_ms"] = percentile(samples, 0.95);
    state.counters["wall_p95_ms"] = percentile(wallSamples, 0.95);
    state.counters["after_frame_ms"] = afterFrame * 1000 / std::max<qsizetype>(samples.size(), 1);
}
BENCHMARK(BM_HandOverToPaintedGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The filter's work for one key press that reaches the launcher window: a letter that starts a
// search is the costliest rule (all tests run, then the search text is written); an arrow with
// keyboard navigation off is consumed early. Measured through the application's event delivery.
void keyPress(benchmark::State& state, Qt::Key key, const QString& text) {
    Launcher& l = launcher();
    QWindow* window = l.view->windowHandle();
    LauncherSearchBar& bar = l.view->searchOverlay().searchBar();
    for (auto _ : state) {
        state.PauseTiming();
        l.appStore.state().setSearchText(QString());
        bar.setFieldFocused(false);
        state.ResumeTiming();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &press);
    }
}

void BM_KeyFilterTypeToSearch(benchmark::State& state) {
    keyPress(state, Qt::Key_M, QStringLiteral("m"));
}
BENCHMARK(BM_KeyFilterTypeToSearch)->Unit(benchmark::kMicrosecond);

void BM_KeyFilterInertArrow(benchmark::State& state) {
    keyPress(state, Qt::Key_Down, QString());
}
BENCHMARK(BM_KeyFilterInertArrow)->Unit(benchmark::kMicrosecond);

// The decision alone, as the shortcut override asks for it.
void BM_KeyFilterDecision(benchmark::State& state) {
    Launcher& l = launcher();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            l.view->keyHandler().handleKey(Qt::Key_M, Qt::NoModifier, QStringLiteral("m"), false));
}
BENCHMARK(BM_KeyFilterDecision)->Unit(benchmark::kMicrosecond);

} // namespace

std::unique_ptr<QCoreApplication> makeBenchmarkApplication(int& argc, char** argv) {
    return std::make_unique<BenchApplication>(argc, argv);
}
