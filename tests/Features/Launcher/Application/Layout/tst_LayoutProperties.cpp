/*
 * Applies long chains of random edits to a small model of the launcher to find states that the
 * layout and folder operations break. One function picks an operation, chooses arguments that may
 * be extreme, and stores the returned lists in the model; a second one compares items, free apps,
 * folders and installed apps with each other. The lists an operation returns belong together, so a
 * case that stores one and forgets another shows up as an inconsistency. Random draws share a
 * generator that is seeded anew for each round, which makes a failing round repeatable.
 */
#include "Features/Folder/Application/CreateFolder.h"
#include "Features/Folder/Application/MoveItemIntoFolder.h"
#include "Features/Launcher/Application/Layout/DissolveFolder.h"
#include "Features/Launcher/Application/Layout/ItemBuilder.h"
#include "Features/Launcher/Application/Layout/MoveLauncherItemToPage.h"
#include "Features/Launcher/Application/Layout/PageEditor.h"
#include "Features/Launcher/Domain/LauncherReorderPlan.h"

#include "Support/GridNotation.h"

#include <QRandomGenerator>
#include <QTest>

// Random sequences of layout edits on a consistent launcher (every installed app exactly once, as a
// grid cell or a folder member; every folder exactly one cell). After each edit the whole state is
// checked, so an edit that loses, duplicates or misplaces a cell fails with the seed and the step.
class tst_LayoutProperties : public QObject {
    Q_OBJECT

    struct Launcher {
        // One flat list for the whole grid; a page is a run of n cells.
        QList<LauncherItem> items;
        QList<AppInfo> apps; // apps outside folders
        QList<FolderInfo> folders;
        // Changed only when an app is created or uninstalled, never from an operation's result, so
        // it serves as the independent record of what must be present.
        QSet<QString> installed;
        int n = 4;
        // Counts upward within a round, so the name of an uninstalled app is not used again.
        int nextApp = 0;
    };

    // Adding, removing or reordering a draw changes the edits that a given seed produces from that
    // point on.
    QRandomGenerator random;

    // Gives 0 to bound - 1, and 0 without a draw when the bound is not positive. Callers that
    // index a list must therefore rule out an empty one first.
    int below(qsizetype bound) { return bound <= 0 ? 0 : int(random.bounded(int(bound))); }

    // Records the app as installed but does not place it; the caller has to append it to apps, or
    // the next check finds it missing.
    AppInfo newApp(Launcher& state) {
        AppInfo app = GridNotation::app(QStringLiteral("App%1").arg(state.nextApp++));
        state.installed.insert(app.url);
        return app;
    }

    // Collects the indices of the matching cells and draws among those, so each match is equally
    // likely. The index is valid only until items is replaced.
    std::optional<qsizetype> randomCell(const Launcher& state, bool (LauncherItem::*kind)() const) {
        QList<qsizetype> matching;
        for (qsizetype i = 0; i < state.items.size(); ++i)
            if ((state.items.at(i).*kind)())
                matching.append(i);
        if (matching.isEmpty())
            return std::nullopt;
        return matching.at(below(matching.size()));
    }

