/*
 * Builds screenshot paths under the build directory, making the folder on each call if needed.
 */
#include "Screenshots.h"

#include <QDir>

QString Screenshots::path(const QString& fileName) {
    const QDir dir(QStringLiteral(KORVEL_BUILD_DIR "/screenshots"));
    dir.mkpath(QStringLiteral("."));
    return dir.filePath(fileName);
}
