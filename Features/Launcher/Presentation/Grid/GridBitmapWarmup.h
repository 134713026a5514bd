#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Features/Launcher/Public/LauncherItem.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// Draws the icon and label bitmaps the grid's cells will ask for ahead of time, on the rasterizers'
// warm queues, so that cells find them cached instead of drawing on the main thread. A grid asks for
// the cells it can show soon (the page shown and those beside it, the rows in view and a view's
// height of rows each way) and asks again as it pages or scrolls.
namespace GridBitmapWarmup {

struct Batch {
    QList<IconRasterizer::WarmRequest> icons;
    QList<FolderLabelRasterizer::WarmRequest> labels;
};

// The font and colour of every label under a grid icon; cells look labels up with the same values.
QFont labelFont(double pointSize);
QColor labelColor();
// The text of a name's label bitmap: the name, or when it is wider than `width` the name cut to fit
// and ended with an ellipsis. Measured once per name, font and width (the warm-up measures on its
// own queue, so cells find the answer remembered); safe on any thread.
QString labelText(const QString& name, const QFont& font, double width);

// Every bitmap the grid needs for `items`, in their order: per app its icon and label; per folder
// its label and, for each member its glass shows, the member's icon at the glass's mini-icon side
// and at the full icon size. Empty when the icon size is not positive. The label requests hold the
// whole names: `warm` cuts them to the label width off the main thread.
Batch makeBatch(const QList<LauncherItem>& items, const LauncherLayoutCells& cells, double scale);

// Draws what the caches lack of `batch` (nearest first: the icon rasterizer takes no more than its
// warm limits): icons first, labels (cut to fit on a queue of their own) once the icons are drawn,
// then `completion` on the main thread, told whether any bitmap was drawn. A batch the caches
// already hold draws nothing; one they cannot hold draws what fits, once.
void warm(const Batch& batch, std::function<void(bool drewAny)> completion);
// Warms `items` for a grid at its display scale; `onDrawn` runs on the main thread once the warm-up
// drew anything, unless the grid is gone by then.
void warmFor(QWidget* grid, const QList<LauncherItem>& items, const LauncherLayoutCells& cells,
             std::function<void()> onDrawn);

} // namespace GridBitmapWarmup
