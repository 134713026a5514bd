// A desktop entry in an application folder is outside input: whatever it holds, reading it and
// describing it for the grid must neither crash nor hang, and a file that was read always says why it
// is not shown.
#include "Host/DesktopEntry.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = [] {
        const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        QDir().mkpath(folder);
        return folder + QStringLiteral("/fuzz.desktop");
    }();
    if (qint64(size) > DesktopEntry::sizeLimit)
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        __builtin_trap();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    const DesktopEntry entry = DesktopEntry::read(path, {QStringLiteral("de_DE"), QStringLiteral("de")});
    if (entry.status == DesktopEntry::Status::unreadable)
        __builtin_trap(); // a regular file under the size limit is always read
    if (entry.status == DesktopEntry::Status::malformed && !(entry.name.isEmpty() && entry.icon.isEmpty()))
        __builtin_trap(); // nothing is taken from a file that is not a desktop entry
    const InstalledAppDescriptor descriptor = AppFileWatcher::descriptor(path);
    if (descriptor.name.isEmpty())
        __builtin_trap(); // the naming chain always yields a name
    return 0;
}
