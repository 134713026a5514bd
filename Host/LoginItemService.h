#pragma once

#include <QString>

// Opening the program at login through an XDG autostart entry
// ($XDG_CONFIG_HOME/autostart/<bundle id>.desktop). The entry is ours when it names this program's
// executable; approval by the user is never required on this desktop.
class LoginItemService {
public:
    enum class Status { NotRegistered, Enabled, RequiresApproval, NotFound };

    LoginItemService(QString entryPath, QString executable, QString displayName);

    // The entry for this program: the bundle id names the file, the executable the Exec line.
    static LoginItemService forProgram(const QString& bundleIdentifier, const QString& executable);

    const QString& entryPath() const { return m_entryPath; }

    Status status() const;
    // Each returns false with a description in `error` when the entry cannot be written or removed.
    bool registerItem(QString* error);
    bool unregisterItem(QString* error);

    // The Exec value for one program path, quoted and escaped by the desktop-entry rules so that no
    // path can make the session run another command. Empty when the path holds control characters,
    // which an Exec line cannot carry.
    static QString execLine(const QString& program);

private:
    QString m_entryPath;
    QString m_executable;
    QString m_displayName;
};
