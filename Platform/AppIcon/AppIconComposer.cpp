/*
 * Draws icons in a fixed coordinate system of 1024 points, which render() scales to the requested
 * size, so the layout code never deals with the output size. The plate goes down first with its
 * shadow beneath it, then the slot images on top. The one piece of shared state is the table of
 * blurred shadows in plateShadow(), guarded by a mutex so that several threads can draw at once.
 * Callers supply slot images that are already rasterized.
 */
#include "Platform/AppIcon/AppIconComposer.h"

#include "Host/Bundle.h"
#include "Host/IconImage.h"
#include "Host/Workspace.h"
#include "Platform/Media/BackgroundImageBlurRenderer.h"

#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <functional>
#include <mutex>

namespace {

constexpr double shadowAlpha = 0.25;
constexpr double shadowBlur = 24;
constexpr double shadowDrop = 6;
// The shadow is blurred at a quarter of the canvas: the blur hides the coarser grid.
constexpr int shadowReduction = 4;

std::optional<QImage> render(double pointSize, const std::function<void(QPainter&)>& draw) {
    // The size is rounded to whole pixels and is at least 1, so a zero or negative size still
    // gives a one-pixel image.
    const int pixels = std::max(1, int(std::lround(pointSize)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // A new QImage has undefined pixels, and the areas that no drawing covers must stay
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // For 512 points the factor is 0.5. The clip below is set after scaling, so it too is in
    // canvas units.
    if (pointSize / AppIconComposer::canvasSide != 1)
        painter.scale(pointSize / AppIconComposer::canvasSide, pointSize / AppIconComposer::canvasSide);
    painter.setClipRect(QRectF(0, 0, AppIconComposer::canvasSide, AppIconComposer::canvasSide));
    draw(painter);
    return image;
}

// The plate's shadow over the whole canvas, at a reduced size: its shape in black, dropped and
// blurred. Kept per plate picture.
QImage plateShadow(const QImage& plate) {
    static std::mutex lock;
    static QHash<qint64, QImage> shadows;
    // Held during the blur as well, so two threads that need the same plate's shadow compute it
    // once.
    std::lock_guard guard(lock);
    // Copies of one QImage share its cache key, whereas a picture decoded again has a new key and
    // gets its own entry.
    if (const auto found = shadows.constFind(plate.cacheKey()); found != shadows.constEnd())
        return *found;
    // 1024 / 4 = 256 pixels a side.
    const int side = int(AppIconComposer::canvasSide) / shadowReduction;
    QImage shape(side, side, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the blur reads the shape.
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(1.0 / shadowReduction, 1.0 / shadowReduction);
        // Coordinates stay in canvas units: the drop of 6 points becomes 1.5 pixels on the reduced
        // grid.
        painter.drawImage(AppIconComposer::plateRect().translated(0, shadowDrop), plate);
        // SourceIn keeps the plate's outline and replaces its colours: each pixel becomes black
        // with the plate's alpha times 0.25.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(0, 0, AppIconComposer::canvasSide, AppIconComposer::canvasSide),
                         QColor::fromRgbF(0, 0, 0, float(shadowAlpha)));
    }
    // A blur radius of 24 is a Gaussian of sigma 12, three box passes at the reduced size.
    const int kernel = BackgroundImageBlurRenderer::kernelSide(shadowBlur / 2 / shadowReduction);
    QImage pass;
    QImage shadow;
    std::vector<quint32> scratch;
    BackgroundImageBlurRenderer::boxBlur(shape, std::max(kernel, 1), pass, shadow, scratch);
    // The table is emptied once it holds nine shadows, which bounds its memory when plates keep
    // being decoded anew.
    if (shadows.size() > 8)
        shadows.clear();
    shadows.insert(plate.cacheKey(), shadow);
    return shadow;
}

void drawPlate(QPainter& painter, const std::optional<QImage>& plate, AppIconMode mode) {
    if (!plate || plate->isNull() || mode == AppIconMode::transparent)
        return;
    // Stretches the 256-pixel shadow over the whole canvas. It must precede the plate, which would
    // otherwise be darkened by it.
    painter.drawImage(QRectF(0, 0, AppIconComposer::canvasSide, AppIconComposer::canvasSide),
                      plateShadow(*plate));
    painter.drawImage(AppIconComposer::plateRect(), *plate);
}

} // namespace

namespace AppIconComposer {

QRectF plateRect() {
    const double side = FolderCellSpec::glassSide(plateIconBox);
    // (1024 - 824) / 2 = 100 on both axes.
    const double origin = (canvasSide - side) / 2;
    return {origin, origin, side, side};
}

FolderCellSpec::PreviewMetrics slotMetrics() {
    return FolderCellSpec::previewMetrics(plateIconBox);
}

QRectF slotRect(int index) {
    const FolderCellSpec::PreviewMetrics metrics = slotMetrics();
    const double origin = plateRect().x() + metrics.padding;
    // Slot 5 is column 2, row 1: x = 192 + 2 x 213.33 = 618.67 and y = 192 + 213.33 = 405.33.
    const int column = index % 3;
    const int row = index / 3;
    return {origin + column * (metrics.tile + metrics.spacing),
            origin + row * (metrics.tile + metrics.spacing), metrics.tile, metrics.tile};
}

IconImage appIconSource() {
    return Workspace::iconForFile(Bundle::main().bundlePath());
}

QImage appIcon() {
    return appIconSource().image(int(canvasSide));
}

std::optional<QImage> plateImage(AppIconMode mode) {
    if (mode == AppIconMode::transparent)
        return std::nullopt;
    const QString name =
        mode == AppIconMode::dark ? QStringLiteral("AppIconPlateDark") : QStringLiteral("AppIconPlateLight");
    const std::optional<QString> path = Bundle::main().pathForResource(name, QStringLiteral("png"));
    if (!path)
        return std::nullopt;
    const QImage image = IconImage::fromFile(*path).image(int(canvasSide));
    // A file that exists but yields no picture is treated like a missing one.
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> staticIcon(AppIconMode mode, double pointSize, const std::optional<QImage>& plate) {
    // `pointSize` has no effect here: the program's icon comes at the canvas's size.
    if (!mode.composesDynamicIcon())
        return appIcon();
    const std::optional<QImage> shown = plate ? plate : plateImage(mode);
    // Without a plate to draw, the result is a fully transparent picture, not none.
    return render(pointSize, [&](QPainter& painter) { drawPlate(painter, shown, mode); });
}

std::optional<QImage> compose(const QList<std::optional<QImage>>& slots, AppIconMode mode,
                              const std::optional<QImage>& plate, double pointSize) {
    if (!mode.composesDynamicIcon())
        return std::nullopt;
    const qsizetype count = std::min<qsizetype>(slots.size(), 9);
    // Looks at the same nine slots that are drawn, so an image beyond them does not count.
    const bool hasImage =
        std::any_of(slots.begin(), slots.begin() + count,
                    [](const std::optional<QImage>& slot) { return slot && !slot->isNull(); });
    if (!hasImage)
        return std::nullopt;
    return render(pointSize, [&](QPainter& painter) {
        // Unlike staticIcon(), no plate is looked up here: without one the slots are drawn on a
        // transparent ground.
        drawPlate(painter, plate, mode);
        for (int i = 0; i < count; ++i) {
            // An empty slot leaves its cell blank; later icons keep their places.
            if (slots[i] && !slots[i]->isNull())
                painter.drawImage(slotRect(i), *slots[i]);
        }
    });
}

} // namespace AppIconComposer
