#pragma once

#include <QString>

#include <optional>

// The stored "language" preference as a language code: none for "system" and for the empty string,
// otherwise the string unchanged.
std::optional<QString> appLanguageCode(const QString& preference);
