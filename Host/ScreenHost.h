#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

// One display as the window code sees it, in Qt's global coordinates (origin at the top left of the
// primary screen, y growing downwards). The visible frame is the part not taken by panels and docks.
struct HostScreen {
    QString name;
    QRect frame;
    QRect visibleFrame;
    qreal devicePixelRatio = 1;
    qreal refreshRate = 60;

    bool operator==(const HostScreen&) const = default;
};

// The displays of the session, the pointer location, and one change signal per turn of the event loop
// however many screens were added, removed or re-shaped in it. The first screen is the primary one.
// The base class reads QGuiApplication; tests derive from it to play a screen layout. Main thread.
class ScreenHost : public QObject {
    Q_OBJECT

public:
    explicit ScreenHost(QObject* parent = nullptr);
    ~ScreenHost() override;

    virtual QList<HostScreen> screens() const;
    virtual QPoint pointerLocation() const;

    // The first screen whose frame contains the pointer; absent when none does.
    std::optional<HostScreen> screenAtPointer() const;
    // The primary screen; absent when there is no screen at all.
    std::optional<HostScreen> mainScreen() const;
    std::optional<HostScreen> screenNamed(const QString& name) const;

Q_SIGNALS:
    void screensChanged();

protected:
    // Emits screensChanged on the next turn, once for every call made before it.
    void scheduleScreensChanged();

private:
    void watch(class QScreen* screen);

    bool m_changePending = false;
};
