/*
 * Ranks the grid's items against typed text with search keys prepared beforehand. Building the
 * index fills one table keyed by app path and one keyed by folder id; filtering looks each item up
 * there, collects the matches with their score and grid position, and sorts them. An item without
 * an entry in the tables cannot match, so the index has to be built from the current apps and
 * folders before a query is run.
 */
#include "Features/Launcher/Application/Search/SearchFilter.h"

#include <QSet>

#include <algorithm>

namespace {

// A lower score is a better match. The position is the index in the grid, shared by a folder and
// the members found inside it.
struct Candidate {
    int score;
    qsizetype position;
    LauncherItem item;
};

template <typename Index>
std::optional<int> scoreIn(const Index& index, const QString& key, const QString& query) {
    // An unindexed key and a name that does not match both give no score, so callers treat them
    // alike.
    const auto found = index.constFind(key);
    return found == index.cend() ? std::nullopt : found->score(query);
}

} // namespace

void SearchFilter::buildIndex(const QList<AppInfo>& apps, const QList<FolderInfo>& folders) {
    QHash<QString, SearchableName> appIndex;
    appIndex.reserve(apps.size());
    for (const AppInfo& app : apps)
        appIndex.insert(app.url, SearchableName::make(app.name));
    for (const FolderInfo& folder : folders) {
        for (const AppInfo& member : folder.apps) {
            // The name from the app list wins over the one stored in a folder, and among several
            // folders the first one wins.
            if (!appIndex.contains(member.url))
                appIndex.insert(member.url, SearchableName::make(member.name));
        }
    }
    QHash<QString, SearchableName> folderIndex;
    for (const FolderInfo& folder : folders)
        folderIndex.insert(folder.id, SearchableName::make(folder.name));
    m_appNameIndex = std::move(appIndex);
    m_folderNameIndex = std::move(folderIndex);
}

QList<LauncherItem> SearchFilter::filter(const QList<LauncherItem>& items, const QString& searchText,
                                         const HiddenCheck& hiddenCheck) const {
    const QString query = searchText.trimmed().toLower();
    // Text of spaces only counts as empty too; the hidden check is not asked in this case.
    if (query.isEmpty())
        return items;
    const auto isHidden = [&](const QString& path) { return hiddenCheck && hiddenCheck(path); };

    QList<Candidate> candidates;
    // Paths that already gave a candidate. A folder member found here is skipped, so an app held
    // by two folders is listed at the first.
    QSet<QString> collected;
    for (qsizetype position = 0; position < items.size(); ++position) {
        const LauncherItem& item = items.at(position);
        if (const AppInfo* app = item.appInfo()) {
            if (isHidden(app->url))
                continue;
            if (const auto score = scoreIn(m_appNameIndex, app->url, query)) {
                candidates.append({*score, position, item});
                collected.insert(app->url);
            }
        } else if (const FolderInfo* folder = item.folderInfo()) {
            if (const auto score = scoreIn(m_folderNameIndex, folder->id, query))
                candidates.append({*score, position, item});
            // Members are tried whether or not the folder's own name matched, so a folder can be
            // absent from the result while its apps appear.
            for (const AppInfo& member : folder->apps) {
                if (collected.contains(member.url) || isHidden(member.url))
                    continue;
                if (const auto score = scoreIn(m_appNameIndex, member.url, query)) {
                    candidates.append({*score, position, LauncherItem::app(member)});
                    collected.insert(member.url);
                }
            }
        }
    }
    // Members share their folder's position, so stability keeps the folder ahead of members with
    // an equal score. A folder scoring 1 with members scoring 1 and 0 gives: the member with 0,
    // the folder, the member with 1.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.score != b.score ? a.score < b.score : a.position < b.position;
    });
    QList<LauncherItem> result;
    result.reserve(candidates.size());
    for (Candidate& candidate : candidates)
        result.append(std::move(candidate.item));
    return result;
}
