/*
 * Copies a whole set of grid values in one field at a time, so each field that differs emits
 * `changed()` by itself, and a directly connected slot sees later fields still at their old
 * values.
 */
#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"

void LauncherGridMetrics::capture(const Values& values) {
    setContainerSize(values.containerSize);
    setColumnWidth(values.columnWidth);
    setAppHeight(values.appHeight);
    setIconSize(values.iconSize);
    setPageGap(values.pageGap);
    setLabelFontSize(values.labelFontSize);
    setLabelHeight(values.labelHeight);
    setLabelGap(values.labelGap);
    setContentPadding(values.contentPadding);
    setColumnSpacing(values.columnSpacing);
    setRowSpacing(values.rowSpacing);
    setColumns(values.columns);
    setScale(values.scale);
}
