/*
 * Checks the rules for hiding apps: which folders remain, which apps can be offered for hiding,
 * and how the set of hidden paths changes. Folder filtering and toggling are static calls on plain
 * values. Listing needs an instance whose search paths and app lookup are supplied as functions,
 * so the test can point it at temporary directories and make up app names from file names. Hidden
 * apps are identified by path throughout.
 */
#include "Features/Launcher/Application/HiddenAppsPolicy.h"

#include "Support/HubFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

AppInfo app(const QString& name, const QString& path) {
    return AppInfo{name, IconImage(), path, std::nullopt};
}

// The id doubles as the folder's name, since these tests tell folders apart by id alone.
FolderInfo folder(const QString& id, const QList<AppInfo>& apps) {
    return FolderInfo{id, id, apps, QDateTime::currentDateTimeUtc()};
}

// Keeps the folders' order, so comparing the result also checks that filtering doesn't rearrange
// them.
QStringList ids(const QList<FolderInfo>& folders) {
    QStringList result;
    for (const FolderInfo& folder : folders)
        result.append(folder.id);
    return result;
}

} // namespace

class tst_HiddenAppsPolicy : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Empty folders are removed only when hiding takes a member out of some folder. Hiding Mail
    // leaves "work" with Notes, yet "empty" goes too, although it lost nothing. Hiding Loose,
    // which is in no folder, changes nothing, so "empty" stays and the changed flag is false.
    void applyToFolders_data() {
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("folderIds");
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing hidden") << QStringList() << QStringList{"work", "empty", "games"} << false;
        QTest::newRow("hidden app in no folder keeps the empty folder")
            << QStringList{"/A/Loose.app"} << QStringList{"work", "empty", "games"} << false;
        QTest::newRow("hidden member drops every empty folder")
            << QStringList{"/A/Mail.app"} << QStringList{"work", "games"} << true;
        QTest::newRow("last member hidden") << QStringList{"/A/Chess.app"} << QStringList{"work"} << true;
    }

    void applyToFolders() {
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, folderIds);
        QFETCH(bool, changed);
        const QList<FolderInfo> folders{
            folder("work", {app("Mail", "/A/Mail.app"), app("Notes", "/A/Notes.app")}),
            folder("empty", {}),
            folder("games", {app("Chess", "/A/Chess.app")}),
        };
        const auto result =
            HiddenAppsPolicy::applyToFolders(folders, QSet<QString>(hidden.begin(), hidden.end()));
        QCOMPARE(ids(result.folders), folderIds);
        QCOMPARE(result.changed, changed);
        // Folder ids alone would not show a hidden app left inside a surviving folder, so every
        // remaining member is checked as well.
        for (const FolderInfo& f : result.folders) {
            for (const AppInfo& member : f.apps)
                QVERIFY(!hidden.contains(member.url));
        }
    }

    // The expected lists are in case-insensitive order, with "alpha" ahead of "Beta". A search
    // text of only whitespace filters nothing. Otherwise it matches the name or the path without
    // regard to case: "BET" finds Beta, and "Utilities" finds Member through its directory.
    void hidableApps_data() {
        QTest::addColumn<QString>("searchFolderSuffix");
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("everything, hidden app on disk included")
            << ""
            << "" << QStringList{"alpha", "Beta", "Hidden", "Member"};
        QTest::newRow("blank search text") << ""
                                           << "  \n"
                                           << QStringList{"alpha", "Beta", "Hidden", "Member"};
        QTest::newRow("upper-case query on names") << ""
                                                   << "BET" << QStringList{"Beta"};
        QTest::newRow("query only in the path") << ""
                                                << "Utilities" << QStringList{"Member"};
        QTest::newRow("search folder with trailing slash")
            << "/"
            << "" << QStringList{"alpha", "Beta", "Hidden", "Member"};
    }

    void hidableApps() {
        QFETCH(QString, searchFolderSuffix);
        QFETCH(QString, searchText);
        QFETCH(QStringList, expected);
        QTemporaryDir root, elsewhere;
        // Only this bundle and the outside one are created on disk. The other apps come from the
        // lists passed in and are offered without having to exist.
        const QString hiddenOnDisk = root.filePath("Hidden.app");
        QVERIFY(QDir().mkpath(hiddenOnDisk));
        const QString outside = elsewhere.filePath("Outside.app");
        QVERIFY(QDir().mkpath(outside));

        HiddenAppsPolicy policy;
        // Captures by reference, which works because the directory and the row's suffix both
        // outlive the policy. The "/" suffix checks that a search folder written with a trailing
        // slash still contains its apps.
        policy.searchPathsProvider = [&] { return QStringList{root.path() + searchFolderSuffix}; };
        policy.appInfoResolver = [](const QString& path) {
            return app(QFileInfo(path).completeBaseName(), path);
        };
        const AppInfo beta = app("Beta", root.filePath("Beta.app"));
        // Two entries share the path of alpha.app, and the expected name is "alpha", so the later
        // one wins. Beta also appears in the folder under another name, and there the entry from
        // this list wins.
        const QList<AppInfo> apps{app("old name", root.filePath("alpha.app")), beta,
                                  app("alpha", root.filePath("alpha.app"))};
        const QList<FolderInfo> folders{folder(
            "f", {app("Beta in folder", beta.url), app("Member", root.filePath("Utilities/Member.app"))})};
        // Of these three only Hidden.app is listed. Outside.app exists but lies beyond the search
        // folder, and Gone.app lies within it but is not on disk.
        const QSet<QString> hidden{hiddenOnDisk, outside, root.filePath("Gone.app")};

        QCOMPARE(appNames(policy.hidableApps(apps, folders, hidden, searchText)), expected);
    }

    // Hiding adds the path and reports no restored app. Showing takes the path out again, leaves
    // Bar's alone and hands the app back so that the caller can put it in place. The second call
    // starts from the first one's paths, so the two form a round trip.
    void setHidden() {
        const AppInfo foo = app("Foo", "/A/Foo.app");
        const auto hidden = HiddenAppsPolicy::setHidden(true, foo, {"/A/Bar.app"});
        QCOMPARE(hidden.paths, (QSet<QString>{"/A/Bar.app", "/A/Foo.app"}));
        QVERIFY(!hidden.restoredApp);

        const auto shown = HiddenAppsPolicy::setHidden(false, foo, hidden.paths);
        QCOMPARE(shown.paths, QSet<QString>{"/A/Bar.app"});
        // Checked before the dereference on the next line, since a failing QVERIFY ends the test
        // here.
        QVERIFY(shown.restoredApp);
        QCOMPARE(shown.restoredApp->url, foo.url);
    }
};

QTEST_GUILESS_MAIN(tst_HiddenAppsPolicy)
#include "tst_HiddenAppsPolicy.moc"