    // Returns what the edit promises: whole pages with normalised tokens.
    bool applyRandomEdit(Launcher& s, QString& name) {
        // Built from the page size before the edit. The reflow case changes s.n and so needs an
        // editor of its own.
        const PageLayout layout(s.n);
        // The draw is 0 to 11; 0 to 10 have their own case and 11 falls to default.
        switch (below(12)) {
        case 0:
            name = "compact";
            s.items = layout.compact(s.items);
            // Makes no promise when the result is an empty list.
            return !s.items.isEmpty();
        case 1:
            name = "reflow at a new page size";
            // Between 1 and 6, never 0, since the page check divides by s.n.
            s.n = 1 + below(6);
            s.items = PageEditor(s.n).reflow(s.items);
            return true;
        case 2:
            name = "removeEmptyPages";
            s.items = layout.removeEmptyPages(s.items);
            return false;
        case 3: {
            name = "cascadeInsert";
            const AppInfo app = newApp(s);
            s.apps.append(app);
            // The index runs from -n to size + 2n - 1. With 8 cells and n = 4, below(20) - 4 gives
            // -4 to 15, so positions before the start and past the end are tried too.
            s.items =
                layout.cascadeInsert(s.items, LauncherItem::app(app), below(s.items.size() + 3 * s.n) - s.n);
            return true;
        }
        case 4: {
            name = "move a cell to a page";
            const auto cell = randomCell(s, &LauncherItem::isOccupied);
            if (!cell)
                return false;
            const QList<LauncherItem> before = s.items;
            s.items = MoveLauncherItemToPage::execute(
                s.items.at(*cell), below(layout.pageCount(int(s.items.size()))), s.items, s.n);
            // A move that changes nothing may leave a partly filled last page from an earlier
            // edit, so whole pages are promised only when the grid's description differs.
            return GridNotation::describe(before) != GridNotation::describe(s.items);
        }
        case 5: {
            name = "reorder";
            const auto cell = randomCell(s, &LauncherItem::isOccupied);
            if (!cell || s.items.isEmpty())
                return false;
            // A reference into s.items, usable only until the list is replaced at the end of this
            // case.
            const LauncherItem& target = s.items.at(below(s.items.size()));
            // An empty target is addressed by its index, an occupied one by its id together with a
            // random flag.
            const auto moved = target.isEmpty()
                                   ? LauncherReorderPlan::moveToSlot(s.items, s.items.at(*cell).id(),
                                                                     s.items.indexOf(target))
                                   : LauncherReorderPlan::moveDelta(s.items, s.items.at(*cell).id(),
                                                                    target.id(), random.bounded(2) == 1);
            // Without a plan the state stays as it was.
            if (moved)
                s.items = moved->items;
            return false;
        }
        case 6: {
            name = "create a folder";
            const auto first = randomCell(s, &LauncherItem::isApp);
            const auto second = randomCell(s, &LauncherItem::isApp);
            if (!first || !second)
                return false;
            // Both draws may hit the same cell. The folder then starts with a single member
            // instead of listing the app twice.
            QList<AppInfo> members{*s.items.at(*first).appInfo()};
            if (*second != *first)
                members.append(*s.items.at(*second).appInfo());
            auto result = CreateFolder::execute(members, "Untitled", std::nullopt, s.items, s.apps);
            s.items = result.newItems;
            s.apps = result.newAllApps;
            s.folders.append(result.folder);
            return false;
        }
        case 7: {
            name = "add to a folder";
            const auto app = randomCell(s, &LauncherItem::isApp);
            if (!app || s.folders.isEmpty())
                return false;
            auto result = MoveItemIntoFolder::addToFolder(*s.items.at(*app).appInfo(),
                                                          s.folders.at(below(s.folders.size())), s.items,
                                                          s.apps, s.folders);
            s.items = result.newItems;
            s.apps = result.newAllApps;
            s.folders = result.newFolders;
            return false;
        }
        case 8: {
            name = "take out of a folder onto a page";
            if (s.folders.isEmpty())
                return false;
            // Copies, not references: app is used again after s.folders has been replaced. Drawing
            // a member needs a folder that is not empty, which the check after the previous edit
            // has confirmed.
            const FolderInfo folder = s.folders.at(below(s.folders.size()));
            const AppInfo app = folder.apps.at(below(folder.apps.size()));
            auto result = MoveItemIntoFolder::removeFromFolder(app, folder, s.items, s.apps, s.folders);
            s.apps = result.newAllApps;
            s.folders = result.newFolders;
            // The page is counted in the list that the removal returned, not in the old one.
            s.items = MoveLauncherItemToPage::execute(LauncherItem::app(app),
                                                      below(layout.pageCount(int(result.newItems.size()))),
                                                      result.newItems, s.n);
            return true;
        }
        case 9: {
            name = "move between folders";
            if (s.folders.size() < 2)
                return false;
            // Source and target may be the same folder, so a move into itself is covered as well.
            const FolderInfo source = s.folders.at(below(s.folders.size()));
            const FolderInfo target = s.folders.at(below(s.folders.size()));
            auto result = MoveItemIntoFolder::moveBetweenFolders(source.apps.at(below(source.apps.size())),
                                                                 source, target, s.items, s.folders);
            // The list of free apps is left alone, because the app is inside a folder before and
            // after.
            s.items = result.newItems;
            s.folders = result.newFolders;
            return false;
        }
        case 10: {
            name = "dissolve";
            if (s.folders.isEmpty())
                return false;
            auto result = DissolveFolder::execute(s.folders.at(below(s.folders.size())), s.items, s.apps,
                                                  s.folders, s.n);
            s.items = result.items;
            s.apps = result.apps;
            s.folders = result.folders;
            return false;
        }
        default: {
            name = "scan: uninstall a free app, install new ones, rebuild";
            if (!s.apps.isEmpty()) {
                // Only a free app is uninstalled, never a folder member. Its cell is still in
                // s.items at this point, and the rebuild has to drop it.
                const AppInfo gone = s.apps.takeAt(below(s.apps.size()));
                s.installed.remove(gone.url);
            }
            // Adds 0 to 2 apps that have no cell yet; the rebuild must give them one.
            for (int k = below(3); k > 0; --k)
                s.apps.append(newApp(s));
            s.items = ItemBuilder(s.n).rebuildItems(s.items, s.apps, s.folders, {},
                                                    below(layout.pageCount(int(s.items.size()))));
            return false;
        }
        }
    }

