#pragma once

#include <QString>

#include <optional>

// The drag engine's log lines. Item ids carry bundle paths: the home folder is written "~".
namespace LauncherDragLog {

void start(const QString& itemID, const std::optional<QString>& folderID);
void finish(const QString& itemID, const std::optional<QString>& folderID);
void cancel(const QString& itemID);
void handoff(const QString& itemID, const QString& folderID);

} // namespace LauncherDragLog
