#pragma once

#include "Features/Folder/Public/FolderGridLayout.h"
#include "Platform/DesignSystem/SurfaceTile.h"

#include <QList>
#include <QPointF>
#include <QRectF>

// One folder member placed for the folder flight: where its centre sits in the collapsed folder icon
// and where its icon sits in the open folder's grid.
struct SurfaceItem {
    SurfaceTile tile;
    QPointF collapsed;
    QPointF expanded;
    double previewTile = 0;
    bool isPreviewSlot = false; // one of the first nine, drawn in the collapsed preview

    const QString& id() const { return tile.id; }
    const QString& name() const { return tile.name; }
    const IconImage& icon() const { return tile.icon; }

    // Tile i: its preview slot in the 3 × 3 grid of `collapsedGlass` (the first nine; the rest sit at
    // the glass centre) and its grid slot in the open folder's `panel` (title strip included) laid out
    // by `layout`.
    static QList<SurfaceItem> make(const QList<SurfaceTile>& tiles, const FolderGridLayout::Metrics& layout,
                                   const QRectF& collapsedGlass, const QRectF& panel, double iconBox);

    friend bool operator==(const SurfaceItem&, const SurfaceItem&) = default;
};
