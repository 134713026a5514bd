#include "Platform/IconRendering/FolderFlightAssets.h"

#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

FolderFlightAssets FolderFlightAssets::make(const QList<Member>& members, double targetIcon,
                                            const FolderGridLayout::CellSpec& cell, double scale) {
    FolderFlightAssets assets;
    if (members.isEmpty())
        return assets;
    QFont font = QGuiApplication::font();
    font.setPointSizeF(cell.labelFontSize > 0 ? cell.labelFontSize : font.pointSizeF());
    font.setWeight(QFont::DemiBold);
    const QColor color = QGuiApplication::palette().color(QPalette::WindowText);
    const QSizeF labelBox(cell.cellWidth, cell.labelHeight);
    for (const Member& member : members) {
        // A label shows when labels are on and the name is not empty (never while renaming, which
        // the flight does not do).
        const bool showsLabel = cell.showsLabel && !member.name.isEmpty();
        assets.items.append(Item{
            member.id, IconRasterizer::shared().cached(member.id, targetIcon, scale),
            showsLabel ? FolderLabelRasterizer::shared().cached(member.name, font, color, labelBox, scale)
                       : std::nullopt});
    }
    return assets;
}
