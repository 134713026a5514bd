#pragma once

#include "Features/Launcher/Presentation/Pop/DockContainerEntry.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerGeometry.h"

#include <QHash>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class DockContainerPagerModel;
class QPainter;
class QWidget;

// Paints the Dock popup: the glass plate, the strip of pages (fading in over the top 56 points),
// the selected collection's name, the hovered icon and the hints. Only the cells in view are drawn,
// each from an image of its icon and label made once. An icon the rasterizer does not hold yet is
// asked of its background warm-up, with the rows a viewport above and below and the first rows of
// the pages on either side, and its cell shows once it has come: painting decodes no icon, but one
// the warm-up could not draw. Main thread.
class DockContainerPagerPainter {
public:
    static constexpr double cornerRadius = 30;
    static constexpr double topFadeHeight = 56;
    static constexpr double hoverScale = 1.25;

    struct Scene {
        DockContainerPagerGeometry geometry;
        const DockContainerPagerModel* model = nullptr;
        QRectF bounds;
        QPalette palette;
        double scale = 1;
        double reveal = 1;
        double materialOpacity = 1;
        double strip = 0;
        double scroll = 0;
        bool showsLabels = true;
        std::optional<QString> hovered;
        // The selected page drawn cell by cell where each stands now (a drag, a reorder sliding).
        bool livePage = false;
        std::function<QPointF(const QString& id, int slot)> liveOrigin;
        std::function<bool(const DockContainerEntry&)> isLifted;
    };

    // `widget` is repainted when warmed icons arrive.
    explicit DockContainerPagerPainter(QWidget* widget);

    void paint(QPainter& painter, const Scene& scene);
    // The cells are drawn again at the next paint (labels, palette, size or scale changed).
    void invalidate();

    // Cells of the current window that have their image.
    qsizetype cellImageCount() const { return m_cellImages.size(); }

private:
    void paintStrip(QPainter& painter, const Scene& scene);
    void paintPage(QPainter& painter, const Scene& scene, int page, double x);
    void paintHeader(QPainter& painter, const Scene& scene) const;
    void paintHint(QPainter& painter, const Scene& scene, const QRectF& rect, const QString& key) const;
    void paintHover(QPainter& painter, const Scene& scene);
    const QImage* cellImage(const Scene& scene, const DockContainerEntry& entry);
    QImage drawCell(const Scene& scene, const DockContainerEntry& entry, const QImage& icon) const;
    std::optional<QImage> icon(const Scene& scene, const DockContainerEntry& entry, double side);
    QList<DockContainerEntry> visibleEntries(const Scene& scene) const;
    QList<DockContainerEntry> nearbyEntries(const Scene& scene) const;
    void warm(const Scene& scene, const QList<DockContainerEntry>& entries, double side);
    void forgetFarCells(const Scene& scene);

    QPointer<QWidget> m_widget;
    QHash<QString, QImage> m_cellImages;
    // Icons asked of the warm-up, by entry key and pixel side; true once the warm-up answered.
    QHash<QString, bool> m_warmed;
    // Counts the invalidations: an answer for an earlier count is stale.
    quint64 m_warmEpoch = 0;
    QImage m_layer;
    quint64 m_generation = 0;
    int m_cellIconSize = 0;
    double m_cellScale = 0;
};