    // A failed QVERIFY returns from this function only, so the caller has to ask whether the test
    // has failed.
    static void verifyConsistent(const Launcher& s) {
        QVERIFY(GridNotation::hasUniqueIds(s.items));
        QHash<QString, int> seen;
        QSet<QString> folderCells;
        for (const LauncherItem& cell : s.items) {
            // Free apps are counted here and folder members further down, both into seen, so an
            // app in two places reaches 2.
            if (const AppInfo* app = cell.appInfo())
                ++seen[app->url];
            if (const FolderInfo* folder = cell.folderInfo()) {
                folderCells.insert(folder->id);
                const auto stored = std::find_if(s.folders.begin(), s.folders.end(),
                                                 [&](const FolderInfo& f) { return f.id == folder->id; });
                QVERIFY2(stored != s.folders.end(), "a folder cell without its folder");
                // A folder cell carries its own copy of the folder. An edit that updates only the
                // list or only the cell fails here.
                QCOMPARE(*folder, *stored);
            }
        }
        for (const FolderInfo& folder : s.folders) {
            QVERIFY2(!folder.apps.isEmpty(), "an empty folder survived");
            for (const AppInfo& app : folder.apps)
                ++seen[app.url];
        }
        // Each id in the set was found in s.folders above, so equal sizes mean that no folder
        // lacks a cell.
        QCOMPARE(folderCells.size(), s.folders.size());
        // Catches both directions: an installed app that is nowhere, and an uninstalled one that
        // is still shown.
        QCOMPARE(QSet<QString>(seen.keyBegin(), seen.keyEnd()), s.installed);
        for (auto count = seen.cbegin(); count != seen.cend(); ++count)
            QVERIFY2(count.value() == 1,
                     qPrintable(count.key() + " appears " + QString::number(count.value())));
        QSet<QString> free;
        for (const AppInfo& app : s.apps)
            free.insert(app.url);
        // The set drops repeated urls, so a smaller set means that an app is listed twice.
        QCOMPARE(free.size(), s.apps.size());
        // An app inside a folder must have left the list of free apps.
        for (const FolderInfo& folder : s.folders)
            for (const AppInfo& app : folder.apps)
                QVERIFY(!free.contains(app.url));
    }

private Q_SLOTS:
    void randomEditsKeepTheLauncherConsistent() {
        // 150 rounds of 80 edits are 12,000 checked states. Each round starts from a new launcher.
        for (quint32 seed = 1; seed <= 150; ++seed) {
            random.seed(seed);
            Launcher s;
            s.n = 1 + below(6);
            // Starts with 0 to 19 apps, so a round may begin with an empty grid. The draw is made
            // once, in the loop's initialiser.
            for (int k = below(20); k > 0; --k)
                s.apps.append(newApp(s));
            s.items = ItemBuilder(s.n).rebuildFromScannedApps(s.apps, {}, {});
            for (int step = 0; step < 80; ++step) {
                QString name;
                const bool wholePages = applyRandomEdit(s, name);
                const QByteArray where =
                    QStringLiteral("seed %1 step %2: %3").arg(seed).arg(step).arg(name).toUtf8();
                // Uses the page size after the edit, since the edit itself may have changed it.
                if (wholePages) {
                    QVERIFY2(s.items.size() % s.n == 0, where);
                    QVERIFY2(GridNotation::hasNormalizedTokens(s.items), where);
                }
                verifyConsistent(s);
                // The check above reports what is wrong; this adds the seed, step and edit, and
                // stops before later edits build on a broken state.
                if (QTest::currentTestFailed())
                    QFAIL(where);
            }
        }
    }
};

QTEST_GUILESS_MAIN(tst_LayoutProperties)
#include "tst_LayoutProperties.moc"
