#include "Host/DesktopPicture.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// GNOME-family desktops keep one picture for all screens in the "org.gnome.desktop.background"
// settings; it is read with the gsettings tool, with fixed arguments.
std::optional<QString> gnomePicture() {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"),
                         QStringLiteral("picture-uri")});
    if (!process.waitForFinished(2000) || process.exitCode() != 0)
        return std::nullopt;
    QString value = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
    const QUrl url(value);
    const QString path = url.isLocalFile() ? url.toLocalFile() : value;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

} // namespace

namespace DesktopPicture {

std::optional<QString> imageFile() {
    return gnomePicture();
}

} // namespace DesktopPicture
