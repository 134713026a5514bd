#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Features/Launcher/Public/LauncherItem.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>

// Draws the icon and label bitmaps the grid's cells will ask for ahead of time, on the rasterizers'
// warm queues, so that cells find them cached instead of drawing on the main thread.
namespace GridBitmapWarmup {

struct Batch {
    QList<IconRasterizer::WarmRequest> icons;
    QList<FolderLabelRasterizer::WarmRequest> labels;

    bool isEmpty() const { return icons.isEmpty() && labels.isEmpty(); }
};

// The font and colour of every label under a grid icon; cells look labels up with the same values.
QFont labelFont(double pointSize);
QColor labelColor();
// The text of a name's label bitmap: the name, or when it is wider than `width` the name cut to fit
// and ended with an ellipsis. Measured once per name, font and width (the warm-up measures on its
// own queue, so cells find the answer remembered); safe on any thread.
QString labelText(const QString& name, const QFont& font, double width);

// Changes when the item count, a folder's id or member count, or the icon size, cell width or label
// height change; names and icons do not enter it, so a rename alone warms nothing. Valid within one
// run of the program.
QString signature(const QList<LauncherItem>& items, const QList<FolderInfo>& folders,
                  const LauncherLayoutCells& cells);

// Every bitmap the grid needs for `items`: per app its icon and label; per folder its label and each
// member's icon at the folder glass's mini-icon side and at the full icon size. Empty when the icon
// size is not positive. The label requests hold the whole names: `warm` cuts them to the label
// width off the main thread.
Batch makeBatch(const QList<LauncherItem>& items, const LauncherLayoutCells& cells, double scale);

// Icons first, labels (cut to fit on a queue of their own) once the icons are drawn, then
// `completion` on the main thread (at once for an empty batch).
void warm(const Batch& batch, std::function<void()> completion);

} // namespace GridBitmapWarmup
