/*
 * Runs a folder's opening and closing as one progress from 0 to 1. `open` and `close` each take a
 * new token and start the driver on a later turn of the main queue; every driver update goes
 * through `publish`, which derives the grid's state and passes the value to the flight layer.
 * Delayed steps compare their token with the current one, so an interrupted transition cannot
 * finish over its successor.
 */
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"

#include "Features/Launcher/Presentation/FolderPresentation/FolderFlightRendering.h"
#include "Host/Dispatch.h"

#include <QPointer>

#include <algorithm>

FolderPresentationController::FolderPresentationController(QObject* parent,
                                                           std::unique_ptr<ProgressTickSource> ticks)
    : QObject(parent)
    , m_driver(0, std::move(ticks)) {
    m_driver.onUpdate = [this](double value) { publish(value); };
}

FolderPresentationController::~FolderPresentationController() {
    // Unhooked before the cancel, so no update can call into an object being destroyed.
    m_driver.onUpdate = nullptr;
    m_driver.cancel();
}

// The order matters: interactivity depends on the content being ready, and the snapshot is made
// from the interactivity just set. The layer is drawn last, when all state agrees.
void FolderPresentationController::publish(double progress) {
    const double value = std::clamp(progress, 0.0, 1.0);
    m_openProgress = value;
    if (value >= revealProgress && !m_isContentReady) {
        m_isContentReady = true;
        AppSignpost::event("folder.reveal");
    }
    setGridShown(value >= revealProgress);
    setGridInteractive(m_isContentReady && !m_isClosing && value >= 1.0);
    setSnapshot(FolderTransitionSnapshot::make(value, m_isGridInteractive));
    if (m_flightLayer)
        m_flightLayer->apply(value);
}

void FolderPresentationController::open(const FolderInfo& folder, std::optional<QRectF> sourceFrame) {
    endAnimationIntervals();
    m_openInterval = AppSignpost::begin("folder.open");
    const bool wasOpen = isOpenFolderPresent();
    m_transitionToken = QUuid::createUuid();
    m_startedToken.reset();
    m_isClosing = false;
    setSourceIconFrame(sourceFrame);
    m_isContentReady = false;
    setPanelContentMounted(false);
    refreshSnapshot();
    m_driver.cancel();
    // Opening while a folder is still present, for instance halfway through its closing, continues
    // from the current progress instead of jumping to 0.
    if (!wasOpen)
        m_driver.assign(0);
    setOpenFolder(folder);
    animateOpen();
}

void FolderPresentationController::animateOpen() {
    // One start per token: a second call for the same transition does nothing.
    if (m_startedToken == m_transitionToken)
        return;
    m_startedToken = m_transitionToken;
    const QUuid token = m_transitionToken;
    nextTurn(token, [this, token] {
        drive(1, [this, token] {
            if (token != m_transitionToken)
                return;
            if (m_openInterval) {
                AppSignpost::end("folder.open", *m_openInterval);
                m_openInterval.reset();
            }
            if (!m_isContentReady)
                revealContent();
            // The app grid is built a turn after the animation ends, so its cost does not fall
            // into the last frame.
            nextTurn(token, [this] {
                if (!m_isClosing)
                    setPanelContentMounted(true);
            });
        });
    });
}

void FolderPresentationController::close() {
    if (!isOpenFolderPresent())
        return;
    endAnimationIntervals();
    m_transitionToken = QUuid::createUuid();
    m_isClosing = true;
    // The folder stays present until the progress has reached 0 and the completion clears it, so
    // the flight has something to draw on the way back.
    refreshSnapshot();
    m_closeInterval = AppSignpost::begin("folder.close");
    const QUuid token = m_transitionToken;
    nextTurn(token, [this, token] {
        drive(0, [this, token] {
            if (token != m_transitionToken)
                return;
            if (m_closeInterval) {
                AppSignpost::end("folder.close", *m_closeInterval);
                m_closeInterval.reset();
            }
            clearOpenFolder();
        });
    });
}

void FolderPresentationController::resetClosed() {
    m_isContentReady = false;
    m_isClosing = false;
    setPanelContentMounted(false);
    m_startedToken.reset();
    setSourceIconFrame(std::nullopt);
    m_driver.cancel();
    m_driver.assign(0);
    refreshSnapshot();
    endAnimationIntervals();
}

void FolderPresentationController::attachFlightLayer(FolderFlightRendering* layer) {
    m_flightLayer = layer;
}

void FolderPresentationController::detachFlightLayer(FolderFlightRendering* layer) {
    // A layer that detaches late must not remove the one that has since taken its place.
    if (m_flightLayer == layer)
        m_flightLayer = nullptr;
}

void FolderPresentationController::revealContent() {
    m_isContentReady = true;
    AppSignpost::event("folder.reveal");
    refreshSnapshot();
}

void FolderPresentationController::drive(double target, std::function<void()> completion) {
    // Starts from the last published progress, so reversing midway is continuous.
    m_driver.assign(m_openProgress);
    m_driver.animate(target, duration, std::move(completion));
}

void FolderPresentationController::endAnimationIntervals() {
    if (m_openInterval)
        AppSignpost::end("folder.open", *m_openInterval);
    if (m_closeInterval)
        AppSignpost::end("folder.close", *m_closeInterval);
    m_openInterval.reset();
    m_closeInterval.reset();
}

// Runs the step later on the main queue, unless another transition has begun by then.
void FolderPresentationController::nextTurn(const QUuid& token, std::function<void()> step) {
    DispatchQueue::main().async(this, [this, token, step = std::move(step)] {
        if (token == m_transitionToken)
            step();
    });
}

void FolderPresentationController::setSourceIconFrame(const std::optional<QRectF>& frame) {
    if (frame == m_sourceIconFrame)
        return;
    m_sourceIconFrame = frame;
    Q_EMIT sourceIconFrameChanged();
}

void FolderPresentationController::setGridShown(bool shown) {
    if (shown == m_isGridShown)
        return;
    m_isGridShown = shown;
    // The panel's content is unmounted before the signal, as listeners may destroy the panel on
    // it.
    if (!shown)
        setPanelContentMounted(false);
    Q_EMIT gridShownChanged();
}

void FolderPresentationController::setGridInteractive(bool interactive) {
    if (interactive == m_isGridInteractive)
        return;
    m_isGridInteractive = interactive;
    Q_EMIT gridInteractiveChanged();
}

void FolderPresentationController::setPanelContentMounted(bool mounted) {
    if (mounted == m_isPanelContentMounted)
        return;
    m_isPanelContentMounted = mounted;
    Q_EMIT panelContentMountedChanged();
}

void FolderPresentationController::setSnapshot(const FolderTransitionSnapshot& snapshot) {
    if (snapshot == m_snapshot)
        return;
    m_snapshot = snapshot;
    Q_EMIT snapshotChanged();
}
