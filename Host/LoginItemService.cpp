/*
 * Writes, checks and deletes one autostart file, which is itself the only record of whether login
 * start is on. Registering and checking both build the Exec value with execLine(), so an entry
 * counts as enabled only when its text matches what would be written for the current executable.
 * Nothing is cached between calls: status() reads the file anew and so sees edits made by other
 * programs.
 */
#include "Host/LoginItemService.h"

#include "Host/DesktopEntry.h"
#include "Host/GuardedFile.h"
#include "Host/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString kExecKey = QStringLiteral("Exec=");

// Reads the value of `key` from the [Desktop Entry] group; absent keys give a null string.
QString entryValue(const QString& text, const QString& key) {
    // Each group header switches this on or off, so an Exec line under another group, such as a
    // desktop action, is ignored. The first match in the group wins; the key includes its "=", so
    // "TryExec=" cannot match "Exec=".
    bool inMainGroup = false;
    for (const QString& rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QStringLiteral("[Desktop Entry]");
        else if (inMainGroup && line.startsWith(key))
            return line.mid(key.size());
    }
    return {};
}

} // namespace

LoginItemService::LoginItemService(QString entryPath, QString executable, QString displayName)
    : m_entryPath(std::move(entryPath))
    , m_executable(std::move(executable))
    , m_displayName(std::move(displayName)) {}

LoginItemService LoginItemService::forProgram(const QString& bundleIdentifier, const QString& executable) {
    return LoginItemService(Paths::configHome() + QStringLiteral("/autostart/") + bundleIdentifier +
                                QStringLiteral(".desktop"),
                            executable, QStringLiteral("Korvel"));
}

QString LoginItemService::execLine(const QString& program) {
    for (const QChar c : program) {
        if (c.category() == QChar::Other_Control)
            return {};
    }
    // Inside a quoted argument, '"', '`', '$' and '\' are escaped with a backslash; '%' introduces
    // field codes and is doubled. The value as a whole is then a desktop-entry string, whose own
    // escaping doubles every backslash.
    QString quoted;
    // One backslash in the path becomes two here and four after the replacement below. Likewise
    // a$b becomes a\$b and then a\\$b, while 50% becomes 50%%. The replacement must come second,
    // as it also has to double the backslashes added here.
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

LoginItemService::Status LoginItemService::status() const {
    // A FIFO or a huge file in the entry's place would block or stall the start: not ours.
    const std::optional<QByteArray> bytes = GuardedFile::read(m_entryPath, DesktopEntry::sizeLimit);
    if (!bytes)
        return Status::NotRegistered;
    const QString text = QString::fromUtf8(*bytes);
    // The comparison is textual: an entry for the same program with different quoting or extra
    // arguments does not count.
    const bool ours = entryValue(text, kExecKey) == execLine(m_executable);
    // Either switch turns the entry off, and only these exact lower-case values count; a missing
    // key leaves it on.
    const bool hidden =
        entryValue(text, QStringLiteral("Hidden=")) == QStringLiteral("true") ||
        entryValue(text, QStringLiteral("X-GNOME-Autostart-enabled=")) == QStringLiteral("false");
    return ours && !hidden ? Status::Enabled : Status::NotRegistered;
}

bool LoginItemService::registerItem(QString* error) {
    const QString exec = execLine(m_executable);
    if (exec.isEmpty()) {
        *error = QStringLiteral("The program's path cannot be written into an autostart entry.");
        return false;
    }
    if (!QDir().mkpath(QFileInfo(m_entryPath).absolutePath())) {
        *error = QStringLiteral("The autostart folder cannot be created.");
        return false;
    }
    // The text goes to a temporary file that replaces the entry only on commit(), so a failure
    // leaves the previous entry intact. A failed write() is remembered and makes commit() fail,
    // which is why its own result is not tested.
    QSaveFile file(m_entryPath);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n").arg(m_displayName) +
                          kExecKey + exec + QStringLiteral("\nX-GNOME-Autostart-enabled=true\n");
    file.write(entry.toUtf8());
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool LoginItemService::unregisterItem(QString* error) {
    QFile file(m_entryPath);
    // A missing entry is already the wanted result, so removing twice succeeds.
    if (!file.exists())
        return true;
    if (!file.remove()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
