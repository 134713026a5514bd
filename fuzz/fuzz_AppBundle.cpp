// A scanned bundle's Info.plist and InfoPlist.strings are outside input: whatever they hold, the
// bundle checks and the naming chain must neither crash nor hang. The input is split in two at its
// first byte's proportion: Info.plist, then the strings file of the bundle's one localisation.
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir root;
    static const QString bundle = [] {
        const QString path = root.filePath(QStringLiteral("Fuzz.app"));
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        QDir().mkpath(path + QStringLiteral("/Contents/Resources/en.lproj"));
        writeFile(path + QStringLiteral("/Contents/MacOS/Fuzz"), "#!/bin/sh\n");
        return path;
    }();
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const qsizetype split = bytes.size() * data[0] / 255;
    writeFile(bundle + QStringLiteral("/Contents/Info.plist"), bytes.left(split));
    writeFile(bundle + QStringLiteral("/Contents/Resources/en.lproj/InfoPlist.strings"), bytes.mid(split));
    AppFileWatcher::isValidApp(bundle);
    const InstalledAppDescriptor descriptor = AppFileWatcher::descriptor(bundle);
    if (descriptor.name.isEmpty())
        __builtin_trap(); // the naming chain always yields a name
    return 0;
}
