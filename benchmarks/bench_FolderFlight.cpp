// The folder flight at 2560 x 1440 (scale 1.5 of the full-screen design) on the raster engine: one
// frame of the flight (scrim, growing plate, 30 flying icons and their labels, the panel's glass
// fading in) painted into a window-sized bitmap, with its 95th percentile; and the click on a folder
// cell to the first painted frame of its flight, over a launcher of 200 apps with the caches warm.
#include "benchmarks/Support/BenchHub.h"
#include "benchmarks/Support/BenchIcons.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Folder/FolderFlightLayerView.h"
#include "Features/Launcher/Presentation/Folder/FolderOverlayView.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

const QSize screen(2560, 1440);
constexpr int folderSize = 30;

AppInfo app(int i) {
    return {QStringLiteral("Application %1").arg(i), benchIcon(i),
            QStringLiteral("/Applications/App%1.app").arg(i), std::nullopt};
}

// A full-screen launcher with a folder of 30 apps first on the first page, the flight's images warm.
struct Launcher : BenchHub {
    std::unique_ptr<LauncherView> view;
    LauncherItem folderItem = LauncherItem::empty(QString());

    Launcher() {
        preferences.setShowsAppGrid(true);
        preferences.setShowsAppLibrary(false);
        preferences.setGridColumns(7);
        preferences.setGridRows(5);
        QList<AppInfo> apps;
        for (int i = 0; i < 200; ++i)
            apps.append(app(i));
        FolderInfo folder{QStringLiteral("F"), QStringLiteral("Tools"), apps.mid(0, folderSize), {}};
        QList<LauncherItem> items{LauncherItem::folder(folder)};
        for (int i = folderSize; i < apps.size(); ++i)
            items.append(LauncherItem::app(apps[i]));
        hub.state().setApps(apps);
        hub.state().setFolders({folder});
        hub.state().setItems(items);
        hub.state().setFilteredItems(items);
        folderItem = items.first();
        view = std::make_unique<LauncherView>(hub, DisplayTraits{DisplayTraits::Surface::window},
                                              [](const QString&) {});
        view->resize(screen);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        hub.state().setContentRevealed(true);
        // One open and close warms the icon and label caches the flight reads.
        open();
        waitForWarmCaches();
        close();
    }

    void open() { view->handleItemTap(folderItem, view->drag().frame(folderItem.id())); }
    void close() {
        view->folderPresentation().resetClosed();
        hub.state().setOpenFolder(std::nullopt);
        hub.state().setBackgroundDimmed(false);
        QCoreApplication::processEvents();
    }
    void waitForWarmCaches() {
        FolderOverlayView* overlay = view->folderOverlay();
        const double target = std::max(24.0, overlay->layout().cell.iconSize);
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            bool all = true;
            for (const SurfaceItem& item : overlay->items())
                all = all && IconRasterizer::shared().cached(item.id(), target, 1);
            if (all)
                return;
        }
    }
};

// Kept until the process ends: its widgets must not outlive the application object in a static's
// destructor.
Launcher& launcher() {
    static Launcher* instance = new Launcher;
    return *instance;
}

double percentile(QList<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0
                            : values[std::min<qsizetype>(values.size() - 1, qsizetype(q * values.size()))];
}

// p = 0.85: the plate still shows, the labels are fading in, the panel glass fades in.
void BM_FlightFrame(benchmark::State& state) {
    Launcher& l = launcher();
    l.open();
    FolderOverlayView* overlay = l.view->folderOverlay();
    FolderFlightLayerView& flight = overlay->flightLayer();
    l.view->folderPresentation().publish(0.85);
    const FolderFlightLayerContent content = overlay->flightContent();
    const QList<QSizeF> boxes = FolderFlightGeometry::labelBoxes(content);
    QList<std::optional<QImage>> icons;
    QList<std::optional<QImage>> labels;
    for (const FolderFlightLayerItem& item : content.items) {
        icons.append(IconRasterizer::shared().cached(item.key, item.pointSize, item.scale));
        labels.append(FolderLabelRasterizer::shared().cached(
            *item.labelText, FolderFlightGeometry::labelFont(item.labelFontSize),
            FolderFlightGeometry::labelColor(), content.labelSize, item.scale));
    }
    int missing = 0;
    for (qsizetype i = 0; i < icons.size(); ++i)
        missing += !icons[i] + !labels[i];
    QImage target(screen, QImage::Format_ARGB32_Premultiplied);
    QList<double> times;
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&target);
        const FolderFlightFrame frame = FolderFlightGeometry::frame(content, boxes, 0.85, true);
        FolderFlightLayerView::paint(painter, QRectF(QPointF(0, 0), QSizeF(screen)), content, frame,
                                     l.view->folderPresentation().snapshot().gridAlpha,
                                     content.materialOpacity, icons, labels);
        painter.end();
        const double seconds = timer.nsecsElapsed() / 1e9;
        times.append(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["p95_ms"] = percentile(times, 0.95);
    state.counters["missing_images"] = missing;
    Q_UNUSED(flight);
    l.close();
}
BENCHMARK(BM_FlightFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The click to the first frame of the flight painted: the overlay is built, the flight configured and
// the whole window painted once.
void BM_ClickToFirstFlightFrame(benchmark::State& state) {
    Launcher& l = launcher();
    QImage target(screen, QImage::Format_ARGB32_Premultiplied);
    QList<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        l.open();
        l.view->render(&target);
        const double seconds = timer.nsecsElapsed() / 1e9;
        times.append(seconds * 1000);
        state.SetIterationTime(seconds);
        state.PauseTiming();
        l.close();
        state.ResumeTiming();
    }
    state.counters["p95_ms"] = percentile(times, 0.95);
}
BENCHMARK(BM_ClickToFirstFlightFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
