/*
 * Prepares grid icons and labels before cells need them. A list of items becomes a batch of
 * requests, the icon rasterizer draws the icons in the background, and a separate queue then
 * measures, cuts and draws the labels before the result returns to the main queue. Cells and the
 * warm-up share one font, one colour and one cache of cut names, so both reach the same label
 * bitmaps. The caller hears back whether the caches gained anything.
 */
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"

#include "Features/Launcher/Presentation/Grid/LauncherItemButton.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/FolderCellSpec.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include "Host/Dispatch.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <mutex>

// A size of 0 or less becomes 1, so a layout without a label size still asks for a positive one.
QFont GridBitmapWarmup::labelFont(double pointSize) {
    return AppTypography::label(pointSize > 0 ? pointSize : 1, QFont::DemiBold);
}

QColor GridBitmapWarmup::labelColor() {
    return QGuiApplication::palette().color(QPalette::WindowText);
}

namespace {

// Names already measured, by font, width and name. Emptied whole when it grows past a bound.
struct LabelTexts {
    std::mutex lock;
    QHash<QString, QString> texts;
    static constexpr qsizetype limit = 8192;
};

LabelTexts& labelTexts() {
    static LabelTexts texts;
    return texts;
}

DispatchQueue& labelQueue() {
    static DispatchQueue queue(QStringLiteral("com.korvel.grid-warmup.labels"));
    return queue;
}

} // namespace

QString GridBitmapWarmup::labelText(const QString& name, const QFont& font, double width) {
    // The width is written with 17 significant digits so that two different doubles never share an
    // entry, and the name comes last so a line break inside it cannot be taken for a separator.
    const QString key = font.key() + u'\n' + QString::number(width, 'g', 17) + u'\n' + name;
    LabelTexts& cache = labelTexts();
    {
        std::lock_guard guard(cache.lock);
        const auto found = cache.texts.constFind(key);
        if (found != cache.texts.cend())
            return *found;
    }
    // Measured outside the lock, so a slow measurement holds up no other thread; two threads may
    // measure the same name at once, and both then store the same text.
    const QFontMetricsF metrics(font);
    const QString text =
        metrics.horizontalAdvance(name) <= width ? name : metrics.elidedText(name, Qt::ElideRight, width);
    std::lock_guard guard(cache.lock);
    // The bound is checked before inserting, so the cache holds at most 8192 names.
    if (cache.texts.size() >= LabelTexts::limit)
        cache.texts.clear();
    cache.texts.insert(key, text);
    return text;
}

GridBitmapWarmup::Batch GridBitmapWarmup::makeBatch(const QList<LauncherItem>& items,
                                                    const LauncherLayoutCells& cells, double scale) {
    Batch batch;
    if (cells.iconSize <= 0)
        return batch;
    // Without a positive mini-icon side the batch is empty, apps included.
    const double folderTileSide = FolderCellSpec::previewMetrics(cells.iconSize).tile;
    if (folderTileSide <= 0)
        return batch;
    const QFont font = labelFont(cells.labelFontSize);
    const QColor color = labelColor();
    const QSizeF labelSize(cells.cellWidth, cells.labelHeight);
    for (const LauncherItem& item : items) {
        if (const AppInfo* app = item.appInfo()) {
            batch.icons.append(
                {IconSourceResolver::shared().displayIcon(*app), app->id(), cells.iconSize, scale});
            batch.labels.append({app->name, font, color, labelSize, scale});
        } else if (const FolderInfo* folder = item.folderInfo()) {
            batch.labels.append({folder->name, font, color, labelSize, scale});
            // A folder with fewer members than maximumTiles is taken whole; first() needs a length
            // within the list.
            for (const AppInfo& member : folder->apps.first(
                     std::min<qsizetype>(folder->apps.size(), LauncherItemButton::maximumTiles))) {
                const IconImage icon = IconSourceResolver::shared().displayIcon(member);
                batch.icons.append({icon, member.id(), folderTileSide, scale});
                batch.icons.append({icon, member.id(), cells.iconSize, scale});
            }
        }
    }
    return batch;
}

namespace {

// The labels cut to fit that the cache lacks, drawn here, up to half the cache; whether any was
// drawn.
bool drawLabels(const QList<FolderLabelRasterizer::WarmRequest>& requests) {
    FolderLabelRasterizer& labels = FolderLabelRasterizer::shared();
    bool drew = false;
    for (const FolderLabelRasterizer::WarmRequest& request :
         requests.first(std::min(requests.size(), FolderLabelRasterizer::countLimit / 2))) {
        const QString text = GridBitmapWarmup::labelText(request.text, request.font, request.size.width());
        // label() stands left of the ||, so it runs even after an earlier label was drawn; the
        // other way round, drawing would stop at the first success.
        if (!labels.cached(text, request.font, request.color, request.size, request.scale))
            drew = labels.label(text, request.font, request.color, request.size, request.scale).has_value() ||
                   drew;
    }
    return drew;
}

} // namespace

void GridBitmapWarmup::warm(const Batch& batch, std::function<void(bool drewAny)> completion) {
    IconRasterizer& rasterizer = IconRasterizer::shared();
    QList<IconRasterizer::WarmRequest> missing;
    // Noted before the warm-up starts, because only icons absent now and cached afterwards count
    // as drawn.
    for (const IconRasterizer::WarmRequest& request : batch.icons) {
        if (!rasterizer.cached(request.key, request.pointSize, request.scale))
            missing.append(request);
    }
    // The whole batch, cached icons too, so that the warm limits fall on the same requests each
    // time and what they leave out is never drawn in turns.
    rasterizer.warmInBackground(batch.icons, [labels = batch.labels, missing,
                                              completion = std::move(completion)] {
        // Those that could not be drawn (no usable source, past the warm limits) stay missing.
        const bool drewIcons = std::any_of(missing.cbegin(), missing.cend(), [](const auto& request) {
            return IconRasterizer::shared().cached(request.key, request.pointSize, request.scale).has_value();
        });
        if (labels.isEmpty()) {
            completion(drewIcons);
            return;
        }
        // Labels go to their own queue, and completion is then sent on to the main queue; without
        // labels it runs straight from the rasterizer's callback.
        labelQueue().async([labels, drewIcons, completion] {
            const bool drewLabels = drawLabels(labels);
            DispatchQueue::main().async(
                [drewIcons, drewLabels, completion] { completion(drewIcons || drewLabels); });
        });
    });
}

void GridBitmapWarmup::warmFor(QWidget* grid, const QList<LauncherItem>& items,
                               const LauncherLayoutCells& cells, std::function<void()> onDrawn) {
    warm(makeBatch(items, cells, grid->devicePixelRatioF()),
         [grid = QPointer(grid), onDrawn = std::move(onDrawn)](bool drewAny) {
             // A batch that was already cached does not call onDrawn, so a grid that warms again
             // from there comes to rest.
             if (grid && drewAny)
                 onDrawn();
         });
}
