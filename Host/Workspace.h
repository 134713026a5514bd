#pragma once

#include "Host/IconImage.h"

#include <QString>

class Bundle;

// What the desktop workspace offers the catalog: which folders are packages and the icon of a file.
// Safe on any thread: icons are IconImage values that decode only when asked.
namespace Workspace {

// A folder whose name ends in ".app" (in any letter case).
bool isFilePackage(const QString& path);

// An application bundle's icon: its CFBundleIconFile (.icns or .png in the resources); a desktop
// entry's: its Icon; the generic application icon for anything else or when the bundle or entry
// names no usable icon file.
IconImage iconForFile(const QString& path);
IconImage iconForBundle(const Bundle& bundle);
// The icon a desktop entry's Icon value names: a file by its absolute path, or a theme icon by its
// name (IconTheme); resolved to files, not decoded.
IconImage iconForDesktopEntry(const QString& icon);

// One shared, rendered icon for applications without their own.
IconImage genericApplicationIcon();

} // namespace Workspace
