#pragma once

#include "Host/LoginItemService.h"

#include <QObject>

// The open-at-login switch. It keeps no setting of its own: the autostart registration is the only
// state, read again after every change. Main thread only.
class LoginItemController : public QObject {
    Q_OBJECT

public:
    // The program's own entry; supported when the program runs from its .app bundle.
    explicit LoginItemController(QObject* parent = nullptr);
    LoginItemController(LoginItemService service, bool isSupported, QObject* parent = nullptr);

    static bool isSupported();

    bool isEnabled() const { return m_isEnabled; }
    bool needsApproval() const { return m_needsApproval; }

    // Reads the registration once; both flags are written, and announced, on every call.
    void refresh();
    void setEnabled(bool on);

    static QString statusName(LoginItemService::Status status);

Q_SIGNALS:
    void isEnabledChanged(bool isEnabled);
    void needsApprovalChanged(bool needsApproval);

private:
    LoginItemService m_service;
    bool m_supported;
    bool m_isEnabled = false;
    bool m_needsApproval = false;
};
