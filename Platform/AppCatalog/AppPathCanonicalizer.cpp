#include "Platform/AppCatalog/AppPathCanonicalizer.h"

#include <QDir>

namespace {

// True when `path` is already absolute and clean: no empty, "." or ".." component and no trailing
// separator. Most stored paths are, and this scan costs far less than cleaning them again.
bool isClean(const QString& path) {
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    if (path.size() == 1)
        return true;
    if (path.endsWith(QLatin1Char('/')))
        return false;
    qsizetype start = 1;
    while (start <= path.size()) {
        qsizetype end = path.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = path.size();
        const QStringView component = QStringView(path).sliced(start, end - start);
        if (component.isEmpty() || component == u"." || component == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

QString AppPathCanonicalizer::canonical(const QString& path) {
    if (path.isEmpty() || isClean(path))
        return path;
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
}
