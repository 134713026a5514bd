// The folder flight at 2560 x 1440 (scale 1.5 of the full-screen design) on the raster engine: the
// frames of whole flights (scrim, growing plate, 30 flying icons and their labels, the panel's glass
// fading in) painted into a window-sized bitmap, with their 95th percentile; and the click on a folder
// cell to the first painted frame of its flight, over a launcher of 200 apps with the caches warm.
#include "benchmarks/Support/BenchHub.h"
#include "benchmarks/Support/BenchIcons.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Folder/FolderFlightLayerView.h"
#include "Features/Launcher/Presentation/Folder/FolderOverlayView.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderHandoff.h"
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
        appStore.state().setApps(apps);
        appStore.state().setFolders({folder});
        appStore.state().setItems(items);
        appStore.state().setFilteredItems(items);
        folderItem = items.first();
        view = std::make_unique<LauncherView>(appStore, DisplayTraits{DisplayTraits::Surface::window},
                                              [](const QString&) {});
        view->resize(screen);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        appStore.state().setContentRevealed(true);
        // One open and close warms the icon and label caches the flight reads.
        open();
        waitForWarmCaches();
        close();
    }

    void open() { view->handleItemTap(folderItem, view->drag().frame(folderItem.id())); }
    void close() {
        view->folderPresentation().resetClosed();
        appStore.state().setOpenFolder(std::nullopt);
        appStore.state().setBackgroundDimmed(false);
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

// Whole flights, frame by frame at 90 Hz (26 frames of the 0.28 s open): the plate grows, the icons
// fly and their smaller copies are made as they are first needed, the labels and the panel glass fade
// in at the end. Each flight starts from the cached bitmaps alone, as a new flight does.
void BM_FlightFrame(benchmark::State& state) {
    Launcher& l = launcher();
    l.open();
    FolderOverlayView* overlay = l.view->folderOverlay();
    const FolderFlightLayerContent content = overlay->flightContent();
    const QList<QSizeF> boxes = FolderFlightGeometry::labelBoxes(content);
    const auto lookUp = [&] {
        FolderFlightImages images(content.items.size());
        for (qsizetype i = 0; i < content.items.size(); ++i) {
            const FolderFlightLayerItem& item = content.items[i];
            images.icons[i] = IconRasterizer::shared().cached(item.key, item.pointSize, item.scale);
            images.labels[i] = FolderLabelRasterizer::shared().cached(
                *item.labelText, FolderFlightGeometry::labelFont(item.labelFontSize),
                FolderFlightGeometry::labelColor(), content.labelSize, item.scale);
        }
        return images;
    };
    FolderFlightImages images = lookUp();
    int missing = 0;
    for (qsizetype i = 0; i < images.size(); ++i)
        missing += !images.icons[i] + !images.labels[i];
    constexpr int framesPerFlight = 26;
    QImage target(screen, QImage::Format_ARGB32_Premultiplied);
    QList<double> times;
    int frameIndex = 0;
    for (auto _ : state) {
        if (frameIndex == 0)
            images = lookUp();
        const double progress = double(frameIndex) / (framesPerFlight - 1);
        frameIndex = (frameIndex + 1) % framesPerFlight;
        target.fill(Qt::transparent);
        QElapsedTimer timer;
        timer.start();
        QPainter painter(&target);
        const FolderFlightFrame frame = FolderFlightGeometry::frame(content, boxes, progress, true);
        FolderFlightLayerView::paint(painter, QRectF(QPointF(0, 0), QSizeF(screen)), content, frame,
                                     1 - FolderHandoff::flightAlpha(progress), content.materialOpacity,
                                     images);
        painter.end();
        const double seconds = timer.nsecsElapsed() / 1e9;
        times.append(seconds * 1000);
        state.SetIterationTime(seconds);
    }
    state.counters["p95_ms"] = percentile(times, 0.95);
    state.counters["missing_images"] = missing;
    l.close();
}
BENCHMARK(BM_FlightFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(26 * 12);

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
