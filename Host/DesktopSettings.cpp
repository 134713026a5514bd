/*
 * Works out the session's desktop and reads single settings from the two stores, GNOME's by
 * running a command and KDE's by parsing files with GLib. Neither reader consults current(), so
 * the caller picks the store. A GNOME read blocks the calling thread while the tool runs.
 */
#include "Host/DesktopSettings.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <glib.h>

namespace DesktopSettings {

Desktop current() {
    const QStringList names = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'));
    // The first known name wins: "ubuntu:GNOME" passes over "ubuntu" and gives gnome.
    for (const QString& name : names) {
        if (name.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0)
            return Desktop::kde;
        for (const char* gnomeFamily : {"GNOME", "Unity", "Budgie"}) {
            if (name.startsWith(QLatin1String(gnomeFamily), Qt::CaseInsensitive))
                return Desktop::gnome;
        }
    }
    return Desktop::other;
}

std::optional<QString> gnome(const QString& schema, const QString& key) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, {QStringLiteral("get"), schema, key});
    // Also false when the tool failed to start. After a timeout, the QProcess destructor kills
    // what still runs.
    if (!process.waitForFinished(2000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    QString value = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // The tool prints 'prefer-dark' with its quotes, while a number has none and stays whole. The
    // size check keeps a lone quote from counting as both ends.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
    return value;
}

std::optional<QString> kdeGlobal(const QString& group, const QString& key) {
    const QStringList files =
        QStandardPaths::locateAll(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    // A file that cannot be parsed or lacks the key does not end the search.
    for (const QString& file : files) {
        GKeyFile* keys = g_key_file_new();
        std::optional<QString> value;
        if (g_key_file_load_from_file(keys, file.toLocal8Bit().constData(), G_KEY_FILE_NONE, nullptr)) {
            if (gchar* text = g_key_file_get_string(keys, group.toUtf8().constData(),
                                                    key.toUtf8().constData(), nullptr)) {
                value = QString::fromUtf8(text);
                g_free(text);
            }
        }
        g_key_file_free(keys);
        if (value)
            return value;
    }
    return std::nullopt;
}

} // namespace DesktopSettings
