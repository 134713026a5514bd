/*
 * Drives a rename controller from draft to stored name: beginning a rename fills the draft, the
 * draft is edited, and a commit writes it through the folder layout editor and ends the rename.
 * Tests that commit fill the hub's state first, since its folder list is what they read back. Item
 * IDs are checked without a hub.
 */
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"

#include "Support/HubFixture.h"

#include <QTemporaryDir>
#include <QTest>

class tst_LauncherRenameController : public QObject {
    Q_OBJECT

    QTemporaryDir root;

    const AppInfo app{QStringLiteral("Mail"), {}, QStringLiteral("/A/Mail.app"), std::nullopt};
    const FolderInfo folder{QStringLiteral("F1"), QStringLiteral("Work"), {app}, {}};

private Q_SLOTS:
    void commitsTheTrimmedNameAndEnds_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces and newlines are trimmed") << " \n Play \t"
                                                         << "Play";
        // Trimming "  \n" leaves nothing, so the commit still ends the rename but the folder stays
        // "Work".
        QTest::newRow("a blank text keeps the old name") << "  \n"
                                                         << "Work";
    }

    void commitsTheTrimmedNameAndEnds() {
        QFETCH(QString, typed);
        HubFixture fixture(root.filePath(QStringLiteral("Data.store")));
        LauncherState& state = fixture.appStore.state();
        state.setFolders({folder});
        state.setItems({LauncherItem::folder(folder)});
        LauncherRenameController rename;
        rename.beginRenaming(folder);
        QCOMPARE(rename.draftName(), QStringLiteral("Work"));
        rename.setDraftName(typed);
        rename.commit(fixture.appStore.folderLayoutEditor());
        // QList's value(0) gives a default folder when the list is empty, so a lost folder fails
        // the comparison and does not crash.
        QTEST(state.folders().value(0).name, "name");
        QVERIFY(!rename.isEditing());
        QCOMPARE(rename.draftName(), QString());
    }

    void commitWithoutATargetChangesNothing() {
        HubFixture fixture(root.filePath(QStringLiteral("Data.store")));
        fixture.appStore.state().setFolders({folder});
        LauncherRenameController rename;
        rename.setDraftName(QStringLiteral("Other"));
        rename.commit(fixture.appStore.folderLayoutEditor());
        QCOMPARE(fixture.appStore.state().folders().value(0).name, QStringLiteral("Work"));
        // With no target the commit returns the draft untouched, whereas a real commit empties it.
        QCOMPARE(rename.draftName(), QStringLiteral("Other"));
    }

    void editingByItemID() {
        LauncherRenameController rename;
        // An item ID is a kind prefix plus the key: "folder_" and "F1", or "app_" and the app's
        // path. isEditingApp and isEditingFolder take the bare key.
        QVERIFY(!rename.isEditing(QStringLiteral("folder_F1")));
        rename.beginRenaming(folder);
        QVERIFY(rename.isEditing(QStringLiteral("folder_F1")));
        QVERIFY(!rename.isEditing(QStringLiteral("app_/A/Mail.app")));
        QVERIFY(!rename.isEditingApp(app.url));
        // No cancel is needed in between: the new target replaces the folder.
        rename.beginRenaming(app);
        QVERIFY(rename.isEditing(QStringLiteral("app_/A/Mail.app")));
        QVERIFY(rename.isEditingApp(app.url));
        QVERIFY(!rename.isEditingFolder(QStringLiteral("F1")));
        rename.cancel();
        QVERIFY(!rename.isEditing(QStringLiteral("app_/A/Mail.app")));
    }
};

QTEST_GUILESS_MAIN(tst_LauncherRenameController)
#include "tst_LauncherRenameController.moc"
