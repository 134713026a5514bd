/*
 * Checks that renaming an app either returns nothing, when the name would not really change, or
 * returns new lists in which the app carries the new name wherever it occurs.
 */
#include "Features/Launcher/Application/Layout/AppNameRenamer.h"

#include "Support/GridNotation.h"

#include <QTest>

using namespace GridNotation;

class tst_AppNameRenamer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The name is trimmed before it is judged: three spaces become empty, and "  Mail \n" becomes
    // the name the app already has.
    void renameRefusesEmptyAndUnchangedNames_data() {
        QTest::addColumn<QString>("newName");
        QTest::newRow("spaces only") << "   ";
        QTest::newRow("current name with spaces") << "  Mail \n";
        QTest::newRow("the current name") << "Mail";
    }

    void renameRefusesEmptyAndUnchangedNames() {
        QFETCH(QString, newName);
        QVERIFY(!AppNameRenamer::execute(app("Mail"), newName, apps("Mail"), {}, grid("Mail")));
    }

    // One name has é as a single character, the other as e with a combining accent. They look
    // alike but differ as plain strings, so without normalising, this would pass as a rename.
    void renameNormalisedNamesCompareEqual() {
        AppInfo cafe = app("Cafe");
        cafe.name = QStringLiteral("Caf\u00e9");
        QVERIFY(!AppNameRenamer::execute(cafe, QStringLiteral("Cafe\u0301"), {cafe}, {}, {}));
    }

    void renameReplacesEveryCopy() {
        AppInfo mail = app("Mail");
        mail.bundleIdentifier = QStringLiteral("com.apple.mail");
        QList<FolderInfo> folders = GridNotation::folders("F:Mail,Notes");
        // Gives the folder's copy the bundle identifier too, so that all the copies of Mail start
        // out equal.
        folders[0].apps[0] = mail;
        const QList<LauncherItem> items{LauncherItem::folder(folders[0]), LauncherItem::app(mail),
                                        LauncherItem::app(app("Notes"))};
        const auto result =
            AppNameRenamer::execute(mail, QStringLiteral("  Post  "), {mail, app("Notes")}, folders, items);
        QVERIFY(result);
        QCOMPARE(result->app.name, QStringLiteral("Post"));
        // The bundle identifier does not survive a rename, neither in the returned app nor in the
        // app list.
        QVERIFY(!result->app.bundleIdentifier);
        QCOMPARE(describe(result->apps), QStringLiteral("Post Notes"));
        QVERIFY(!result->apps.first().bundleIdentifier);
        QCOMPARE(describe(result->folders.first().apps), QStringLiteral("Post Notes"));
        // The folder's cell has its own copy of the members, which must be renamed along with the
        // folder list.
        QCOMPARE(describe(result->items.at(0).folderInfo()->apps), QStringLiteral("Post Notes"));
        QCOMPARE(describe(result->items), QStringLiteral("[F] Post Notes"));
    }
};

QTEST_GUILESS_MAIN(tst_AppNameRenamer)
#include "tst_AppNameRenamer.moc"
