/*
 * Runs the data section's export, reset, import and log steps and checks the dialogs they raise
 * and the rows they leave in the layout store. Callbacks lead from the section into a real hub,
 * whose SQLite file is then read directly, while a scripted object answers the file panels. A step
 * ends with no dialog, a confirmation or a result, and clicking the alert's buttons moves on. The
 * temporary folder lasts for the whole class, so init() clears the store, the hub's defaults and
 * the script before each test.
 */
#include "Features/Settings/Presentation/SystemDataSettings.h"
#include "Host/FileDialogs.h"
#include "Host/Paths.h"
#include "Platform/Persistence/StorageNotice.h"
#include "Support/BundleWriter.h"
#include "Support/HubFixture.h"
#include "Support/SqliteShell.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ScriptedDialogs final : public FileDialogs {
public:
    // An empty answer stands for a cancelled panel, which is also the state after init().
    std::optional<QString> open;
    std::optional<QString> save;
    QStringList proposedNames;
    std::optional<QString> chooseImage(QWidget*) override { return std::nullopt; }
    std::optional<QString> chooseFile(QWidget*, const QString&) override { return open; }
    QStringList chooseFolders(QWidget*) override { return {}; }
    std::optional<QString> chooseSaveLocation(QWidget*, const QString& name) override {
        proposedNames << name;
        return save;
    }
};

// Finds a button of the open alert by its exact text, so callers depend on the English strings.
// Gives null when no alert is open or no button matches.
QPushButton* alertButton(SystemDataSettings& data, const QString& text) {
    if (!data.alert())
        return nullptr;
    for (QAbstractButton* button : data.alert()->buttons())
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    return nullptr;
}

} // namespace

// The data section over the real hub and layout store: export, reset and import through the
// section's own steps, with scripted file panels.
class tst_SystemDataSettings : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString dataStore;
    ScriptedDialogs dialogs;

    QString rows() {
        // Reads the store's file with SQL, past the hub's own state. The fixed order and the
        // ifnull() calls make two dumps comparable as text; a folder line looks like
        // 0|1|folder||PAIR, its app path being empty.
        return SqliteShell::run(dataStore,
                                "SELECT pageIndex, position, kind, ifnull(appPath, ''), "
                                "ifnull(folderId, '') FROM PageEntryData ORDER BY pageIndex, position");
    }

    // The callbacks hold the view model by reference, so the tests declare their HubFixture before
    // the section that uses it.
    static SettingsOperations operations(LauncherViewModel& appStore) {
        SettingsOperations ops;
        ops.onExportLayout = [&appStore] { return appStore.exportLayoutJSON(); };
        ops.onImportLayout = [&appStore](const QByteArray& data) { return appStore.importLayout(data); };
        ops.onResetLayout = [&appStore] { appStore.resetLayout(); };
        return ops;
    }

