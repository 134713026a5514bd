#pragma once

#include "Features/Launcher/Application/AppDisplayNameResolver.h"
#include "Features/Launcher/Application/AppDisplayNameStoring.h"

#include <memory>

// The display-name overrides applied to every scanned app. Reads the store on every resolve (no
// cache), so a rename takes effect at once. Main thread.
class AppDisplayNames {
public:
    explicit AppDisplayNames(std::unique_ptr<AppDisplayNameStoring> store)
        : m_store(std::move(store)) {}

    AppDisplayNameStoring& store() const { return *m_store; }

    AppDisplayNameResolver resolver() const { return AppDisplayNameResolver(m_store->overrides()); }
    AppInfo resolve(const AppInfo& app) const { return resolver().resolve(app); }
    QList<AppInfo> resolve(const QList<AppInfo>& apps) const { return resolver().resolve(apps); }
    void setNameOverride(const std::optional<QString>& name, const QString& path) {
        m_store->setNameOverride(name, path);
    }

private:
    std::unique_ptr<AppDisplayNameStoring> m_store;
};
