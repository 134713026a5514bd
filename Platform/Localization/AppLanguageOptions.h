#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The UI languages the settings offer: follow the system, then the bundle's localizations.
namespace AppLanguageOptions {

struct Option {
    // None: follow the system language.
    std::optional<QString> code;

    // The code, or "system".
    QString id() const;
    // "LanguageSystem" from the main bundle for the system option; otherwise the language's name
    // in its own language ("Deutsch", "English", "中文（简体）"), first character upper-cased.
    QString title() const;

    bool operator==(const Option&) const = default;
};

// Drops "Base", sorts the rest and puts the system option first; duplicates stay.
QList<Option> options(QStringList localizations);

inline size_t qHash(const Option& option, size_t seed = 0) {
    return ::qHash(option.id(), seed);
}

} // namespace AppLanguageOptions
