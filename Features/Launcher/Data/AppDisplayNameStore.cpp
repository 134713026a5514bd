/*
 * Loads the name overrides once, at construction, and answers from that map afterwards;
 * setNameOverride() changes the map and stores it whole. Keys are made canonical both on loading
 * and on setting, so different spellings of a path share one entry.
 */
#include "Features/Launcher/Data/AppDisplayNameStore.h"

#include "Host/UserDefaults.h"
#include "Platform/AppCatalog/AppPathCanonicalizer.h"

#include <QJsonObject>

const QString AppDisplayNameStore::defaultsKey = QStringLiteral("launcherAppDisplayNameOverrides");

namespace {

QHash<QString, QString> loadOverrides(const UserDefaults& defaults) {
    const std::optional<QJsonObject> stored = defaults.dictionaryValue(AppDisplayNameStore::defaultsKey);
    if (!stored)
        return {};
    QHash<QString, QString> overrides;
    for (auto it = stored->constBegin(); it != stored->constEnd(); ++it) {
        // A single value that is not a string discards the entries already gathered as well, not
        // just its own.
        if (!it.value().isString())
            return {};
        const QString name = it.value().toString().trimmed();
        if (!name.isEmpty())
            overrides.insert(AppPathCanonicalizer::canonical(it.key()), name);
    }
    return overrides;
}

} // namespace

AppDisplayNameStore::AppDisplayNameStore(UserDefaults& defaults)
    : m_defaults(defaults)
    , m_overrides(loadOverrides(defaults)) {}

void AppDisplayNameStore::setNameOverride(const std::optional<QString>& name, const QString& path) {
    const QString key = AppPathCanonicalizer::canonical(path);
    // An absent name and one of only spaces both end up empty here, and either removes the
    // override.
    const QString trimmed = name ? name->trimmed() : QString();
    if (trimmed.isEmpty())
        m_overrides.remove(key);
    else
        m_overrides.insert(key, trimmed);

    QJsonObject stored;
    for (auto it = m_overrides.cbegin(); it != m_overrides.cend(); ++it)
        stored.insert(it.key(), it.value());
    m_defaults.setDictionary(defaultsKey, stored);
}
