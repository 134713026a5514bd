#pragma once

#include "Features/Folder/Public/FolderInfo.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QString>

// A short written form of grids for tests: "A . B [F]" is the app A, an empty cell, the app B and
// the folder with id F. Apps named X live at "/Applications/X.app".
namespace GridNotation {

AppInfo app(const QString& name);
QList<AppInfo> apps(const QString& names);
// "F:A,B G" is the folder F holding A and B, and the empty folder G.
QList<FolderInfo> folders(const QString& text);
// Folder cells take their value from `folders` when it holds the id, else an empty folder.
QList<LauncherItem> grid(const QString& text, const QList<FolderInfo>& folders = {});
QString describe(const QList<LauncherItem>& items);
QString describe(const QList<AppInfo>& apps);
// Whether every empty cell's token is "empty-" + its own index.
bool hasNormalizedTokens(const QList<LauncherItem>& items);
bool hasUniqueIds(const QList<LauncherItem>& items);

} // namespace GridNotation
