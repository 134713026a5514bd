#pragma once

#include "Features/Launcher/Presentation/Pop/DockContainerPagerGeometry.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerInput.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerPainter.h"
#include "Platform/Animation/AnimatedValue.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class DockContainerDragGrid;
class DockContainerPagerModel;
class LauncherDragController;
class LauncherDragPreviewView;
class LauncherPreferences;

// The Dock popup's content: a glass plate with the selected collection's name on top and a strip of
// pages, one per collection, of which one is visible. Pages turn with a trackpad swipe, a horizontal
// wheel, the arrow keys (through the window's notifications) or a pointer drag; a page with more rows
// than fit scrolls vertically (DockContainerPagerInput). A click on an icon reports its bundle path.
// DockContainerPagerPainter draws it. With "popDragEnabled" an icon of the selected page can be
// dragged to another slot: the shared drag engine reorders the page live (the cells slide to their
// new places) and the drop reports the page's new order. Main thread.
class DockContainerPager : public QWidget {
    Q_OBJECT

public:
    static constexpr double cellHeight = DockContainerPagerGeometry::cellHeight;
    static constexpr double rowSpacing = DockContainerPagerGeometry::rowSpacing;
    static constexpr double columnSpacing = DockContainerPagerGeometry::columnSpacing;
    static constexpr double headerBand = DockContainerPagerGeometry::headerBand;
    static constexpr double pickupScale = 1.08;
    static constexpr double previewLabelWidth = 96;

    struct Callbacks {
        std::function<void(const QString& path)> onOpen;
        std::function<void(int index)> onSelect;
        std::function<void(const QString& id, const QStringList& paths)> onReorder;
    };

    DockContainerPager(DockContainerPagerModel& model, LauncherPreferences& preferences, Callbacks callbacks,
                       QWidget* headerMenu = nullptr, QWidget* parent = nullptr);
    ~DockContainerPager() override;

    // Derived geometry of the popup grid ("popColumns" and "popRows", 2 to 10).
    DockContainerPagerGeometry geometry() const;
    int columns() const { return geometry().columns; }
    int rows() const { return geometry().rows; }
    double cellWidth() const { return geometry().cellWidth(); }
    double pageWidth() const { return geometry().pageWidth(); }
    double viewportHeight() const { return geometry().viewportHeight(); }
    int iconSize() const { return geometry().iconSize(); }
    int labelFontSize() const { return geometry().labelFontSize(); }
    QSize sizeHint() const override;

    // An opaque plate, for a screen without a compositor to show what lies beneath.
    void setOpaqueGlass(bool opaque);

    double scrollOffset() const { return m_scrollOffset; }
    // The horizontal position of the page strip: 0 shows the first page, -pageWidth the second.
    double stripOffset() const { return m_strip.value(); }
    double revealProgress() const { return m_reveal.value(); }
    const DockContainerPagerPainter& painter() const { return m_painter; }
    // The top-left corner of a slot inside its page, below the header band and the scroll.
    QPointF position(int slot) const;
    // The bundle path of the icon under a point of the widget, on the selected page.
    std::optional<QString> entryAt(const QPointF& point) const;

    // The drag engine and its grid: made when the pager is shown or dragging is switched on, kept
    // for the pager's life. None before.
    LauncherDragController* drag() const { return m_drag.get(); }
    DockContainerDragGrid* dragGrid() const { return m_dragGrid; }
    // The frame of a slot of the selected page in the window's coordinates.
    QRectF slotFrameInWindow(int slot) const;
    // Scrolls the rows while a dragged icon is held near the top or bottom of the page (window
    // coordinates): up to 12 points a call, then the engine's hover step runs again.
    void autoScroll(QPointF windowPoint);

    // Whether a frame was drawn since the pager was made.
    bool hasPainted() const { return m_hasPainted; }

Q_SIGNALS:
    // After each frame drawn.
    void painted();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;
    void showEvent(QShowEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    friend class DockContainerPagerInput;

    double maxScrollForCurrent() const;
    void setScrollOffset(double offset);
    void setHovered(const std::optional<QString>& hovered);
    // The strip away from the selected page by `offset`, under the fingers.
    void moveStrip(double offset);
    void settleOnPage(int page);
    void syncPage();
    void invalidatePages();
    void setUpDragIfNeeded(bool dragEnabled);
    void startItemDrag(const QString& id, QPointF pressAt);
    void registerFrames();
    void resetShownOrder();
    void slideToNewOrder();
    QPointF shownOrigin(const QString& id, int slot) const;
    bool isDragging() const;
    void updatePreview();

    DockContainerPagerModel& m_model;
    LauncherPreferences& m_preferences;
    Callbacks m_callbacks;
    QPointer<QWidget> m_headerMenu;

    AnimatedValue<double> m_strip;
    AnimatedValue<double> m_reveal;
    double m_scrollOffset = 0;
    bool m_opaqueGlass = false;
    bool m_hasPainted = false;
    std::optional<QString> m_hovered;
    DockContainerPagerPainter m_painter;
    DockContainerPagerInput m_input;

    // Dragging icons.
    std::unique_ptr<LauncherDragController> m_drag;
    DockContainerDragGrid* m_dragGrid = nullptr;
    LauncherDragPreviewView* m_preview = nullptr;
    QSet<QString> m_registeredFrames;
    QStringList m_shownIDs;
    QHash<QString, QPointF> m_slideFrom;
    AnimatedValue<double> m_slide;
};
