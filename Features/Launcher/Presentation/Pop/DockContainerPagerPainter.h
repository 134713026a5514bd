#pragma once

#include "Features/Launcher/Presentation/Pop/DockContainerPagerGeometry.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QString>

#include <functional>
#include <optional>

struct DockContainerEntry;
class DockContainerPagerModel;
class QPainter;

// Paints the Dock popup: the glass plate, the strip of pages, the selected collection's name, the
// hovered icon and the hints. Each cell (icon and label) is drawn once into an image, each page once
// from its cells, so turning moves a single bitmap. Main thread.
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

    void paint(QPainter& painter, const Scene& scene);
    // Every cell and page is drawn again at the next paint (labels, palette, size or scale changed).
    void invalidate();
    // One page is drawn again (its order changed).
    void invalidatePage(int page);

private:
    void paintStrip(QPainter& painter, const Scene& scene);
    void paintLivePage(QPainter& painter, const Scene& scene, int page, double x);
    void paintHeader(QPainter& painter, const Scene& scene) const;
    void paintHint(QPainter& painter, const Scene& scene, const QRectF& rect, const QString& key) const;
    void paintHover(QPainter& painter, const Scene& scene) const;
    const QImage& pageImage(const Scene& scene, int page);
    QImage renderPage(const Scene& scene, int page);
    const QImage& cellImage(const Scene& scene, const DockContainerEntry& entry);

    QList<QImage> m_pageImages;
    QHash<QString, QImage> m_cellImages;
};
