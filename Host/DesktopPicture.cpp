#include "Host/DesktopPicture.h"

#include "Host/DesktopSettings.h"

#include <QFileInfo>
#include <QUrl>

namespace {

const QString backgroundSchema = QStringLiteral("org.gnome.desktop.background");

// A picture setting's file, when it names one that exists.
std::optional<QString> pictureFile(const QString& key) {
    const std::optional<QString> value = DesktopSettings::gnome(backgroundSchema, key);
    if (!value)
        return std::nullopt;
    const QUrl url(*value);
    const QString path = url.isLocalFile() ? url.toLocalFile() : *value;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

bool prefersDark() {
    return DesktopSettings::gnome(QStringLiteral("org.gnome.desktop.interface"),
                                  QStringLiteral("color-scheme")) == QStringLiteral("prefer-dark");
}

} // namespace

namespace DesktopPicture {

// GNOME-family desktops keep one picture for all screens, and a second one for the dark style.
std::optional<QString> imageFile() {
    if (prefersDark()) {
        if (std::optional<QString> dark = pictureFile(QStringLiteral("picture-uri-dark")))
            return dark;
    }
    return pictureFile(QStringLiteral("picture-uri"));
}

} // namespace DesktopPicture
