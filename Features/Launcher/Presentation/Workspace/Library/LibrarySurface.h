#pragma once

#include "Features/Launcher/Application/LibraryCardFlowLayout.h"
#include "Features/Launcher/Application/LibraryMetrics.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Platform/Animation/AnimatedValue.h"
#include "Platform/DesignSystem/GlassStyle.h"

#include <QHash>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CollectionAppsGrid;
class DragPreviewLayer;
class LibrarySurfaceModel;
class QMenu;

// The library page's cards, painted from cached icon bitmaps: closed cards show their first apps
// in quadrants, the open card takes a row of its own with all its apps and the collapse tile.
// Opening and closing move the cards with the disclosure spring and cross-fade the card's content.
// Once the open card has settled its apps are the cells of a `CollectionAppsGrid`, a child that
// takes clicks and drags; while a card moves or fades, the surface paints its content itself.
class LibrarySurface : public QWidget {
    Q_OBJECT

public:
    // What lies under a point of the surface.
    struct Hit {
        enum class Kind { none, card, app, overflow, collapse };
        Kind kind = Kind::none;
        int section = -1;
        int app = -1;
    };

    LibrarySurface(LibrarySurfaceModel& model, const LibraryMetrics& metrics,
                   std::function<void(const AppInfo&)> onSelect, QWidget* parent = nullptr);
    ~LibrarySurface() override;

    void setMetrics(const LibraryMetrics& metrics);
    // Room kept clear above the first row and below the last, beyond the page padding: the bands
    // of the host that the cards may scroll through but do not rest in.
    void setInsets(double top, double bottom);
    const LibraryMetrics& metrics() const { return m_metrics; }
    // The tint of the cards' glass, the "materialOpacity" preference the launcher's other glass uses.
    void setMaterialOpacity(double opacity);
    double materialOpacity() const { return m_materialOpacity; }

    // The card frames as they are presented now (moving while the disclosure runs).
    QList<QRectF> cardFrames() const;
    Hit hitAt(const QPointF& point) const;
    // The large quadrant `quadrant` (0-3) of a closed card, in surface coordinates.
    QRectF quadrantRect(int section, int quadrant) const;
    // One cell of the open card's grid; the cell after the last app is the collapse tile.
    QRectF gridCellRect(int section, int index) const;
    // The first and past-the-last of the open card's first `count` cells whose rows meet `area`.
    std::pair<int, int> gridCellsIn(int section, const QRectF& area, int count) const;
    // The part of the surface its scroll area shows (all of it outside one).
    QRectF visibleBand() const;
    QRectF overflowRect(int section) const;
    bool isAnimating() const;
    // The open card's grid; shown only while the open card is settled.
    CollectionAppsGrid& grid() const { return *m_grid; }
    // The dragged app's picture above the cards.
    DragPreviewLayer& previewLayer() const { return *m_previewLayer; }
    // The app's name, or the text of the collapse or overflow tile, under a point.
    QString toolTipAt(const QPointF& point) const;
    // The menu of the app under a point: its collection submenu, and the entry that takes it out of
    // its collection when it is in one. None away from an app, or with nothing to offer.
    QMenu* makeContextMenu(const QPointF& point, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct CardFade;
    // A settled closed card drawn once: glass, icons and title, for the card's size and scale.
    struct CardPicture {
        QImage image;
        QSizeF size;
        quint64 iconGeneration = 0;
        // Every icon was drawn; otherwise the next paint draws the picture again.
        bool complete = false;
    };

    LibraryCardFlowLayout flowLayout() const;
    QList<QRectF> targetFrames() const;
    void relayout(bool animated);
    void expandedChanged();
    CardFade& fade(const QString& id);
    double closedOpacity(const QString& id) const;
    double expandedOpacity(const QString& id) const;
    QList<AppInfo> gridApps(int section) const;
    QRectF surfaceRect(int section) const;
    int gridColumns() const;
    QPointF gridOrigin(int section) const;
    void activate(const Hit& hit);
    // Shows the grid over the settled open card, or hides it.
    void updateGrid();
    bool showsGrid(int section) const;

    // The painters answer whether every icon they were to draw was there.
    bool paintCard(QPainter& painter, int section, const QRectF& clip) const;
    void drawCard(QPainter& painter, int section, const QRectF& frame, const QRectF& clip);
    std::optional<bool> settledForm(const QString& id) const;
    void dropPictures();
    bool paintClosedContent(QPainter& painter, int section) const;
    bool paintExpandedContent(QPainter& painter, int section, const QRectF& clip) const;
    bool paintIcon(QPainter& painter, const AppInfo& app, const QRectF& rect) const;
    void warmAhead() const;

    LibrarySurfaceModel& m_model;
    LibraryMetrics m_metrics;
    double m_materialOpacity = GlassStyle::standard().materialOpacity;
    double m_topInset = 0;
    double m_bottomInset = 0;
    std::function<void(const AppInfo&)> m_onSelect;
    QList<QRectF> m_fromFrames;
    QList<QRectF> m_toFrames;
    AnimatedValue<double> m_disclosure{1.0};
    std::optional<QString> m_shownExpandedID;
    QHash<QString, std::shared_ptr<CardFade>> m_fades;
    QHash<QString, CardPicture> m_pictures;
    Hit m_pressed;
    CollectionAppsGrid* m_grid;
    DragPreviewLayer* m_previewLayer;
};
