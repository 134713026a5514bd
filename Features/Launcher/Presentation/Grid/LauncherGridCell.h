#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Features/Launcher/Presentation/Grid/LauncherItemButton.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QRectF>

class LauncherDragController;
class LauncherRenameController;

// One grid position: what its cell shows and where in its slot it sits. Apps, folders and empty
// cells are drawn by the cell view; its flags come from the drag engine, the rename and the
// preferences each time the page is evaluated.
struct LauncherGridCell {
    LauncherItem item;
    LauncherLayoutCells cells;
    int frameEpoch = 0;
    bool showsNames = true;
    bool isSelected = false;
    bool isHidden = false;
    bool isInteractive = false;

    double materialOpacity = 0.72;
    // False for a cell off screen: its icon and label come only from the rasterizers' caches (the
    // background warm-up fills them), none is drawn for it here.
    bool drawsBitmaps = true;

    // Apps and empty cells.
    LauncherCellView::Content content(const LauncherDragController& drag,
                                      const LauncherRenameController& rename, double scale) const;
    // Folders. The label band keeps the grid's label height, so folder icons line up with app icons.
    LauncherItemButton::Props buttonProps(const LauncherDragController& drag,
                                          const LauncherRenameController& rename, double scale) const;
    // The cell's view in the page, for the slot whose top-left corner is `slot`: the icon and label
    // block, centred on the slot's width and standing on the slot's bottom.
    QRectF frame(QPointF slot) const;

    // The rename field of `fieldHeight` for the cell at `frame`: the label's width plus the field's
    // padding, centred on the label's line, so the name being edited stays where it was drawn and
    // the field, taller than the label, does not reach over the icon.
    QRectF renameFieldFrame(const QRectF& frame, double fieldHeight) const;

private:
    bool reservesLabel() const;
    std::optional<QImage> rasterizedLabel(double scale) const;
    std::optional<QImage> rasterizedIcon(const AppInfo& app, double scale) const;
};
