#pragma once

#include "Platform/Display/DisplayFrameTicker.h"

#include <QObject>

#include <functional>

// A horizontal page offset made of a page base (−page × pageWidth) and a rendered offset relative to
// it. During a gesture the rendered offset follows its target exactly, one copy per display frame;
// otherwise it eases towards the target by FrameEasing's factor, snaps once within 0.1 pt and then
// runs the pending settle completion once. Main thread only.
class ScrollInteractionState : public QObject {
    Q_OBJECT

public:
    explicit ScrollInteractionState(QObject* parent = nullptr);

    double renderedOffset() const { return m_renderedOffset; }
    double pageBase() const { return m_pageBase; }
    double presentedOffset() const { return m_pageBase + m_renderedOffset; }
    double targetOffset() const { return m_targetOffset; }
    bool isInteractive() const { return m_isInteractive; }
    bool hasPendingSettle() const { return bool(m_settleCompletion); }
    bool isTicking() const { return m_ticker.isRunning(); }

    // Written by the owner; no re-basing of its own.
    double pageWidth = 0;

    // Runs a pending settle completion first, then follows the fingers from where the offset is.
    void beginInteractiveGesture();
    void updateInteractiveOffset(double offset);
    // Ends the gesture; the ticker keeps running, so the offset eases towards the target.
    void finishInteractiveGesture();
    // Ends the gesture where the offset is; a pending completion is dropped, never run.
    void cancelInteractiveGesture();
    // Eases towards `target`; `completion` replaces (drops) a pending one.
    void settle(double target, std::function<void()> completion = {});
    // Takes the pending completion and runs it.
    void flushPendingSettle();
    // Makes `page` the base without moving the picture: the rendered and target offsets take up the
    // difference, so a following settle to 0 glides onto the page.
    void setPage(int page);
    // Jumps to `page`: the offset is zeroed unless a gesture or a settle is under way, in which case
    // only the base moves.
    void syncPage(int page);
    // syncPage when the base is more than 0.5 pt away from the page.
    void syncPageIfNeeded(int page);
    void publishImmediately(double offset);

Q_SIGNALS:
    void renderedOffsetChanged(double offset);
    void pageBaseChanged(double base);
    // Once per change of the presented offset (base plus rendered offset).
    void presentedOffsetChanged(double offset);

private:
    void tick(double timestamp);
    void startTicker();
    void stopTicker();
    void setRenderedOffset(double offset);
    void setPageBase(double base);
    void runSettleCompletion();

    double m_renderedOffset = 0;
    double m_pageBase = 0;
    double m_targetOffset = 0;
    bool m_isInteractive = false;
    double m_lastTickAt = 0;
    std::function<void()> m_settleCompletion;
    DisplayFrameTicker m_ticker;
};
