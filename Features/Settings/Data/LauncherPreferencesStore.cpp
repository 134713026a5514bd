/*
 * Maps each typed getter and setter onto the matching user-defaults call, with the key's raw value
 * as the name. The getters receive an optional and replace only an absent one with the fallback,
 * so callers cannot tell a missing value from a stored one that equals the fallback.
 */
#include "Features/Settings/Data/LauncherPreferencesStore.h"

#include "Host/UserDefaults.h"

// Without a default from the caller, an absent setting reads as false.
bool LauncherPreferencesStore::boolValue(LauncherPreferenceKey key) const {
    return m_defaults.boolValue(key.rawValue()).value_or(false);
}

bool LauncherPreferencesStore::boolValue(LauncherPreferenceKey key, bool defaultValue) const {
    return m_defaults.boolValue(key.rawValue()).value_or(defaultValue);
}

// A stored 0 is a present value and wins over `defaultValue`; the fallback is not written back.
qint64 LauncherPreferencesStore::intValue(LauncherPreferenceKey key, qint64 defaultValue) const {
    return m_defaults.integerValue(key.rawValue()).value_or(defaultValue);
}

double LauncherPreferencesStore::doubleValue(LauncherPreferenceKey key, double defaultValue) const {
    return m_defaults.doubleValue(key.rawValue()).value_or(defaultValue);
}

QString LauncherPreferencesStore::stringValue(LauncherPreferenceKey key, const QString& defaultValue) const {
    return m_defaults.stringValue(key.rawValue()).value_or(defaultValue);
}

// An absent list and a stored empty list both come back as an empty list.
QStringList LauncherPreferencesStore::strings(LauncherPreferenceKey key) const {
    return m_defaults.stringListValue(key.rawValue()).value_or(QStringList());
}

QList<QByteArray> LauncherPreferencesStore::dataArray(LauncherPreferenceKey key) const {
    return m_defaults.dataListValue(key.rawValue()).value_or(QList<QByteArray>());
}

void LauncherPreferencesStore::setBool(LauncherPreferenceKey key, bool value) {
    m_defaults.setBool(key.rawValue(), value);
}

void LauncherPreferencesStore::setInt(LauncherPreferenceKey key, qint64 value) {
    m_defaults.setInteger(key.rawValue(), value);
}

void LauncherPreferencesStore::setDouble(LauncherPreferenceKey key, double value) {
    m_defaults.setDouble(key.rawValue(), value);
}

void LauncherPreferencesStore::setString(LauncherPreferenceKey key, const QString& value) {
    m_defaults.setString(key.rawValue(), value);
}

void LauncherPreferencesStore::setStrings(LauncherPreferenceKey key, const QStringList& value) {
    m_defaults.setStringList(key.rawValue(), value);
}

void LauncherPreferencesStore::setDataArray(LauncherPreferenceKey key, const QList<QByteArray>& value) {
    m_defaults.setDataList(key.rawValue(), value);
}
