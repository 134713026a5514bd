#include "Platform/AppCatalog/AppPathCanonicalizer.h"

#include <QDir>

QString AppPathCanonicalizer::canonical(const QString& path) {
    if (path.isEmpty())
        return path;
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}
