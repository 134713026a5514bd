#pragma once

#include "Platform/Animation/AnimatedValue.h"

#include <QImage>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <limits>
#include <optional>

class QPainter;

// One application cell of an icon grid (also an empty cell): it blits the cached icon bitmap and the
// label bitmap (or, failing that, draws the name), springs the icon larger while selected, grows a
// folder's glass behind the icon while a drop on it would make a folder, turns a click into an
// activation and a press-and-move of 4 points into a drag start, and reports its frame in window
// coordinates. Everything it shows comes in one `Content`; applying an equal one does nothing.
class LauncherCellView : public QWidget {
    Q_OBJECT

public:
    struct Content {
        QString itemID;
        QString itemName;
        std::optional<QImage> icon;
        std::optional<QImage> label;
        bool showsLabel = true;
        bool reservesLabelSpace = true;
        double iconSize = 72;
        double labelWidth = 80;
        double labelHeight = 0; // 0: the text label takes its height from the font size
        double labelFontSize = 13;
        double labelGap = 8;
        bool isSelected = false;
        // The drag engine armed this cell as the target of a folder-making drop.
        bool isDropTarget = false;
        double materialOpacity = 0.72; // of the drop-target glass
        bool isDimmed = false;         // dragged elsewhere: invisible, ignores presses
        bool isEnabled = false;
        bool canActivate = false;
        bool canDrag = false;
        int frameEpoch = 0; // a new value forces the next frame report

        // Images compare by identity.
        friend bool operator==(const Content& a, const Content& b);
    };

    struct Callbacks {
        std::function<void(const QString& itemID, QRectF frameInWindow)> onActivate;
        std::function<void(const QString& itemID, QPointF pressInWindow, QRectF frameInWindow)> onStartDrag;
        std::function<void(const QString& itemID, QRectF frameInWindow)> onFrameChange;
        std::function<bool()> shouldSuppressClick;
    };

    static constexpr double dragThreshold = 4;
    static constexpr double defaultHoverScale = 1.25;
    // The drop-target glass's side, in icon sizes, and the scale it grows from as it appears.
    static constexpr double dropGlassScale = 1.25;
    static constexpr double dropGlassAppearScale = 0.85;

    // The animated part of what a cell shows: the icon's scale and how far the drop-target glass has
    // appeared (0 gone, 1 shown).
    struct Motion {
        double iconScale = 1;
        double dropGlass = 0;
    };

    explicit LauncherCellView(QWidget* parent = nullptr);

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    // Applies the content, then reports the frame (again after a new frame epoch). Answers whether
    // anything had to change: equal content at an unchanged device pixel ratio changes nothing.
    bool setContent(const Content& content, double hoverScale = defaultHoverScale);
    const Content& content() const { return m_content; }
    // Room around the cell's frame that the view covers to draw what reaches past it; presses there
    // are not the cell's.
    void setOverflow(const QMargins& overflow);
    // How far `content` drawn in a frame of `size` reaches past it: the label bitmap (its descenders
    // and shadow) below and at the sides, the selected icon's growth.
    static QMarginsF overflow(const Content& content, QSizeF size, double hoverScale = defaultHoverScale);
    // The cell's frame inside the view.
    QRect bounds() const { return rect().marginsRemoved(m_overflow); }
    // That frame in the parent's coordinates.
    QRect cellFrame() const { return bounds().translated(pos()); }

    // The icon's scale and the glass at rest for `content`.
    static Motion restingMotion(const Content& content, double hoverScale = defaultHoverScale);
    // Draws `content` into `bounds` as `motion` has it: the grid's snapshot pages draw their cells
    // with this too.
    static void paint(QPainter& painter, const QRectF& bounds, const Content& content, Motion motion);
    // What the view presents now, mid-animation included.
    Motion motion() const { return {m_iconScale.value(), m_dropGlass.value()}; }
    // Height of the text label when no label band height is given.
    static double textLabelHeight(const Content& content);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool apply(const Content& content, double hoverScale);
    // Springs the icon's scale and the glass towards what `content` asks for; a new view starts there.
    void animateMotion(const Content& content, double hoverScale, bool isFirst);
    QRectF frameInWindow() const;
    void reportFrame();

    Callbacks m_callbacks;
    Content m_content;
    double m_hoverScale = defaultHoverScale;
    double m_appliedScale = 0;
    int m_lastFrameEpoch = std::numeric_limits<int>::min();
    std::optional<QPointF> m_pressInWindow;
    std::optional<QRectF> m_lastReportedFrame;
    QMargins m_overflow;
    AnimatedValue<double> m_iconScale{1};
    AnimatedValue<double> m_dropGlass{0};
};