private Q_SLOTS:
    void init() {
        QVERIFY(SqliteShell::isAvailable());
        dataStore = root.path() + "/Data.store";
        QFile::remove(dataStore);
        UserDefaults(Paths::configHome() + "/Korvel/hub.json").removePersistentDomain();
        dialogs = {};
        // The panels are reached through a process-wide pointer, which cleanup() clears again so
        // that it does not outlive this object.
        FileDialogs::setShared(&dialogs);
    }
    void cleanup() { FileDialogs::setShared(nullptr); }

    void exportResetAndImportBringBackTheRows() {
        const QString appsFolder = root.path() + "/Apps";
        QDir(appsFolder).removeRecursively();
        for (const char* name : {"Gamma", "Alpha", "Beta"})
            QVERIFY(!BundleWriter(appsFolder, name).write().isEmpty());
        HubFixture launcher(dataStore);
        LauncherViewModel& appStore = launcher.appStore;
        appStore.addCustomSearchFolders({appsFolder});
        appStore.configure();
        appStore.scan().performInitialScanIfNeeded();
        QTRY_VERIFY_WITH_TIMEOUT(!appStore.state().items().isEmpty(), 10000);
        const QList<AppInfo> scanned = appStore.state().apps();
        const FolderInfo pair{.id = "PAIR", .name = "Pair", .apps = scanned.mid(0, 2), .createdAt = {}};
        appStore.state().setFolders({pair});
        QList<LauncherItem> items{LauncherItem::app(scanned[2]), LauncherItem::folder(pair)};
        // The app and the folder take the first two places, and 14 empty slots, with a new token
        // each, fill the list up to 16.
        while (items.size() < 16)
            items.append(LauncherItem::emptyWithNewToken());
        appStore.state().setItems(items);
        appStore.scan().saveOrder();
        const QString before = rows();

        SystemDataSettings data(operations(appStore));
        dialogs.save = root.path() + "/layout.json";
        data.exportLayout();
        QVERIFY(!data.dialog());
        QVERIFY(QFile::exists(*dialogs.save));
        QVERIFY(dialogs.proposedNames.first().startsWith(QStringLiteral("Korvel-Layout-")));

        data.confirmReset();
        QCOMPARE(data.dialog()->kind, SystemDataSettings::Dialog::Kind::confirmReset);
        alertButton(data, QStringLiteral("Restore"))->click();
        QVERIFY(!data.dialog());
        // The items come back with some delay after the reset, hence the wait. No folders and
        // different rows prove that the later match is the work of the import and not of
        // leftovers.
        QTRY_VERIFY_WITH_TIMEOUT(!appStore.state().items().isEmpty(), 10000);
        QVERIFY(appStore.state().folders().isEmpty());
        QVERIFY(rows() != before);

        dialogs.open = dialogs.save;
        data.beginImport();
        QCOMPARE(data.dialog()->kind, SystemDataSettings::Dialog::Kind::confirmImport);
        alertButton(data, QStringLiteral("Import"))->click();
        QCOMPARE(data.dialog()->kind, SystemDataSettings::Dialog::Kind::result);
        QCOMPARE(data.dialog()->title, QStringLiteral("Import complete"));
        // The count covers the one app outside the folder; the folder's two members are not in it.
        QCOMPARE(data.dialog()->message, QStringLiteral("Apps imported: 1, folders: 1."));
        // The folder comes back under a new id with its name and members.
        const auto withoutFolderIDs = [](QString text) {
            // Cuts the id at the end of a folder line, so 0|1|folder||PAIR becomes 0|1|folder||,
            // while app lines stay whole. replace() works in place, so the text is taken by value.
            return text.replace(QRegularExpression(QStringLiteral("\\|folder\\|\\|[^\\n]*")),
                                QStringLiteral("|folder||"));
        };
        QCOMPARE(withoutFolderIDs(rows()), withoutFolderIDs(before));
        QCOMPARE(appStore.state().folders().size(), 1);
        QCOMPARE(appStore.state().folders().first().name, QStringLiteral("Pair"));
        QCOMPARE(appStore.state().folders().first().apps, pair.apps);
        alertButton(data, QStringLiteral("OK"))->click();
        QVERIFY(!data.dialog());
    }

    void aFileThatIsNoLayoutIsConfirmedThenFailsAndChangesNothing() {
        HubFixture launcher(dataStore);
        SystemDataSettings data(operations(launcher.appStore));
        const QString path = root.path() + "/notes.json";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The JSON breaks off after the colon, so it cannot be parsed. The confirmation still
        // comes first: the content is judged in performImport(), not in beginImport().
        file.write("{\"hello\": ");
        file.close();
        const QList<LauncherItem> items = launcher.appStore.state().items();
        dialogs.open = path;
        data.beginImport();
        QCOMPARE(data.dialog()->kind, SystemDataSettings::Dialog::Kind::confirmImport);
        data.performImport();
        QCOMPARE(data.dialog()->title, QStringLiteral("Import failed"));
        QCOMPARE(data.dialog()->message, QStringLiteral("This is not a valid layout file."));
        QCOMPARE(launcher.appStore.state().items(), items);
    }

    void anOversizedImportIsRefusedBeforeAnyConfirmation() {
        HubFixture launcher(dataStore);
        SystemDataSettings data(operations(launcher.appStore));
        const QString path = root.path() + "/huge.json";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize() gives the file its length without writing that much data. One byte over the
        // limit is enough to go straight to the failure result, with no confirmImport step.
        QVERIFY(file.resize(SystemDataSettings::maxImportBytes + 1));
        file.close();
        dialogs.open = path;
        data.beginImport();
        QCOMPARE(data.dialog()->kind, SystemDataSettings::Dialog::Kind::result);
        QCOMPARE(data.dialog()->title, QStringLiteral("Import failed"));
    }

    void anUnwritableTargetReportsTheError() {
        HubFixture launcher(dataStore);
        SystemDataSettings data(operations(launcher.appStore));
        // A file where the folder should be: no user can write below it.
        const QString blocker = root.path() + "/blocker";
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        dialogs.save = blocker + "/layout.json";
        data.exportLayout();
        QCOMPARE(data.dialog()->title, QStringLiteral("Export failed"));
        QVERIFY(!data.dialog()->message.isEmpty());
        data.exportLogs();
        QCOMPARE(data.dialog()->title, QStringLiteral("Export failed"));
    }

    void cancelledPanelsShowNothing() {
        HubFixture launcher(dataStore);
        SystemDataSettings data(operations(launcher.appStore));
        data.exportLayout();
        data.beginImport();
        data.exportLogs();
        QVERIFY(!data.dialog());
        // Two names for three steps: the layout and log exports ask for a save location, while the
        // import opens a file and proposes no name.
        QCOMPARE(dialogs.proposedNames.size(), 2);
        QVERIFY(dialogs.proposedNames.last().endsWith(QStringLiteral(".log")));
    }

    void aLayoutTheHubCannotWriteFailsWithoutAPanel() {
        // No callbacks are set, so there is no layout to save; the error has to come before the
        // save panel, as the empty name list shows.
        SettingsOperations ops;
        SystemDataSettings data(ops);
        data.exportLayout();
        QCOMPARE(data.dialog()->message, QStringLiteral("The layout could not be read."));
        QVERIFY(dialogs.proposedNames.isEmpty());
    }

    void fileNamesUseGregorianAsciiDigitsInEveryLocale() {
        // A default-built QLocale copies the current default, kept here to be restored at the end.
        // Arabic for Egypt has its own digits, which must not reach the names: 1 March 2026,
        // 08:05:09 becomes 20260301_080509, zero-padded.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        const QDateTime at(QDate(2026, 3, 1), QTime(8, 5, 9));
        QCOMPARE(SystemDataSettings::exportFileName(at),
                 QStringLiteral("Korvel-Layout-20260301_080509.json"));
        QCOMPARE(SystemDataSettings::logExportFileName(at),
                 QStringLiteral("Korvel-Logs-20260301_080509.log"));
        QLocale::setDefault(previous);
    }

    void theSummaryNamesTheMissingAppsOnlyWhenThereAreSome() {
        QCOMPARE(SystemDataSettings::summaryMessage({.apps = 3, .folders = 1, .missing = 0}),
                 QStringLiteral("Apps imported: 3, folders: 1."));
        QCOMPARE(SystemDataSettings::summaryMessage({.apps = 3, .folders = 1, .missing = 2}),
                 QStringLiteral("Apps imported: 3, folders: 1, apps not found: 2."));
    }

    // While nothing can be saved the section says so, naming the folder and the reason; the notice
    // appears also when the problem comes up with the window open.
    void aSessionThatCannotSaveShowsTheNotice() {
        // The notice is shared by the whole process, so it is cleared before and after.
        StorageNotice::shared().clear();
        // Braces, because the same line with parentheses would declare a function.
        SystemDataSettings data{SettingsOperations()};
        data.show();
        auto* notice = data.findChild<QLabel*>(QStringLiteral("storageNotice"));
        QVERIFY(notice);
        QVERIFY(!notice->isVisible());
        const QString folder = Paths::home() + QStringLiteral("/.config/Korvel");
        // The label has to appear within report() itself, as no events are processed before the
        // check.
        StorageNotice::shared().report(StorageNotice::Kind::settings, folder,
                                       QStringLiteral("No space left on device"));
        QVERIFY(notice->isVisible());
        QVERIFY(notice->text().startsWith(QStringLiteral("Changes are not being saved\n")));
        QVERIFY(notice->text().contains(
            QStringLiteral("Settings cannot be saved in ~/.config/Korvel: No space left on device")));
        // A second report of the same kind and folder does not replace the first reason, which
        // stays until clear().
        StorageNotice::shared().report(StorageNotice::Kind::settings, folder,
                                       QStringLiteral("Permission denied"));
        QVERIFY(!notice->text().contains(QStringLiteral("Permission denied")));
        StorageNotice::shared().clear();
        QVERIFY(!notice->isVisible());
    }
};

QTEST_MAIN(tst_SystemDataSettings)
#include "tst_SystemDataSettings.moc"
