/*
 * Turns a flight's content and one progress value into rectangles and opacities, keeping no state.
 * `labelBoxes` measures the labels first, and `frame` then matches those boxes to items by index.
 * The glass follows an eased curve while the icons move linearly, and the labels wait at their
 * final place.
 */
#include "Features/Launcher/Presentation/Folder/FolderFlightGeometry.h"

#include "Features/Launcher/Presentation/FolderPresentation/FolderHandoff.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"

#include <algorithm>
#include <cmath>

namespace {

double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

QFont FolderFlightGeometry::labelFont(double pointSize) {
    return AppTypography::label(pointSize, QFont::DemiBold);
}

QColor FolderFlightGeometry::labelColor() {
    return AppColor::textPrimary();
}

QList<QSizeF> FolderFlightGeometry::labelBoxes(const FolderFlightLayerContent& content) {
    QList<QSizeF> boxes;
    boxes.reserve(content.items.size());
    for (const FolderFlightLayerItem& item : content.items) {
        if (!item.labelText || item.labelText->isEmpty()) {
            // An item without a label still takes a place in the list, because `frame` looks boxes
            // up by item index.
            boxes.append(QSizeF());
            continue;
        }
        const QFont font = labelFont(item.labelFontSize);
        boxes.append(FolderLabelRasterizer::bitmapSize(content.labelSize, font, *item.labelText));
    }
    return boxes;
}

FolderFlightFrame FolderFlightGeometry::frame(const FolderFlightLayerContent& content,
                                              const QList<QSizeF>& labelBoxes, double progress,
                                              bool coversPanel) {
    const double p = std::clamp(progress, 0.0, 1.0);
    const double a = FolderHandoff::flightAlpha(p);
    const double f = coversPanel ? 1 : a;

    FolderFlightFrame frame;
    frame.scrimOpacity = content.isFullscreen ? 0 : content.scrimMaxAlpha * p;

    // Fast at first, then slowing: at p = 0.5, e is 1 - 0.5^2.2, about 0.78, while the icons are
    // only halfway. The clamp on p keeps the power's base from going negative, which would give
    // NaN.
    const double e = 1 - std::pow(1 - p, 2.2);
    const QRectF& from = content.collapsedGlass;
    const QRectF& to = content.expandedGlass;
    frame.glass = QRectF(lerp(from.x(), to.x(), e), lerp(from.y(), to.y(), e),
                         lerp(from.width(), to.width(), e), lerp(from.height(), to.height(), e));
    // The radius is capped at half the shorter side: a 40 x 60 glass gets at most 20.
    const double shorter = std::min(frame.glass.width(), frame.glass.height());
    frame.glassRadius =
        std::min(shorter / 2, std::max(0.0, lerp(content.collapsedRadius, content.expandedRadius, e)));
    frame.glassOpacity = a;

    const double targetIcon = std::max(1.0, content.targetIcon);
    frame.items.reserve(content.items.size());
    for (qsizetype i = 0; i < content.items.size(); ++i) {
        const FolderFlightLayerItem& item = content.items[i];
        FolderFlightFrame::Item out;
        out.iconOpacity = (item.isPreviewSlot ? 1 : FolderHandoff::ramp(p, 0.15, 0.7)) * f;
        const double side = std::max(4.0, item.previewTile + (targetIcon - item.previewTile) * p);
        const QPointF centre = item.collapsed + (item.expanded - item.collapsed) * p;
        out.icon = QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
        const QSizeF box = i < labelBoxes.size() ? labelBoxes[i] : QSizeF();
        if (item.labelText && !box.isEmpty()) {
            // Built from `expanded`, not the moving centre, so the label stays still. With an icon
            // of 64, a gap of 6 and a label height of 16, its centre lies 32 + 6 + 8 = 46 below
            // the icon's.
            const QPointF labelCentre(item.expanded.x(), item.expanded.y() + targetIcon / 2 +
                                                             content.labelGap +
                                                             content.labelSize.height() / 2);
            out.label = QRectF(labelCentre.x() - box.width() / 2, labelCentre.y() - box.height() / 2,
                               box.width(), box.height());
            // Hidden up to 0.72. After that the icon's opacity is a factor, so the label also
            // follows the hand-off fade unless `coversPanel` is set.
            out.labelOpacity = p > 0.72 ? out.iconOpacity * FolderHandoff::ramp(p, 0.72, 1.0) : 0;
        }
        frame.items.append(out);
    }
    return frame;
}
