/*
 * Formats the drag's start, finish, cancel and handoff as single log lines, passing item ids
 * through logged() first so that the path inside an app id is redacted.
 */
#include "Features/Launcher/Presentation/Drag/LauncherDragLog.h"

#include "Platform/Logging/AppLog.h"

namespace {

QString logged(const QString& itemID) {
    static const QString appPrefix = QStringLiteral("app_");
    // Ids without the prefix, such as those of folders, hold no path to redact and are written
    // unchanged.
    if (!itemID.startsWith(appPrefix))
        return itemID;
    return appPrefix + AppLog::redactedPath(itemID.mid(appPrefix.size()));
}

QString folderText(const std::optional<QString>& folderID) {
    // A dash marks a drag that did not start in a folder.
    return folderID ? *folderID : QStringLiteral("-");
}

} // namespace

namespace LauncherDragLog {

void start(const QString& itemID, const std::optional<QString>& folderID) {
    // Passing both values to one arg() call fills them in a single pass, so a "%2" inside an id is
    // not taken for a placeholder.
    AppLog::info(QStringLiteral("drag.start: item=%1 folder=%2").arg(logged(itemID), folderText(folderID)));
}

void finish(const QString& itemID, const std::optional<QString>& folderID) {
    AppLog::info(QStringLiteral("drag.finish: item=%1 folder=%2").arg(logged(itemID), folderText(folderID)));
}

void cancel(const QString& itemID) {
    AppLog::info(QStringLiteral("drag.cancel: item=%1").arg(logged(itemID)));
}

void handoff(const QString& itemID, const QString& folderID) {
    AppLog::info(QStringLiteral("drag.handoff: item=%1 fromFolder=%2").arg(logged(itemID), folderID));
}

} // namespace LauncherDragLog
