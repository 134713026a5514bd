#pragma once

#include "Features/Launcher/Application/AppDisplayNameStoring.h"

class UserDefaults;

// The user's app names, kept in the user defaults under "launcherAppDisplayNameOverrides" as a
// dictionary from canonical bundle path to name. Main thread.
class AppDisplayNameStore : public AppDisplayNameStoring {
public:
    static const QString defaultsKey;

    // Loads the stored dictionary; a value of the wrong type counts as no overrides.
    explicit AppDisplayNameStore(UserDefaults& defaults);

    QHash<QString, QString> overrides() const override { return m_overrides; }
    // Writes the whole dictionary back after each change.
    void setNameOverride(const std::optional<QString>& name, const QString& path) override;

private:
    UserDefaults& m_defaults;
    QHash<QString, QString> m_overrides;
};
