#pragma once

#include "Features/Launcher/Presentation/Navigation/ScrollPhaseSynthesizer.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>

class QWidget;

// Listens to every wheel event of the window that holds `view` and reports it, with its phase,
// through the phase synthesiser. It only watches: the events go on to the widget under the pointer
// as before, so ordinary scroll areas still scroll. It follows the view into whatever window it is
// shown in; events of other windows are never seen.
class ScrollEventCatcher : public QObject {
    Q_OBJECT

public:
    explicit ScrollEventCatcher(QWidget* view);

    std::function<void(const ScrollEvent&)> onScroll = [](const ScrollEvent&) {};
    ScrollPhaseSynthesizer& synthesizer() { return m_synthesizer; }
    QWindow* watchedWindow() const { return m_window; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach();

    QPointer<QWidget> m_view;
    QPointer<QWindow> m_window;
    ScrollPhaseSynthesizer m_synthesizer;
};
