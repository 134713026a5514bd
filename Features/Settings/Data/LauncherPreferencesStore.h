/*
 * Implements the preferences interface on top of a defaults object supplied by the caller. Reads
 * and writes use the same key name, so stores built on the same object work on the same settings.
 */
#pragma once

#include "Features/Settings/Public/LauncherPreferencesStoring.h"

// The header holds only a reference, so a forward declaration is enough; the .cpp includes the
// full type.
class UserDefaults;

// The settings kept in one user-defaults domain under their keys' raw values. Keeps no cache: every
// read asks the domain, every write rewrites the domain file.
class LauncherPreferencesStore : public LauncherPreferencesStoring {
public:
    // `defaults` is kept by reference and must outlive the store.
    explicit LauncherPreferencesStore(UserDefaults& defaults)
        : m_defaults(defaults) {}

    bool boolValue(LauncherPreferenceKey key) const override;
    bool boolValue(LauncherPreferenceKey key, bool defaultValue) const override;
    qint64 intValue(LauncherPreferenceKey key, qint64 defaultValue) const override;
    double doubleValue(LauncherPreferenceKey key, double defaultValue) const override;
    QString stringValue(LauncherPreferenceKey key, const QString& defaultValue) const override;
    QStringList strings(LauncherPreferenceKey key) const override;
    QList<QByteArray> dataArray(LauncherPreferenceKey key) const override;

    void setBool(LauncherPreferenceKey key, bool value) override;
    void setInt(LauncherPreferenceKey key, qint64 value) override;
    void setDouble(LauncherPreferenceKey key, double value) override;
    void setString(LauncherPreferenceKey key, const QString& value) override;
    void setStrings(LauncherPreferenceKey key, const QStringList& value) override;
    void setDataArray(LauncherPreferenceKey key, const QList<QByteArray>& value) override;

private:
    // Not owned. Being a reference, it also rules out assigning one store to another.
    UserDefaults& m_defaults;
};
