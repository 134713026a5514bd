#pragma once

#include "Host/IconImage.h"

#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// A folder as it sits in a grid cell: a square glass plate with up to nine member icons in a 3 x 3
// preview. Drawn by one paint function into the cell's own painter; it takes no hits.
namespace FolderContainerView {

struct FolderTile {
    QString key; // the app's icon cache key
    IconImage image;
};

inline constexpr double cornerRadiusRatio = 0.26;
inline constexpr int previewSlots = 9;

// Where the plate and the shown preview tiles sit for `tileCount` tiles.
struct Geometry {
    QRectF plate; // scaled by glassScale about the centre
    double plateRadius = 0;
    QList<QRectF> slots; // the first min(tileCount, 9) preview slots, in folder order
};
Geometry geometry(const QRectF& bounds, qsizetype tileCount, double side, double radiusRatio,
                  double glassScale);

// Draws into the `side` x `side` square centred in `bounds`. `glassScale` scales the plate about its
// centre; the preview grid keeps its size. `showsRing` is accepted but changes nothing.
void paint(QPainter& painter, const QRectF& bounds, const QList<FolderTile>& tiles, double side,
           double radiusRatio, bool showsRing, double glassScale, double materialOpacity, double scale);

} // namespace FolderContainerView
