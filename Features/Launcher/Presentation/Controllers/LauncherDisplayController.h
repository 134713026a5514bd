#pragma once

#include "Host/Dispatch.h"

#include <QObject>
#include <QStringList>

class FolderLayoutEditor;
class LauncherScanPipeline;
class LauncherState;
class LayoutEditor;

// Turns state changes into what the grid shows: the coalesced grid refresh pulse, the resets when
// the window hides or is prepared for its next show, the settings window's manual refresh, the
// first scan on appear, the delayed search clearing after a folder edit, and dropping cached icon
// bitmaps. Main thread only.
class LauncherDisplayController : public QObject {
    Q_OBJECT

public:
    static constexpr int initialScanDelayMs = 500;
    static constexpr int folderSearchClearDelayMs = 100;

    LauncherDisplayController(LauncherState& state, LauncherScanPipeline& scan, LayoutEditor& layoutEditor,
                              FolderLayoutEditor& folderLayoutEditor, QObject* parent = nullptr);

    void triggerGridRefresh();
    void refresh();
    void resetForHide();
    void resetForNextShow();
    void scanIfNeededOnAppear();
    void handleFolderOperation();
    void invalidateIconRasters(const QStringList& paths);
    void invalidateAllIconRasters();

private:
    LauncherState& m_state;
    LauncherScanPipeline& m_scan;
    LayoutEditor& m_layoutEditor;
    FolderLayoutEditor& m_folderLayoutEditor;
    DispatchWorkItemRef m_gridRefreshWorkItem;
};
