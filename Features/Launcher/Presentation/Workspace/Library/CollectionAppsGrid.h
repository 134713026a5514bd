#pragma once

#include "Features/Launcher/Presentation/Grid/LauncherCellSlides.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CollectionAppsGridModel;
class LauncherDragController;

// The grid of an open collection card: a square cell per app, then the collapse tile. It owns the
// grid's own drag engine while it is on screen (created when it shows, a running drag cancelled and
// the engine dropped when it hides) and reports the cells' frames to it in window coordinates. In a
// grid that is not draggable (the apps in no collection) a click still opens an app; only dragging
// is off. A press between the cells goes on to the card behind the grid. The grid may hold every
// app: only the cells that show draw their icons now; those a page above and below take theirs from
// the background warm-up, and the others hold none.
class CollectionAppsGrid : public QWidget {
    Q_OBJECT

public:
    struct Props {
        std::shared_ptr<CollectionAppsGridModel> model;
        double side = 72;
        double spacing = 16;
        int columns = 1;
        bool isDraggable = false;

        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit CollectionAppsGrid(QWidget* parent = nullptr);
    ~CollectionAppsGrid() override;

    std::function<void(const AppInfo&)> onActivate = [](const AppInfo&) {};
    std::function<void()> onCollapse = [] {};
    // The drag engine started or stopped dragging.
    std::function<void(bool)> onDragActiveChange = [](bool) {};
    // The drag engine was created (on show) or is going away (on hide: none).
    std::function<void(LauncherDragController*)> onControllerChange = [](LauncherDragController*) {};

    // Lays the cells out again; inside an animation transaction the cells slide to their new places.
    void setProps(const Props& props);
    const Props& props() const { return m_props; }
    // The apps of the model changed.
    void sync();
    // The grid moved in its window without moving in its parent (the page scrolled): the cells report
    // their frames again.
    void reportFrames();
    // The part of the grid that shows, in its own coordinates (until told, all of it).
    void setVisibleBand(const QRectF& band);

    LauncherDragController* dragController() const { return m_drag; }
    LauncherCellView* cell(const QString& itemID) const { return m_cells.value(itemID); }
    QWidget* collapseTile() const { return m_collapse; }

    // Cell `index` in grid coordinates (the cell after the last app is the collapse tile).
    static QRectF cellRect(int index, double side, double spacing, int columns);
    // The size of the grid of `appCount` apps and the collapse tile.
    static QSizeF contentSize(int appCount, double side, double spacing, int columns);
    // The first and past-the-last of the first `count` cells whose rows meet `area` (grid coordinates).
    static std::pair<int, int> cellsIn(const QRectF& area, int count, double side, double spacing,
                                       int columns);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    class CollapseTile;

    void installDragControllerIfNeeded();
    void dropDragController();
    void dragStateChanged();
    LauncherCellView::Content content(const AppInfo& app, int index) const;
    std::optional<QImage> icon(const AppInfo& app, int index) const;
    // The cells a page above and below the band and the band's own, as first and past-the-last.
    std::pair<int, int> reach() const;
    // Gives the cells of the old and the new reach their icons; with `warmAhead` the ones ahead
    // are warmed.
    void updateIcons(std::pair<int, int> previous, bool warmAhead);
    QList<IconRasterizer::WarmRequest> nearRequests(const QList<AppInfo>& apps,
                                                    std::pair<int, int> reach) const;
    void reportFrame(const QString& itemID);

    Props m_props;
    QHash<QString, LauncherCellView*> m_cells;
    LauncherCellSlides m_slides;
    QWidget* m_collapse;
    QPointer<LauncherDragController> m_drag;
    bool m_reportedDragging = false;
    int m_frameEpoch = 0;
    std::optional<QRectF> m_band;
};
