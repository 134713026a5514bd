#pragma once

#include "Features/Launcher/Application/Layout/LayoutTransfer.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The layout export document as text: what the settings screen writes to and reads from a file.
namespace LauncherLayoutIO {

// The grid's document as pretty-printed JSON with sorted keys.
std::optional<QString> exportJSON(const QList<LauncherItem>& items, int itemsPerPage, bool fullscreenMode);

// Reads and applies a document. Absent when the bytes are not a readable layout document, whatever
// the reason, and when the document yields no app or folder cell: such a file would only blank the
// grid.
std::optional<LayoutTransfer::Result> importJSON(const QByteArray& data, const QList<AppInfo>& apps,
                                                 const QList<FolderInfo>& existingFolders);

} // namespace LauncherLayoutIO
