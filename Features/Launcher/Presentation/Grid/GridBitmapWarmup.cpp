#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"

#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/FolderCellSpec.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include "Host/Dispatch.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHashFunctions>
#include <QPalette>

#include <mutex>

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
    const QString key = font.key() + u'\n' + QString::number(width, 'g', 17) + u'\n' + name;
    LabelTexts& cache = labelTexts();
    {
        std::lock_guard guard(cache.lock);
        const auto found = cache.texts.constFind(key);
        if (found != cache.texts.cend())
            return *found;
    }
    const QFontMetricsF metrics(font);
    const QString text =
        metrics.horizontalAdvance(name) <= width ? name : metrics.elidedText(name, Qt::ElideRight, width);
    std::lock_guard guard(cache.lock);
    if (cache.texts.size() >= LabelTexts::limit)
        cache.texts.clear();
    cache.texts.insert(key, text);
    return text;
}

QString GridBitmapWarmup::signature(const QList<LauncherItem>& items, const QList<FolderInfo>& folders,
                                    const LauncherLayoutCells& cells) {
    size_t seed = qHash(items.size());
    for (const FolderInfo& folder : folders)
        seed = qHashMulti(seed, folder.id, folder.apps.size());
    seed = qHashMulti(seed, cells.iconSize, cells.cellWidth, cells.labelHeight);
    return QString::number(seed);
}

GridBitmapWarmup::Batch GridBitmapWarmup::makeBatch(const QList<LauncherItem>& items,
                                                    const LauncherLayoutCells& cells, double scale) {
    Batch batch;
    if (cells.iconSize <= 0)
        return batch;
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
            for (const AppInfo& member : folder->apps) {
                const IconImage icon = IconSourceResolver::shared().displayIcon(member);
                batch.icons.append({icon, member.id(), folderTileSide, scale});
                batch.icons.append({icon, member.id(), cells.iconSize, scale});
            }
        }
    }
    return batch;
}

void GridBitmapWarmup::warm(const Batch& batch, std::function<void()> completion) {
    if (batch.isEmpty()) {
        completion();
        return;
    }
    IconRasterizer::shared().warmInBackground(batch.icons, [labels = batch.labels, completion] {
        if (labels.isEmpty()) {
            completion();
            return;
        }
        labelQueue().async([labels, completion] {
            QList<FolderLabelRasterizer::WarmRequest> cut = labels;
            for (FolderLabelRasterizer::WarmRequest& request : cut)
                request.text = labelText(request.text, request.font, request.size.width());
            // Its completion comes on the main thread.
            FolderLabelRasterizer::shared().warmInBackground(cut, completion);
        });
    });
}
