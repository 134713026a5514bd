/*
 * Finds icons for applications and files, and starts applications, for two kinds of path: desktop
 * entries and ".app" bundle folders. iconForFile and openApplication tell the kinds apart and pass
 * each to its own route. Icon lookups fall back to one shared generic icon instead of failing,
 * while a launch that fails gives a reason that openApplication logs.
 */
#include "Host/Workspace.h"

#include "Host/Bundle.h"
#include "Host/DesktopEntry.h"
#include "Host/HostLog.h"
#include "Host/IconTheme.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>

namespace {

// The icon file a bundle names, in its resources; an extension-less name may be .icns or .png. A
// name that is a path is ignored: it could point outside the bundle.
std::optional<QString> iconFilePath(const Bundle& bundle) {
    const std::optional<QString> name = bundle.infoString(QStringLiteral("CFBundleIconFile"));
    if (!name || name->isEmpty() || name->contains(QLatin1Char('/')) || *name == QLatin1String(".") ||
        *name == QLatin1String(".."))
        return std::nullopt;
    // The name as written goes first: "Tool" is tried as Tool, Tool.icns and Tool.png, and the
    // first one present wins.
    for (const QString& candidate :
         {*name, *name + QStringLiteral(".icns"), *name + QStringLiteral(".png")}) {
        if (bundle.hasResourceFile(candidate))
            return bundle.resourcePath() + QLatin1Char('/') + candidate;
    }
    return std::nullopt;
}

// The bundle's executable when it may be started; otherwise `refusal` says why not.
struct BundleExecutable {
    QString file;
    QString refusal;
};

// Checks the name as text first, then the resolved file, so that what is started lies under the
// bundle's Contents/MacOS. Exactly one of the two result fields is filled.
BundleExecutable bundleExecutable(const QString& bundlePath) {
    const auto refused = [](const char* reason) { return BundleExecutable{{}, QString::fromUtf8(reason)}; };
    if (!Workspace::isFilePackage(bundlePath))
        return refused("not an application bundle");
    // A missing key becomes an empty name and shares the refusal below.
    const QString name =
        Bundle(bundlePath).infoString(QStringLiteral("CFBundleExecutable")).value_or(QString());
    if (name.isEmpty() || name.contains(u'/') || name.contains(QLatin1String("..")) ||
        name == QLatin1String("."))
        return refused("the executable name is empty or a path");
    // Both paths are resolved through symbolic links, so a bundle that is itself reached through a
    // link still compares equal. A path that does not exist resolves to an empty string.
    const QString folder = QFileInfo(bundlePath + QStringLiteral("/Contents/MacOS")).canonicalFilePath();
    const QString file =
        QFileInfo(bundlePath + QStringLiteral("/Contents/MacOS/") + name).canonicalFilePath();
    if (folder.isEmpty() || file.isEmpty())
        return refused("the executable is missing");
    // The added slash keeps a sibling such as MacOS2 from matching as a prefix. An executable that
    // links out of this folder is refused, even when its target is elsewhere in the bundle.
    if (!file.startsWith(folder + u'/'))
        return refused("the executable lies outside the bundle");
    const QFileInfo info(file);
    // A folder can carry the executable permission too, hence the test for a file.
    if (!info.isFile() || !info.isExecutable())
        return refused("the executable is not an executable file");
    return {file, {}};
}

// Gives the reason for a refusal, or nothing once started. The process is detached, so it outlives
// this program and its exit code is never seen.
std::optional<QString> startBundle(const QString& bundlePath) {
    const BundleExecutable executable = bundleExecutable(bundlePath);
    if (!executable.refusal.isEmpty())
        return executable.refusal;
    if (!QProcess::startDetached(executable.file, {}))
        return QStringLiteral("the executable could not be started");
    return std::nullopt;
}

QImage renderGenericApplicationIcon() {
    constexpr int side = 256;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Leaves a transparent margin of 16 on each side: the tile spans 16 to 240.
    const QRectF tile(16, 16, side - 32, side - 32);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor(0x9a, 0xa4, 0xb1));
    fill.setColorAt(1, QColor(0x5f, 0x69, 0x77));
    QPainterPath shape;
    shape.addRoundedRect(tile, 50, 50);
    painter.fillPath(shape, fill);
    // A two-by-two grid of rounded squares: "an application".
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.setPen(Qt::NoPen);
    // Squares of 52 start at 68 and 136 and end at 120 and 188. That leaves a gap of 16 between
    // them and 68 on each outer side, which centres the grid.
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column)
            painter.drawRoundedRect(QRectF(68 + column * 68, 68 + row * 68, 52, 52), 12, 12);
    }
    return image;
}

} // namespace

namespace Workspace {

// Looks at the text alone, so "Tool.APP" passes whether or not it exists; isFilePackage also asks
// for a folder.
bool hasPackageExtension(const QString& path) {
    return path.endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

bool isFilePackage(const QString& path) {
    return hasPackageExtension(path) && QFileInfo(path).isDir();
}

IconImage iconForBundle(const Bundle& bundle) {
    // An icon file that is empty, cut off or corrupt shows the generic icon, as no icon file does.
    if (const std::optional<QString> file = iconFilePath(bundle))
        return IconImage::fromFile(*file, genericApplicationIcon());
    return genericApplicationIcon();
}

IconImage iconForDesktopEntry(const QString& icon) {
    // A corrupt or huge file shows the generic icon, as no icon does.
    const IconImage generic = genericApplicationIcon();
    // An absolute path is never looked up in the theme: when its file is missing, the generic icon
    // is the answer.
    if (QDir::isAbsolutePath(icon))
        return QFileInfo(icon).isFile() ? IconImage::fromFile(icon, generic) : generic;
    // A theme name written with its file's extension is a common slip; GIO forgives it too.
    QString name = icon;
    for (const char* extension : {".png", ".svg", ".xpm"}) {
        if (name.endsWith(QLatin1String(extension))) {
            // Each of the extensions is four characters long. At most one is removed, and other
            // dots stay: "editor.png" becomes "editor", while "org.example.Editor" is unchanged.
            name.chop(4);
            break;
        }
    }
    const std::vector<IconImage::Representation> files = IconTheme::shared().lookup(name);
    return files.empty() ? generic : IconImage::fromRepresentations(files, generic);
}

IconImage iconForFile(const QString& path) {
    // Tested before the bundle check, as a desktop entry is a file and would otherwise end up with
    // the generic icon.
    if (DesktopEntry::isDesktopEntryPath(path))
        return iconForDesktopEntry(DesktopEntry::read(path, {}).icon);
    if (!isFilePackage(path))
        return genericApplicationIcon();
    return iconForBundle(Bundle(path));
}

bool openApplication(const QString& path) {
    // Both routes return a reason on failure and nothing on success. A path of neither kind goes
    // to startBundle, which refuses it as no application bundle.
    const std::optional<QString> refusal =
        DesktopEntry::isDesktopEntryPath(path) ? DesktopEntry::launch(path) : startBundle(path);
    if (refusal) {
        HostLog::error(QStringLiteral("app.open: refused ") + HostLog::redactedPath(path) +
                       QStringLiteral(": ") + *refusal);
        return false;
    }
    HostLog::info(QStringLiteral("app.open: started ") + HostLog::redactedPath(path));
    return true;
}

IconImage genericApplicationIcon() {
    // Drawn on the first call and kept, so later fallbacks cost no painting.
    static const IconImage icon = IconImage::fromImage(renderGenericApplicationIcon());
    return icon;
}

} // namespace Workspace
