#pragma once

#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>
#include <QString>

// `count` app bundles written with BundleWriter into `folder` ("<prefix> 000", "<prefix> 001", ...),
// each with its icon file (a 64-pixel PNG, a colour of its own), as the items a grid shows: their
// icons are read from those files by the real decoder, as the scan's are.
QList<LauncherItem> appsWithIconFiles(const QString& folder, int count,
                                      const QString& prefix = QStringLiteral("App"));
