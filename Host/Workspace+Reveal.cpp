/*
 * Shows a file in the desktop's file manager through a D-Bus call, and falls back to opening its
 * parent folder. The call is asynchronous: revealInFileManager returns at once, and the reply, an
 * error or the timeout decides later whether the fallback runs.
 */
#include "Host/Workspace.h"

#include "Host/HostLog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Serves as both the service name and the interface name of the call.
const QString fileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString fileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
// A file manager started by the bus for this call may take a few seconds to answer.
constexpr int showItemsTimeoutMs = 10000;

// The last resort: the folder opens without the item being selected, and a failure here is only
// logged.
void openParentFolder(const QString& path) {
    const QString parent = QFileInfo(path).absolutePath();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(parent)))
        return;
    HostLog::error(QStringLiteral("reveal: failed ") + HostLog::redactedPath(path));
}

} // namespace

void Workspace::revealInFileManager(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openParentFolder(path);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(fileManagerService, fileManagerPath,
                                                       fileManagerService, QStringLiteral("ShowItems"));
    // The URIs to show, then the startup notification id (none).
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    // Owned by the application, since no caller waits for it; it deletes itself once finished.
    auto* watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(call, showItemsTimeoutMs), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [path](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         // A missing service, a refused call and a timeout all arrive as errors,
                         // so each leads to the fallback.
                         if (finished->isError())
                             openParentFolder(path);
                         else
                             HostLog::info(QStringLiteral("reveal: shown ") + HostLog::redactedPath(path));
                     });
}
