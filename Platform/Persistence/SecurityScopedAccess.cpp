/*
 * Runs the grant's start and stop callbacks over lists of paths; a path given twice is started,
 * recorded and stopped twice, so the calls stay balanced.
 */
#include "Platform/Persistence/SecurityScopedAccess.h"

#include <QDir>

bool SecurityScopedAccess::isGrantable(const QString& path) {
    return QDir::isAbsolutePath(path);
}

void SecurityScopedAccess::startAccess(const QStringList& paths) {
    stopAll();
    for (const QString& path : paths) {
        if (m_grant.start(path))
            m_accessedPaths.append(path);
    }
}

void SecurityScopedAccess::stopAll() {
    for (const QString& path : std::as_const(m_accessedPaths))
        m_grant.stop(path);
    m_accessedPaths.clear();
}
