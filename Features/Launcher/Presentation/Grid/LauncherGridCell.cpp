/*
 * Turns one grid item and its flags into what a view draws: content() for apps and empty cells,
 * buttonProps() for folders, and frame() for the place in the slot. Both builders ask the drag and
 * rename controllers about the item by id, but let the answers through only for an interactive
 * cell, so a page image carries none of that state. Bitmaps come from shared rasterizers, which
 * draw on demand or only look in their caches, depending on drawsBitmaps.
 */
#include "Features/Launcher/Presentation/Grid/LauncherGridCell.h"

#include "Features/Launcher/Domain/LauncherCellLayout.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameField.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include <algorithm>
#include <cmath>

// A rename plays no part here, so the block keeps its height and the icon its place while the
// field stands in for the label.
bool LauncherGridCell::reservesLabel() const {
    return LauncherCellLayout::reservesLabel(showsNames, item.name());
}

std::optional<QImage> LauncherGridCell::rasterizedLabel(double scale) const {
    const QString name = item.name();
    if (name.isEmpty())
        return std::nullopt;
    // A name wider than the cell is cut to fit with an ellipsis, as the warm-up drew it.
    const QFont font = GridBitmapWarmup::labelFont(cells.labelFontSize);
    const QString text = GridBitmapWarmup::labelText(name, font, cells.cellWidth);
    const QSizeF size(cells.cellWidth, cells.labelHeight);
    FolderLabelRasterizer& labels = FolderLabelRasterizer::shared();
    return drawsBitmaps ? labels.label(text, font, GridBitmapWarmup::labelColor(), size, scale)
                        : labels.cached(text, font, GridBitmapWarmup::labelColor(), size, scale);
}

// When only the caches are asked, an app without an icon yields an optional that holds a null
// image, not an empty optional. LauncherGridPage::snapshot() counts the former as present; an
// empty one would mark the page incomplete.
std::optional<QImage> LauncherGridCell::rasterizedIcon(const AppInfo& app, double scale) const {
    IconRasterizer& icons = IconRasterizer::shared();
    const IconImage source = IconSourceResolver::shared().displayIcon(app);
    if (drawsBitmaps)
        return icons.rasterized(source, app.id(), cells.iconSize, scale);
    // An app without an icon has nothing to wait for.
    if (source.isNull())
        return QImage();
    return icons.cached(app.id(), cells.iconSize, scale);
}

LauncherCellView::Content LauncherGridCell::content(const LauncherDragController& drag,
                                                    const LauncherRenameController& rename,
                                                    double scale) const {
    const QString id = item.id();
    const QString name = item.name();
    const bool isRenaming = rename.isEditing(id);
    LauncherCellView::Content content;
    content.itemID = id;
    content.itemName = name;
    if (const AppInfo* app = item.appInfo())
        content.icon = rasterizedIcon(*app, scale);
    content.label = rasterizedLabel(scale);
    // The label gives way only where a rename field takes its place; a page that is not
    // interactive has no field and keeps the name.
    content.showsLabel = LauncherCellLayout::showsLabel(showsNames, name, isRenaming && isInteractive);
    content.reservesLabelSpace = reservesLabel();
    content.iconSize = cells.iconSize;
    content.labelWidth = cells.cellWidth;
    content.labelHeight = cells.labelHeight;
    content.labelFontSize = cells.labelFontSize;
    content.labelGap = cells.iconLabelGap;
    content.isSelected = isSelected;
    content.isDropTarget = isInteractive && !isHidden && drag.isDropTarget(id);
    content.materialOpacity = materialOpacity;
    content.isDimmed = isHidden || (isInteractive && drag.isDraggingItem(id));
    content.isEnabled = isInteractive && !isHidden;
    content.canActivate = content.isEnabled && !isRenaming;
    content.canDrag = content.isEnabled && drag.canDrag(item) && !isRenaming;
    content.frameEpoch = frameEpoch;
    return content;
}

// Padding goes around the block, so the frame can be wider than the slot: with a cell width of
// 100, a block of 100 and a padding of 6 it is 112 wide and starts 6 left of the slot. The bottom
// edge, padding included, meets the bottom of the slot.
QRectF LauncherGridCell::frame(QPointF slot) const {
    const QSizeF block = LauncherCellLayout::blockSize(cells.iconSize, cells.cellWidth, cells.iconLabelGap,
                                                       cells.labelHeight, reservesLabel());
    const QSizeF size(block.width() + 2 * cells.contentPadding, block.height() + 2 * cells.contentPadding);
    return {slot.x() + (cells.cellWidth - size.width()) * 0.5, slot.y() + cells.cellHeight - size.height(),
            size.width(), size.height()};
}

QRectF LauncherGridCell::renameFieldFrame(const QRectF& frame, double fieldHeight) const {
    const double width = cells.cellWidth + 2 * LauncherRenameField::horizontalPadding;
    // Retraces the cell from its top: with a frame top of 0, padding 4, icon 72 and gap 8, the
    // label band starts at 84.
    const double bandTop = frame.top() + cells.contentPadding + cells.iconSize + cells.iconLabelGap;
    const double centreY = LauncherCellLayout::labelCentreY(bandTop, cells.labelHeight, fieldHeight);
    return {frame.center().x() - width * 0.5, centreY - fieldHeight * 0.5, width, fieldHeight};
}

// Unlike content(), this sets no enabled flag and no frame epoch: the page itself keeps presses
// from a hidden folder and reports its frame.
LauncherItemButton::Props LauncherGridCell::buttonProps(const LauncherDragController& drag,
                                                        const LauncherRenameController& rename,
                                                        double scale) const {
    const QString id = item.id();
    const QString name = item.name();
    LauncherItemButton::Props props;
    props.item = item;
    props.iconSize = cells.iconSize;
    props.labelWidth = cells.cellWidth;
    props.labelFontSize = cells.labelFontSize;
    props.labelGap = cells.iconLabelGap;
    props.labelHeight = cells.labelHeight;
    props.contentPadding = cells.contentPadding;
    props.isSelected = isSelected;
    props.showAppNameBelowIcon = showsNames;
    props.isRenaming = isInteractive && rename.isEditing(id);
    props.isDropTarget = isInteractive && drag.isDropTarget(id);
    props.isCombineCandidate = isInteractive && drag.isCombineCandidate(id);
    props.isDragging = isHidden || (isInteractive && drag.isDraggingItem(id));
    props.canDrag = isInteractive && !isHidden && drag.canDrag(item);
    props.rasterizedLabel = rasterizedLabel(scale);
    props.materialOpacity = materialOpacity;
    return props;
}
