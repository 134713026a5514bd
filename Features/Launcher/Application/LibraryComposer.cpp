/*
 * Filters the apps in list order, dropping hidden ones and those that miss the trimmed search
 * text, then lets AppCollectionSections group what is left. A blank search keeps every app that is
 * not hidden.
 */
#include "Features/Launcher/Application/LibraryComposer.h"

namespace LibraryComposer {

LibrarySnapshot make(const QList<AppInfo>& apps, const QSet<QString>& hiddenPaths,
                     const QList<AppCollection>& collections, const QString& searchText) {
    const QString query = searchText.trimmed();
    QList<AppInfo> shown;
    for (const AppInfo& app : apps) {
        if (hiddenPaths.contains(app.url))
            continue;
        if (!query.isEmpty() && !app.name.contains(query, Qt::CaseInsensitive))
            continue;
        shown.append(app);
    }
    return {AppCollectionSections::build(collections, shown)};
}

} // namespace LibraryComposer
