/*
 * Puts an open-at-login switch on top of a login item service and mirrors the service's status in
 * two flags. Construction ends in refresh(), so the flags hold the real registration before anyone
 * reads them. setEnabled() registers or unregisters, logs the outcome and calls refresh() whether
 * or not that worked, so listeners hear the status the service reports, not the one that was asked
 * for.
 */
#include "Platform/LoginItem/LoginItemController.h"

#include "Host/Bundle.h"
#include "Platform/Logging/AppLog.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

LoginItemService mainService() {
    const Bundle bundle = Bundle::main();
    return LoginItemService::forProgram(
        bundle.bundleIdentifier().value_or(QStringLiteral("com.korvel.app")),
        bundle.executablePath().value_or(QCoreApplication::applicationFilePath()));
}

} // namespace

LoginItemController::LoginItemController(QObject* parent)
    : LoginItemController(mainService(), isSupported(), parent) {}

LoginItemController::LoginItemController(LoginItemService service, bool isSupported, QObject* parent)
    : QObject(parent)
    , m_service(std::move(service))
    , m_supported(isSupported) {
    refresh();
}

bool LoginItemController::isSupported() {
    // Worked out on the first call and kept for the rest of the process. The suffix comparison is
    // case-sensitive.
    static const bool supported = [] {
        const Bundle bundle = Bundle::main();
        return bundle.bundleIdentifier().has_value() &&
               QFileInfo(bundle.bundlePath()).suffix() == QStringLiteral("app");
    }();
    return supported;
}

QString LoginItemController::statusName(LoginItemService::Status status) {
    switch (status) {
    case LoginItemService::Status::NotRegistered:
        return QStringLiteral("notRegistered");
    case LoginItemService::Status::Enabled:
        return QStringLiteral("enabled");
    case LoginItemService::Status::RequiresApproval:
        return QStringLiteral("requiresApproval");
    case LoginItemService::Status::NotFound:
        return QStringLiteral("notFound");
    }
    return QStringLiteral("unknown");
}

void LoginItemController::refresh() {
    const LoginItemService::Status status = m_service.status();
    // An entry waiting for approval counts as not enabled, so the flags are never both true;
    // NotRegistered and NotFound clear both.
    m_isEnabled = status == LoginItemService::Status::Enabled;
    m_needsApproval = status == LoginItemService::Status::RequiresApproval;
    Q_EMIT isEnabledChanged(m_isEnabled);
    Q_EMIT needsApprovalChanged(m_needsApproval);
}

void LoginItemController::setEnabled(bool on) {
    if (!m_supported) {
        AppLog::error(QStringLiteral("loginItem: 非 App bundle，无法注册登录项"));
        // Nothing was changed, but the signals still go out, so a switch already flipped on screen
        // can fall back to the real value.
        refresh();
        return;
    }
    QString error;
    const bool ok = on ? m_service.registerItem(&error) : m_service.unregisterItem(&error);
    if (ok)
        AppLog::info(QStringLiteral("loginItem: ") +
                     (on ? QStringLiteral("register") : QStringLiteral("unregister")) +
                     QStringLiteral(" ok"));
    else
        AppLog::error(QStringLiteral("loginItem.setEnabled(") +
                      (on ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("): ") +
                      error);
    refresh();
    AppLog::info(QStringLiteral("loginItem: status=") + statusName(m_service.status()));
}
