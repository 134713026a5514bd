#pragma once

#include "Host/IconImage.h"

#include <QString>

class Bundle;

// What the desktop workspace offers: which folders are packages, the icon of a file, opening an
// app and showing a file in the file manager. Safe on any thread: icons are IconImage values that decode only
// when asked.
namespace Workspace {

// A folder whose name ends in ".app" (in any letter case).
bool isFilePackage(const QString& path);
// The name part of that test, for a path already known to be a folder.
bool hasPackageExtension(const QString& path);

// An application bundle's icon: its CFBundleIconFile (.icns or .png in the resources); a desktop
// entry's: its Icon; the generic application icon for anything else, when the bundle or entry names
// no icon file, and in place of one that is empty, cut off or does not decode.
IconImage iconForFile(const QString& path);
IconImage iconForBundle(const Bundle& bundle);
// The icon a desktop entry's Icon value names: a file by its absolute path, or a theme icon by its
// name (IconTheme); resolved to files, not decoded. The generic application icon stands in for a
// file that is missing, corrupt or larger than IconImage::maximumSide.
IconImage iconForDesktopEntry(const QString& icon);

// The one opener of installed apps. A desktop entry starts through GIO (Exec field codes expanded
// by GIO, no shell); a bundle starts its Contents/MacOS/<CFBundleExecutable>
// detached with no arguments, never through a shell, and only when that name is a plain file name
// whose canonical file is a regular executable inside the bundle's canonical Contents/MacOS. Logs
// "app.open: started <path>" or "app.open: refused <path>: <reason>" (nothing started); returns
// whether it started.
bool openApplication(const QString& path);

// Shows the file or bundle at `path` selected in the desktop's file manager: the session bus's
// org.freedesktop.FileManager1.ShowItems with the path's file URI, else the parent folder opened
// through the desktop's URL handler. The path is only ever a message argument, never a command.
// Returns at once; the bus answers later. Logs "reveal: failed <path>" (ERROR) when neither works.
// Main thread.
void revealInFileManager(const QString& path);

// One shared, rendered icon for applications without their own.
IconImage genericApplicationIcon();

} // namespace Workspace
