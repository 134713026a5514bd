#pragma once

#include <QString>

// The kind names of cells in a layout document. Older exports wrote localised or capitalised kinds,
// so the predicates accept those too; every other kind is read as an empty cell.
namespace LayoutItemKind {

inline const QString app = QStringLiteral("app");
inline const QString folder = QStringLiteral("folder");

// "app" in any letter case, or "应用".
bool isApp(const QString& kind);
// "folder" in any letter case, or "文件夹".
bool isFolder(const QString& kind);

} // namespace LayoutItemKind
