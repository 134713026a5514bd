/*
 * Decides once, at construction, from the bundle's channel value whether updates are offered, and
 * answers a check with a log line only.
 */
#include "App/UpdateController.h"

#include "Host/Bundle.h"
#include "Platform/Logging/AppLog.h"

UpdateController::UpdateController()
    : UpdateController(Bundle::main().infoValue(QStringLiteral("DISTRIBUTION_CHANNEL"))) {}

// "Direct" turns updates on; "direct " with a trailing space does not.
UpdateController::UpdateController(const QVariant& channelValue)
    // Lower-cased but not trimmed, unlike the build configuration's own channel test.
    : m_hasUpdater(channelValue.typeId() == QMetaType::QString &&
                   channelValue.toString().toLower() == QStringLiteral("direct")) {}

void UpdateController::checkForUpdates() {
    if (!m_hasUpdater)
        return;
    AppLog::info(QStringLiteral("update.check: updates are installed by the system's package manager"));
}
