#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Opens access to user-chosen folders and remembers which it opened, so that every access that
// started is stopped exactly once and a refused one is never stopped. Releasing the object does not
// stop access: its owner calls stopAll() first. Main thread only.
class SecurityScopedAccess {
public:
    // The platform's grant. Without a sandbox every absolute path is granted and stopping does
    // nothing; tests count starts and stops through their own grant.
    struct Grant {
        std::function<bool(const QString& path)> start = [](const QString& path) {
            return isGrantable(path);
        };
        std::function<void(const QString& path)> stop = [](const QString&) {};
    };

    SecurityScopedAccess() = default;
    explicit SecurityScopedAccess(Grant grant)
        : m_grant(std::move(grant)) {}

    // Stops everything held, then starts access to each path in order, keeping those granted.
    void startAccess(const QStringList& paths);
    void stopAll();

    // The paths whose access this object started and has not stopped, in the order started.
    const QStringList& accessedPaths() const { return m_accessedPaths; }

    static bool isGrantable(const QString& path);

private:
    Grant m_grant;
    QStringList m_accessedPaths;
};
