#pragma once

#include <QObject>

#include <functional>

class UserDefaults;

// Knows whether the raw-touch gesture recogniser may read the touchpad, records that the request was
// made once, and watches for a few seconds for a grant to arrive. Main thread only.
class InputMonitoringController : public QObject {
    Q_OBJECT

public:
    // How the grant is read and asked for; the defaults use the touchpad device's read access.
    struct Access {
        std::function<bool()> preflight;
        std::function<void()> request;
        std::function<void()> openSystemSettings;
    };

    explicit InputMonitoringController(QObject* parent = nullptr);
    InputMonitoringController(Access access, UserDefaults& defaults, QObject* parent = nullptr);

    bool isGranted() const { return m_isGranted; }
    bool didRequest() const { return m_didRequest; }
    // Asked anew at each read.
    bool grantedNow() const;

    void refresh();
    void requestIfNeeded(std::function<void()> onGranted);

Q_SIGNALS:
    void isGrantedChanged(bool isGranted);
    void didRequestChanged(bool didRequest);

private:
    void pollUntilGranted(int remaining, std::function<void()> onGranted);
    void setGranted(bool granted);

    Access m_access;
    UserDefaults& m_defaults;
    bool m_isGranted = false;
    bool m_didRequest = false;
};
