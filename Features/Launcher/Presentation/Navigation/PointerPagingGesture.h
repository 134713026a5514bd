#pragma once

#include "Features/Launcher/Application/Paging/LauncherScrollVelocityTracker.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <functional>
#include <optional>

class LauncherPagingController;
class QMouseEvent;
class QWidget;

// Pointer paging on the paged grid's background: a left-button drag that has moved 6 points drives
// the paging controller while it is more horizontal than vertical, and its end decides the page from
// the translation and a predicted end (translation + velocity × `predictionInterval`; Qt predicts
// none). Watches the presses that reach `surface` itself (the cells keep theirs); a release that ends
// a drag is taken, so it is no tap on the background.
class PointerPagingGesture : public QObject {
    Q_OBJECT

public:
    PointerPagingGesture(QWidget* surface, LauncherPagingController& paging,
                         std::function<bool()> isFolderOpen);

    static constexpr double minimumDistance = 6;
    double predictionInterval = 0.2;

    bool isTracking() const { return m_pressAt.has_value(); }
    bool isRecognized() const { return m_recognized; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(const QMouseEvent& event);
    void move(const QMouseEvent& event);
    bool release(const QMouseEvent& event);
    void reset();

    QPointer<QWidget> m_surface;
    LauncherPagingController& m_paging;
    std::function<bool()> m_isFolderOpen;
    std::optional<QPointF> m_pressAt;
    bool m_recognized = false;
    double m_lastTranslationX = 0;
    LauncherScrollVelocityTracker m_velocity;
};
