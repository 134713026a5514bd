#pragma once

// The geometry of a folder's collapsed icon: a glass plate with a 3 × 3 grid of member previews.
namespace FolderCellSpec {

struct PreviewMetrics {
    double tile = 0;    // side of one preview tile
    double spacing = 0; // between tiles
    double padding = 0; // from the glass plate's edge to the first tile

    friend bool operator==(const PreviewMetrics&, const PreviewMetrics&) = default;
};

// The glass plate's side for an icon box of side x: the icon's visible side, at least 1.
double glassSide(double iconBox);
// The preview grid inside that plate. Tiles are never smaller than 4 points; whenever the plate has
// room, padding + 3 × tile + padding equals the glass side.
PreviewMetrics previewMetrics(double iconBox);

} // namespace FolderCellSpec
