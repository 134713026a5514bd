/*
 * Letter case is ignored only for the ASCII names; the Chinese ones have none, so plain equality
 * is enough.
 */
#include "Features/Launcher/Application/Layout/LayoutItemKind.h"

namespace LayoutItemKind {

bool isApp(const QString& kind) {
    return kind.compare(app, Qt::CaseInsensitive) == 0 || kind == QStringLiteral("应用");
}

bool isFolder(const QString& kind) {
    return kind.compare(folder, Qt::CaseInsensitive) == 0 || kind == QStringLiteral("文件夹");
}

} // namespace LayoutItemKind
