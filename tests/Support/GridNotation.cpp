/*
 * Converts between short texts and lists of launcher items, so tests can write a grid down and
 * compare the result as a string. Words are split at spaces, and runs of spaces count as one, so
 * names can't contain a space. The two checks at the end look at what the text form leaves out:
 * tokens of empty cells and ids.
 */
#include "Support/GridNotation.h"

#include <QSet>
#include <QStringList>

AppInfo GridNotation::app(const QString& name) {
    return AppInfo{name, IconImage(), QStringLiteral("/Applications/%1.app").arg(name), std::nullopt};
}

QList<AppInfo> GridNotation::apps(const QString& names) {
    QList<AppInfo> list;
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append(app(name));
    return list;
}

QList<FolderInfo> GridNotation::folders(const QString& text) {
    QList<FolderInfo> list;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString id = word.section(QLatin1Char(':'), 0, 0);
        // For "F:A,B" the part after the colon becomes "A B" and goes through apps(). A word
        // without a colon has an empty second part and so gives a folder with no apps.
        list.append(FolderInfo{
            id, id, apps(word.section(QLatin1Char(':'), 1).replace(QLatin1Char(','), QLatin1Char(' '))), {}});
    }
    return list;
}

QList<LauncherItem> GridNotation::grid(const QString& text, const QList<FolderInfo>& folders) {
    QList<LauncherItem> items;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String(".")) {
            // The token carries the cell's index, which keeps it distinct within the grid: "A . B"
            // gives written-1. The prefix differs from the one hasNormalizedTokens() expects, so a
            // freshly parsed grid with empty cells does not pass that check.
            items.append(LauncherItem::empty(QStringLiteral("written-%1").arg(items.size())));
        } else if (word.startsWith(QLatin1Char('['))) {
            // Drops the first and last character, so "[F]" gives F.
            const QString id = word.mid(1, word.size() - 2);
            FolderInfo folder{id, id, {}, {}};
            for (const FolderInfo& known : folders)
                if (known.id == id) {
                    folder = known;
                    break;
                }
            items.append(LauncherItem::folder(folder));
        } else {
            items.append(LauncherItem::app(app(word)));
        }
    }
    return items;
}

// Folders are reduced to their id, so differences in their contents don't show in the text.
QString GridNotation::describe(const QList<LauncherItem>& items) {
    QStringList words;
    for (const LauncherItem& item : items) {
        if (const AppInfo* a = item.appInfo())
            words << a->name;
        else if (const FolderInfo* f = item.folderInfo())
            words << QStringLiteral("[%1]").arg(f->id);
        else
            words << QStringLiteral(".");
    }
    return words.join(QLatin1Char(' '));
}

QString GridNotation::describe(const QList<AppInfo>& apps) {
    QStringList words;
    for (const AppInfo& a : apps)
        words << a.name;
    return words.join(QLatin1Char(' '));
}

bool GridNotation::hasNormalizedTokens(const QList<LauncherItem>& items) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The token pointer is null for cells that aren't empty, and these are passed over.
        const QString* token = items.at(i).emptyToken();
        if (token && *token != QStringLiteral("empty-%1").arg(i))
            return false;
    }
    return true;
}

bool GridNotation::hasUniqueIds(const QList<LauncherItem>& items) {
    QSet<QString> ids;
    for (const LauncherItem& item : items)
        ids.insert(item.id());
    // The set keeps a repeated id once, so any duplicate makes it smaller than the list.
    return ids.size() == items.size();
}
