#pragma once

#include "Features/Folder/Public/FolderGridLayout.h"
#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Presentation/Folder/FolderFlightGeometry.h"
#include "Features/Launcher/Presentation/Folder/FolderGridMetricsCache.h"
#include "Platform/DesignSystem/SurfaceItem.h"
#include "Platform/IconRendering/FolderFlightAssetsBox.h"

#include <QWidget>

#include <functional>
#include <optional>

class FolderFlightLayerView;
class FolderPresentationController;
class FolderScrimHitLayer;
class FolderView;
class GridMountGate;
class LauncherDragController;
class LauncherGridMetrics;
class LauncherRenameController;
class LauncherViewModel;

// The layer over the launcher grid that shows the open folder, from bottom to top: the scrim's hit
// layer (a click outside the panel closes the folder), the flight layer (scrim, the panel's glass and
// the flying icons) and, while the presentation shows the grid, the folder's panel. It computes the
// panel geometry from the main grid's metrics, places every app in the folder icon and in the panel,
// and prepares the flight's images. It exists while the launcher state has an open folder; its
// coordinates are the launcher view's.
class FolderOverlayView : public QWidget {
    Q_OBJECT

public:
    struct Context {
        LauncherViewModel& appStore;
        FolderPresentationController& presentation;
        LauncherGridMetrics& metrics;
        LauncherDragController& drag;
        LauncherRenameController& rename;
    };

    FolderOverlayView(Context context, bool isFullscreen, QWidget* parent = nullptr);
    ~FolderOverlayView() override;

    std::function<void()> onClose = [] {};
    std::function<void(const AppInfo&)> onLaunchApp = [](const AppInfo&) {};

    void setFullscreen(bool isFullscreen);

    // The folder shown: the state's folder of the open folder's id, else the open folder itself.
    std::optional<FolderInfo> shownFolder() const;
    const FolderGridLayout::Metrics& layout() const { return m_layout; }
    QRectF panelRect() const { return m_panelRect; }
    QRectF collapsedGlassRect() const { return m_collapsedGlass; }
    const QList<SurfaceItem>& items() const { return m_items; }
    FolderFlightLayerView& flightLayer() const { return *m_flight; }
    FolderView* panel() const;
    const FolderFlightAssetsBox& assets() const { return m_assets; }

    // The flight content for the current geometry.
    FolderFlightLayerContent flightContent() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void rebuildFlightAssets();
    void warmFlightArtifacts(std::function<void()> completion);
    void placePanel();
    QWidget* buildPanel();
    double scale() const;

    Context m_context;
    bool m_isFullscreen;
    FolderScrimHitLayer* m_scrim;
    FolderFlightLayerView* m_flight;
    GridMountGate* m_gate;
    FolderFlightAssetsBox m_assets;
    FolderGridMetricsCache m_metricsCache;

    std::optional<FolderInfo> m_folder;
    FolderGridLayout::Metrics m_layout;
    QRectF m_panelRect;
    QRectF m_expandedGlass;
    QRectF m_collapsedGlass;
    double m_collapsedRadius = 0;
    QList<SurfaceItem> m_items;
    bool m_hasAppeared = false;
};
