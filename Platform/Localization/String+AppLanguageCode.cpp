/*
 * Maps both spellings of "follow the system" to none, as AppLocalization::apply() expects.
 */
#include "Platform/Localization/String+AppLanguageCode.h"

std::optional<QString> appLanguageCode(const QString& preference) {
    if (preference.isEmpty() || preference == QLatin1String("system"))
        return std::nullopt;
    return preference;
}
