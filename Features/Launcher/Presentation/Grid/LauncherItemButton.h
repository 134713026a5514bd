#pragma once

#include "Features/Launcher/Presentation/Folder/FolderContainerView.h"
#include "Features/Launcher/Public/LauncherItem.h"
#include "Platform/Animation/AnimatedValue.h"

#include <QImage>
#include <QMargins>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

// The tile of one grid item drawn as a button: the icon slot (an app's icon, or a folder's glass with
// up to nine mini icons), the label under it, and the states a drag gives a tile: the slot springs
// larger while selected, and the glass (a folder's own, or one behind an app) grows while a drop
// would add to it. A click reports the tile's frame in window coordinates. Equal props leave the
// tile alone.
class LauncherItemButton : public QWidget {
    Q_OBJECT

public:
    struct Props {
        LauncherItem item = LauncherItem::empty(QString());
        double iconSize = 0;
        double labelWidth = 0;
        double labelFontSize = 13;
        double labelGap = 0;
        double labelHeight = 0; // 0: the label takes its natural height
        double contentPadding = 0;
        bool isSelected = false;
        bool showAppNameBelowIcon = true;
        bool isRenaming = false;
        bool isDropTarget = false;
        bool isCombineCandidate = false;
        bool isDragging = false;
        bool canDrag = false;
        std::optional<QImage> rasterizedIcon;
        std::optional<QImage> rasterizedLabel;
        double materialOpacity = 0.72;

        // Items compare by what they show; images by identity.
        friend bool operator==(const Props& a, const Props& b);
    };

    static constexpr double selectedScale = 1.25;
    static constexpr double dropTargetGlassScale = 1.25;
    static constexpr int maximumTiles = 9;

    // The animated part of the tile: the icon slot's scale and how far the drop-target state has
    // come in (0 not a target, 1 the target).
    struct Motion {
        double slotScale = 1;
        double dropTarget = 0;
    };
    static Motion restingMotion(const Props& props);

    explicit LauncherItemButton(QWidget* parent = nullptr);

    std::function<void(const LauncherItem&, QRectF frameInWindow)> onTap = [](const LauncherItem&, QRectF) {};
    // A press moved 4 points with `canDrag` set: the press point and the tile's frame, in the window.
    std::function<void(const LauncherItem&, QPointF pressInWindow, QRectF frameInWindow)> onStartDrag =
        [](const LauncherItem&, QPointF, QRectF) {};

    // Answers whether anything changed.
    bool setProps(const Props& props);
    const Props& props() const { return m_props; }
    // Room around the tile's frame that the button covers to draw what reaches past it (the label
    // bitmap, the selected tile's growth); presses there are not the tile's.
    void setOverflow(const QMargins& overflow);
    static QMarginsF overflow(const Props& props, QSizeF size);
    // The tile's frame inside the button.
    QRect bounds() const { return rect().marginsRemoved(m_overflow); }
    // That frame in the parent's coordinates.
    QRect cellFrame() const { return bounds().translated(pos()); }

    static bool isVisuallySameItem(const LauncherItem& a, const LauncherItem& b);
    static QList<FolderContainerView::FolderTile> folderTiles(const LauncherItem& item);
    static void paint(QPainter& painter, const QRectF& bounds, const Props& props, double scale,
                      Motion motion);
    // What the tile presents now, mid-animation included.
    Motion motion() const { return {m_slotScale.value(), m_dropTarget.value()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF frameInWindow() const;
    // Selection springs the slot; the drop-target state moves as a reorder does.
    void animateMotion(const Props& props, bool isFirst);

    Props m_props;
    double m_appliedScale = 0;
    bool m_pressed = false;
    std::optional<QPointF> m_pressInWindow;
    QMargins m_overflow;
    AnimatedValue<double> m_slotScale{1};
    AnimatedValue<double> m_dropTarget{0};
};
