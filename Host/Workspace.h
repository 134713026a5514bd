#pragma once

#include "Host/IconImage.h"

#include <QString>

class Bundle;

// What the desktop workspace offers the catalog: which folders are packages and the icon of a file.
// Safe on any thread: icons are IconImage values that decode only when asked.
namespace Workspace {

// A folder whose name ends in ".app" (in any letter case).
bool isFilePackage(const QString& path);

// An application bundle's icon: its CFBundleIconFile (.icns or .png in the resources); the generic
// application icon for anything else or when the bundle names no usable icon file.
IconImage iconForFile(const QString& path);
IconImage iconForBundle(const Bundle& bundle);

// One shared, rendered icon for applications without their own.
IconImage genericApplicationIcon();

} // namespace Workspace
