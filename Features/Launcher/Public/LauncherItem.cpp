/*
 * Gives apps, folders and empty slots one common identity, name, icon and equality. Each function
 * asks for an app first, then a folder, and takes what remains as an empty slot, whose token it
 * dereferences unchecked.
 */
#include "Features/Launcher/Public/LauncherItem.h"

#include <QUuid>

namespace {

// Built once, at first use, and shared by the items that have no app icon.
const IconImage& transparentImage() {
    static const IconImage image = [] {
        QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
        pixel.fill(Qt::transparent);
        return IconImage::fromImage(pixel);
    }();
    return image;
}

} // namespace

LauncherItem LauncherItem::emptyWithNewToken(const QString& prefix) {
    // A fresh UUID after the prefix keeps new empty slots distinct from each other.
    return empty(prefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

QString LauncherItem::id() const {
    if (const AppInfo* app = appInfo())
        return QLatin1String("app_") + app->url;
    if (const FolderInfo* folder = folderInfo())
        return QLatin1String("folder_") + folder->id;
    return QLatin1String("empty_") + *emptyToken();
}

// Answers the same as comparing with `id()` but without building the joined string, so the
// prefixes here and there must stay equal.
bool LauncherItem::hasId(QStringView id) const {
    const auto is = [id](QLatin1String prefix, const QString& rest) {
        return id.size() == prefix.size() + rest.size() && id.startsWith(prefix) &&
               id.sliced(prefix.size()) == rest;
    };
    if (const AppInfo* app = appInfo())
        return is(QLatin1String("app_"), app->url);
    if (const FolderInfo* folder = folderInfo())
        return is(QLatin1String("folder_"), folder->id);
    return is(QLatin1String("empty_"), *emptyToken());
}

QString LauncherItem::name() const {
    if (const AppInfo* app = appInfo())
        return app->name;
    if (const FolderInfo* folder = folderInfo())
        return folder->name;
    return QString();
}

IconImage LauncherItem::icon() const {
    if (const AppInfo* app = appInfo())
        return app->icon;
    return transparentImage();
}

// Items of different kinds are unequal. Apps compare by `url` alone, so a changed name or icon
// does not show up here.
bool operator==(const LauncherItem& a, const LauncherItem& b) {
    if (const AppInfo* app = a.appInfo())
        return b.appInfo() && b.appInfo()->url == app->url;
    if (const FolderInfo* folder = a.folderInfo())
        return b.folderInfo() && *b.folderInfo() == *folder;
    return b.emptyToken() && *b.emptyToken() == *a.emptyToken();
}
