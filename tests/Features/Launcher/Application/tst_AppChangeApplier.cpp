/*
 * Checks how the app list, the folders and the launcher's cells change when apps are removed,
 * updated or inserted. The removal and update tests start from lists(), which is built anew for
 * each call, and read the returned lists back as names, with a dot for an empty cell. Insertion
 * works on a plain app list and is driven by a table of rows. Apps are matched by path, not by
 * name.
 */
#include "Features/Launcher/Application/Scanning/AppChangeApplier.h"

#include "Support/HubFixture.h"

#include <QTest>

namespace {

// Without a path, app("Mail") gets "/A/Mail.app"; an explicit path lets two infos share it under
// different names, which the update test needs.
AppInfo app(const QString& name, const QString& path = {}) {
    return AppInfo{name, IconImage(), path.isEmpty() ? "/A/" + name + ".app" : path, std::nullopt};
}

FolderInfo folder(const QString& id, const QList<AppInfo>& apps) {
    return FolderInfo{id, id, apps, {}};
}

} // namespace

class tst_AppChangeApplier : public QObject {
    Q_OBJECT

    AppChangeApplier::Lists lists() const {
        const AppInfo mail = app("Mail"), notes = app("Notes"), chess = app("Chess");
        return {{mail, notes, chess},
                {folder("work", {notes}), folder("games", {chess})},
                {LauncherItem::app(mail), LauncherItem::folder(folder("work", {notes})),
                 LauncherItem::empty("e"), LauncherItem::folder(folder("games", {chess}))}};
    }

private Q_SLOTS:
    void removals() {
        const auto result = AppChangeApplier::applyRemovals({"/A/Mail.app", "/A/Chess.app"}, lists());
        QCOMPARE(appNames(result.apps), QStringList{"Notes"});
        QCOMPARE(result.folders.size(), 2);
        QVERIFY(result.folders[1].apps.isEmpty());
        QCOMPARE(cellNames(result.items), (QStringList{".", "work", ".", "games"}));
        // The removed Mail leaves its cell behind as an empty one with a new token of 36
        // characters, while the cell that was already empty keeps "e".
        QVERIFY(result.items[0].emptyToken()->size() == 36);
        QCOMPARE(*result.items[2].emptyToken(), QStringLiteral("e"));

        // A path only a folder member has (no entry in the app list) removes nothing.
        AppChangeApplier::Lists onlyInFolder = lists();
        // Index 1 is Notes, which is then left only as a member of "work".
        onlyInFolder.apps.removeAt(1);
        const auto unchanged = AppChangeApplier::applyRemovals({"/A/Notes.app"}, onlyInFolder);
        QCOMPARE(unchanged.folders[0].apps.size(), 1);
        QCOMPARE(AppChangeApplier::applyRemovals({}, lists()).items.size(), 4);
    }

    void updates() {
        const auto result = AppChangeApplier::applyUpdates(
            {app("Notes 2", "/A/Notes.app"), app("Mail 2", "/A/Mail.app"), app("Mail 3", "/A/Mail.app")},
            lists());
        // Mail.app is updated twice in one call and the later info wins; renamed apps keep their
        // positions.
        QCOMPARE(appNames(result.apps), (QStringList{"Mail 3", "Notes 2", "Chess"}));
        QCOMPARE(appNames(result.folders[0].apps), QStringList{"Notes 2"});
        QCOMPARE(result.folders[0].id, QStringLiteral("work"));
        QCOMPARE(cellNames(result.items), (QStringList{"Mail 3", "work", ".", "games"}));
        QCOMPARE(result.items[0].appInfo()->name, QStringLiteral("Mail 3"));
    }

    void inserts_data() {
        QTest::addColumn<QStringList>("inserted"); // name=path pairs
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("sorted place")
            << QStringList{"Alpha=/B/Alpha.app"} << QStringList{"Alpha", "Beta", "Gamma"};
        QTest::newRow("equal name goes after the existing one")
            << QStringList{"beta=/B/beta.app"} << QStringList{"Beta", "beta", "Gamma"};
        // The path of Beta comes back under the name Zulu, so the old entry goes and the new one
        // is sorted in after Gamma.
        QTest::newRow("a known path is replaced, not duplicated")
            << QStringList{"Zulu=/A/Beta.app"} << QStringList{"Gamma", "Zulu"};
    }

    void inserts() {
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, expected);
        QList<AppInfo> infos;
        for (const QString& pair : inserted)
            infos.append(app(pair.section('=', 0, 0), pair.section('=', 1)));
        QCOMPARE(appNames(AppChangeApplier::applyInserts(infos, {app("Beta"), app("Gamma")})), expected);
    }
};

QTEST_GUILESS_MAIN(tst_AppChangeApplier)
#include "tst_AppChangeApplier.moc"
