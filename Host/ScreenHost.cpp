/*
 * Answers questions about the screens and the pointer from Qt's current state, and merges Qt's
 * many screen signals into one queued screensChanged(). Nothing is cached: each lookup takes a new
 * snapshot through screens().
 */
#include "Host/ScreenHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>

ScreenHost::ScreenHost(QObject* parent)
    : QObject(parent) {
    auto* app = qGuiApp;
    // Without an application object there are no signals to connect to.
    if (!app)
        return;
    connect(app, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        scheduleScreensChanged();
    });
    connect(app, &QGuiApplication::screenRemoved, this, &ScreenHost::scheduleScreensChanged);
    connect(app, &QGuiApplication::primaryScreenChanged, this, &ScreenHost::scheduleScreensChanged);
    // screenAdded is not sent for screens that already exist.
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
}

ScreenHost::~ScreenHost() = default;

// Needs no counterpart, since Qt drops these connections when the screen is destroyed.
void ScreenHost::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenHost::scheduleScreensChanged);
    connect(screen, &QScreen::availableGeometryChanged, this, &ScreenHost::scheduleScreensChanged);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, &ScreenHost::scheduleScreensChanged);
    connect(screen, &QScreen::refreshRateChanged, this, &ScreenHost::scheduleScreensChanged);
}

QList<HostScreen> ScreenHost::screens() const {
    QList<HostScreen> result;
    for (const QScreen* screen : QGuiApplication::screens())
        result.append({screen->name(), screen->geometry(), screen->availableGeometry(),
                       screen->devicePixelRatio(), screen->refreshRate()});
    return result;
}

QPoint ScreenHost::pointerLocation() const {
    return QCursor::pos();
}

std::optional<HostScreen> ScreenHost::screenAtPointer() const {
    const QPoint pointer = pointerLocation();
    // Where frames overlap, as with mirrored screens, the first match wins.
    for (const HostScreen& screen : screens()) {
        if (screen.frame.contains(pointer))
            return screen;
    }
    return std::nullopt;
}

std::optional<HostScreen> ScreenHost::mainScreen() const {
    const QList<HostScreen> all = screens();
    if (all.isEmpty())
        return std::nullopt;
    // Qt keeps the primary screen at the front of its list.
    return all.first();
}

std::optional<HostScreen> ScreenHost::screenNamed(const QString& name) const {
    for (const HostScreen& screen : screens()) {
        if (screen.name == name)
            return screen;
    }
    return std::nullopt;
}

// Three changes before the event loop runs again give one signal.
void ScreenHost::scheduleScreensChanged() {
    if (m_changePending)
        return;
    m_changePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before emitting, so that a change caused by a slot schedules another signal.
            m_changePending = false;
            Q_EMIT screensChanged();
        },
        Qt::QueuedConnection);
}
