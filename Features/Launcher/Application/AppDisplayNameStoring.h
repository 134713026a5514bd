#pragma once

#include <QHash>
#include <QString>

#include <optional>

// Where the names the user gave to apps are kept, keyed by canonical bundle path.
class AppDisplayNameStoring {
public:
    virtual ~AppDisplayNameStoring() = default;

    // Canonical app path to display name; every name is trimmed and not empty.
    virtual QHash<QString, QString> overrides() const = 0;
    // Sets the override of `path`, or removes it when `name` is none or blank.
    virtual void setNameOverride(const std::optional<QString>& name, const QString& path) = 0;
};
