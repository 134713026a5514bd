#pragma once

#include "Features/Launcher/Public/LauncherItem.h"
#include "Platform/Animation/AnimatedValue.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <optional>

// The picture of one dragged item that floats under the pointer: the item's icon (a folder's glass
// tile with up to nine member icons) and, when asked, its name below, lifted by a shadow. Each time it
// is shown it grows from 0.85 of its pick-up scale to the full pick-up scale while its shadow
// deepens. It takes no mouse events. The owner places it with `setCenter` in its parent's
// coordinates; a move repaints only the rectangles it left and entered, since the picture and its
// pre-blurred shadows are drawn once per item, size and display scale. Main thread only.
class LauncherDragPreviewView : public QWidget {
    Q_OBJECT

public:
    static constexpr double defaultIconSize = 72;
    static constexpr double defaultLabelFontSize = 13;
    static constexpr double defaultLabelWidth = 96;
    static constexpr double defaultPickupScale = 1.08;
    // The scale the pick-up starts from, relative to `pickupScale`.
    static constexpr double appearStartScale = 0.85;
    static constexpr double labelSpacing = 8;

    struct Props {
        LauncherItem item = LauncherItem::empty(QString());
        // Not positive: 72 points.
        double iconSize = defaultIconSize;
        double labelWidth = defaultLabelWidth;
        bool showLabel = true;
        // Not positive: 13 points.
        double labelFontSize = defaultLabelFontSize;
        double pickupScale = defaultPickupScale;
        // The folder tile's glass.
        double materialOpacity = 0.72;

        friend bool operator==(const Props&, const Props&) = default;
    };

    // What the preview draws now, in its parent's coordinates.
    struct Geometry {
        QPointF center;
        // The picture's side and the label's box before scaling; no label box when none is drawn.
        double iconSize = 0;
        double labelFontSize = 0;
        std::optional<QSizeF> labelSize;
        // The stack of picture and label, centred on `center`, scaled by `scale`.
        QRectF stackRect;
        double scale = 1;
        // Member icons on a folder's tile; 0 for anything else.
        int folderTileCount = 0;
    };

    explicit LauncherDragPreviewView(QWidget* parent = nullptr);

    // Equal props change nothing.
    void setProps(const Props& props);
    const Props& props() const { return m_props; }
    void setCenter(QPointF centerInParent);
    QPointF center() const { return m_center; }
    Geometry previewGeometry() const;
    // The pick-up progress: 0 when shown, 1 at rest.
    double appearProgress() const { return m_appear.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Layout {
        double iconSize;
        double labelFontSize;
        bool showsLabel;
        QSizeF labelSize;
        QSizeF stackSize;
    };

    Layout layout() const;
    // The widget's size: the stack at its largest scale with room for the deepest shadow, and for
    // the pick-up's overshoot while that plays.
    QSizeF extent() const;
    void place();
    void render();
    QImage renderPicture(const Layout& layout, double scale) const;

    Props m_props;
    QPointF m_center;
    AnimatedValue<double> m_appear{0};
    // The stack drawn at the pick-up scale, its silhouette blurred for the two shadows, and the
    // picture over its resting shadow in one bitmap: a move at rest is one unscaled blit.
    QImage m_picture;
    QImage m_liftShadow;
    QImage m_deepShadow;
    QImage m_settled;
    double m_renderedScale = 0;
};
