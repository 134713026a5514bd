#pragma once

#include "Features/Settings/Public/LauncherPreferenceKey.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Typed reads with defaults and typed writes of the settings, keyed by LauncherPreferenceKey. Reads
// never fail: a missing value or one of another type gives the default (or an empty array). Writes
// report nothing.
class LauncherPreferencesStoring {
public:
    virtual ~LauncherPreferencesStoring() = default;

    // The stored boolean; false when absent or not a boolean.
    virtual bool boolValue(LauncherPreferenceKey key) const = 0;
    virtual bool boolValue(LauncherPreferenceKey key, bool defaultValue) const = 0;
    // The stored number when it is an integer exactly, else the default.
    virtual qint64 intValue(LauncherPreferenceKey key, qint64 defaultValue) const = 0;
    virtual double doubleValue(LauncherPreferenceKey key, double defaultValue) const = 0;
    virtual QString stringValue(LauncherPreferenceKey key, const QString& defaultValue) const = 0;
    // The stored array when every element is a string (data), else empty.
    virtual QStringList strings(LauncherPreferenceKey key) const = 0;
    virtual QList<QByteArray> dataArray(LauncherPreferenceKey key) const = 0;

    virtual void setBool(LauncherPreferenceKey key, bool value) = 0;
    virtual void setInt(LauncherPreferenceKey key, qint64 value) = 0;
    virtual void setDouble(LauncherPreferenceKey key, double value) = 0;
    virtual void setString(LauncherPreferenceKey key, const QString& value) = 0;
    virtual void setStrings(LauncherPreferenceKey key, const QStringList& value) = 0;
    virtual void setDataArray(LauncherPreferenceKey key, const QList<QByteArray>& value) = 0;
};
