#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderTransitionSnapshot.h"
#include "Platform/Animation/TimedProgressDriver.h"
#include "Platform/Logging/AppSignpost.h"

#include <QObject>
#include <QRectF>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class FolderFlightRendering;
class ProgressTickSource;

// The state machine behind opening and closing a folder: one progress runs from 0 (the folder icon
// in the grid) to 1 (the panel at rest) over 0.28 s and back. The flight, the panel glass and the
// panel read the progress and the flags derived from it; the panel's grid becomes interactive only
// at 1 and its heavy content is mounted one main-queue turn later. Every open and close takes a new
// transition token, and each deferred step runs only while its token is current, so a superseded
// transition changes nothing. Main thread only.
class FolderPresentationController : public QObject {
    Q_OBJECT

public:
    static constexpr double revealProgress = 0.9;
    static constexpr double duration = 0.28;

    // `ticks` replaces the driver's 90 Hz tick queue (tests fire ticks by hand).
    explicit FolderPresentationController(QObject* parent = nullptr,
                                          std::unique_ptr<ProgressTickSource> ticks = {});
    ~FolderPresentationController() override;

    // Installed by the owner, holding it weakly: write, clear and ask for the launcher state's open
    // folder.
    std::function<void(const FolderInfo&)> setOpenFolder = [](const FolderInfo&) {};
    std::function<void()> clearOpenFolder = [] {};
    std::function<bool()> isOpenFolderPresent = [] { return false; };

    // The window frame (origin top left) of the folder cell the open started from; none when closed.
    const std::optional<QRectF>& sourceIconFrame() const { return m_sourceIconFrame; }
    const FolderTransitionSnapshot& snapshot() const { return m_snapshot; }
    // The real panel (title, glass, grid) is shown: progress at least 0.9.
    bool isGridShown() const { return m_isGridShown; }
    // The panel's grid takes clicks, drags and keys.
    bool isGridInteractive() const { return m_isGridInteractive; }
    // The panel's app grid is built: one main-queue turn after an open finishes, until the panel
    // stops being shown.
    bool isPanelContentMounted() const { return m_isPanelContentMounted; }
    bool isClosing() const { return m_isClosing; }

    // Opens `folder` from the cell at `sourceFrame`; a folder already open or still closing goes on
    // from the current progress instead of flying back to the icon.
    void open(const FolderInfo& folder, std::optional<QRectF> sourceFrame);
    // Starts the open animation of the current transition once; later calls do nothing.
    void animateOpen();
    // Runs the progress back to 0 and then clears the open folder; nothing without an open folder.
    void close();
    // The closed state at once, without animation and without touching the open folder.
    void resetClosed();

    // Keeps the renderer (not owned) and sends it every later progress.
    void attachFlightLayer(FolderFlightRendering* layer);
    // Drops the renderer only if it is the attached one.
    void detachFlightLayer(FolderFlightRendering* layer);

    // Stores the clamped progress and everything derived from it, and sends it to the flight.
    void publish(double progress);

Q_SIGNALS:
    void sourceIconFrameChanged();
    void snapshotChanged();
    void gridShownChanged();
    void gridInteractiveChanged();
    void panelContentMountedChanged();

private:
    void refreshSnapshot() { publish(m_openProgress); }
    void revealContent();
    void drive(double target, std::function<void()> completion);
    void endAnimationIntervals();
    // Runs `step` on the next main-queue turn while the controller lives and `token` is current.
    void nextTurn(const QUuid& token, std::function<void()> step);

    void setSourceIconFrame(const std::optional<QRectF>& frame);
    void setGridShown(bool shown);
    void setGridInteractive(bool interactive);
    void setPanelContentMounted(bool mounted);
    void setSnapshot(const FolderTransitionSnapshot& snapshot);

    FolderTransitionSnapshot m_snapshot;
    std::optional<QRectF> m_sourceIconFrame;
    bool m_isGridShown = false;
    bool m_isGridInteractive = false;
    bool m_isPanelContentMounted = false;

    FolderFlightRendering* m_flightLayer = nullptr;
    double m_openProgress = 0;
    bool m_isContentReady = false;
    bool m_isClosing = false;
    std::optional<QUuid> m_startedToken;
    QUuid m_transitionToken = QUuid::createUuid();
    TimedProgressDriver m_driver;
    std::optional<AppSignpost::IntervalState> m_openInterval;
    std::optional<AppSignpost::IntervalState> m_closeInterval;
};
