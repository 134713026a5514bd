#pragma once

#include "Host/PresentationOptions.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

class X11WindowHost;

// The application's presentation options on this desktop. Hiding the Dock means the launcher panel
// covers every panel and dock: it takes the full-screen and above states; no options give both back
// (above stays while the panel is kept on top anyway). There is no application menu bar to hide, so
// that option is only logged. Main thread.
class PresentationOptionsHost : public QObject {
    Q_OBJECT

public:
    explicit PresentationOptionsHost(X11WindowHost& windows, QObject* parent = nullptr);

    // The window the options act on (the launcher panel); the current options are applied to it now
    // and again each time it is exposed after being mapped (the window manager drops the states of
    // a window it withdraws, and Qt rewrites them when it maps the window).
    void setTargetWindow(QWindow* window);
    void setPresentationOptions(PresentationOptions options);
    PresentationOptions presentationOptions() const { return m_options; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyToTarget();

    X11WindowHost& m_windows;
    QPointer<QWindow> m_target;
    PresentationOptions m_options;
    bool m_targetExposed = false;
};
