// Background pictures and the program icon: the blur of a decoded 1024-pixel picture (what a change of
// the blur setting costs), the decode and blur of a new picture (its baseline), the composition of
// nine app icons into the 1024-pixel program icon, and a refresh of the program icon whose content
// did not change.
#include "Features/Launcher/Presentation/LauncherState.h"
#include "Platform/AppIcon/AppIconComposer.h"
#include "Platform/AppIcon/AppIconController.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/Media/BackgroundImageBlurRenderer.h"
#include "Support/BenchHub.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A 4:3 photograph-like picture, 2048 x 1536: its thumbnail is 1024 x 768.
QString writePicture(const QString& path) {
    QImage image(2048, 1536, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb((x / 7) % 256, (y / 5) % 256, ((x + y) / 11) % 256);
    }
    image.save(path);
    return path;
}

IconImage appIcon(int i) {
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromHsv((i * 40) % 360, 200, 225));
    painter.drawRoundedRect(QRectF(44, 44, 424, 424), 96, 96);
    return IconImage::fromImage(image);
}

void BM_BlurOnlyAtBlur1(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = writePicture(folder.filePath(QStringLiteral("picture.png")));
    BackgroundImageBlurRenderer renderer;
    renderer.renderNow(path, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderer.renderNow(path, 1));
}
BENCHMARK(BM_BlurOnlyAtBlur1)->Unit(benchmark::kMillisecond);

// The baseline: what a render of a new picture cannot avoid, decoding it and blurring it.
void BM_DecodeAndBlurAtBlur1(benchmark::State& state) {
    QTemporaryDir folder;
    const QString path = writePicture(folder.filePath(QStringLiteral("picture.png")));
    for (auto _ : state) {
        BackgroundImageBlurRenderer renderer;
        benchmark::DoNotOptimize(renderer.renderNow(path, 1));
    }
}
BENCHMARK(BM_DecodeAndBlurAtBlur1)->Unit(benchmark::kMillisecond);

// The compose block as the compose queue runs it: nine 427-pixel slots rasterized from the apps'
// icons (cold: the rasterizer's cache emptied first), then drawn with the plate into 1024 x 1024.
void BM_ComposeNineSlots(benchmark::State& state) {
    const std::optional<QImage> plate = AppIconComposer::plateImage(AppIconMode::light);
    QList<IconImage> icons;
    for (int i = 0; i < 9; ++i)
        icons.append(appIcon(i));
    const double tile = AppIconComposer::slotMetrics().tile;
    const bool cold = state.range(0) != 0;
    for (auto _ : state) {
        if (cold)
            IconRasterizer::shared().clear();
        QList<std::optional<QImage>> slots;
        for (int i = 0; i < 9; ++i)
            slots.append(IconRasterizer::shared().rasterized(icons[i], QStringLiteral("/Apps/%1.app").arg(i),
                                                             tile, 2));
        benchmark::DoNotOptimize(AppIconComposer::compose(slots, AppIconMode::light, plate, 1024));
    }
}
BENCHMARK(BM_ComposeNineSlots)->Arg(1)->Arg(0)->ArgName("cold")->Unit(benchmark::kMillisecond);

// A refresh whose content is the icon already shown: a section resolution and a key comparison.
void BM_RefreshUnchanged(benchmark::State& state) {
    BenchHub bench;
    QList<AppInfo> apps;
    AppCollection collection{
        QStringLiteral("work"), QStringLiteral("Work"), {}, {}, QDateTime::currentDateTimeUtc()};
    for (int i = 0; i < 40; ++i) {
        apps.append({QStringLiteral("App %1").arg(i), appIcon(i), QStringLiteral("/Apps/%1.app").arg(i),
                     std::nullopt});
        if (i < 12)
            collection.members.append(apps.last().url);
    }
    bench.appStore.state().setApps(apps);
    bench.appStore.state().setLibraryCollections({collection});
    bench.preferences.setAppIconModeValue(AppIconMode::dark);
    bench.preferences.setAppIconFollowsActiveCategory(true);
    int applied = 0;
    AppIconController controller(
        AppIconController::Inputs{[&bench] { return bench.appStore.state().libraryCollections(); },
                                  [&bench] { return bench.appStore.state().apps(); },
                                  [&bench] { return bench.appStore.effectiveHiddenPaths(); },
                                  [] { return std::optional<QString>(QStringLiteral("work")); }},
        bench.preferences, [&applied](const std::optional<QImage>&) { ++applied; },
        [](std::function<void()> block) { block(); });
    controller.refresh();
    bench.settle();
    if (applied != 1) {
        state.SkipWithError("the composition was not applied");
        return;
    }
    for (auto _ : state)
        controller.refresh();
    if (applied != 1)
        state.SkipWithError("an unchanged refresh applied an icon");
}
BENCHMARK(BM_RefreshUnchanged)->Unit(benchmark::kMicrosecond);

} // namespace
