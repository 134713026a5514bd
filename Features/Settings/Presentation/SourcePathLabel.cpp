/*
 * Shortens a folder path for display, after bringing it and the home path into canonical form so
 * that the two can be compared as text.
 */
#include "Features/Settings/Presentation/SourcePathLabel.h"

#include "Platform/AppCatalog/AppPathCanonicalizer.h"
#include "Platform/AppCatalog/RealHomeDirectory.h"

QString SourcePathLabel::label(const QString& path) {
    return label(path, RealHomeDirectory::path());
}

QString SourcePathLabel::label(const QString& path, const QString& homePath) {
    const QString p = AppPathCanonicalizer::canonical(path);
    const QString home = AppPathCanonicalizer::canonical(homePath);
    if (p == home)
        return QStringLiteral("~");
    // The added slash keeps "/home/user2" from counting as inside "/home/user"; "/home/user/Docs"
    // becomes "~/Docs".
    if (p.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + p.mid(home.size());
    if (p.startsWith(QLatin1Char('/')))
        return p.mid(1);
    return p;
}
