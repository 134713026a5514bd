/*
 * Drives the collections list, its rename, delete and members dialogs, and the Dock popup page
 * through the operations that the settings window controller hands out. User actions change a
 * store backed by a JSON file in a temporary folder, and the tests compare what the widgets show
 * with what the store loads or with the raw file bytes. Each test gets new hub, store and
 * controller objects, built in order of dependency and torn down in reverse. Drags are simulated
 * by replacing the list's drag runner and sending the events directly to the rows.
 */
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Settings/Presentation/CollectionIconDeck.h"
#include "Features/Settings/Presentation/CollectionListSettings.h"
#include "Features/Settings/Presentation/CollectionMembersSheet.h"
#include "Features/Settings/Presentation/DockPopupSettingsView.h"
#include "Features/Settings/Presentation/SettingsAppPickerColumn.h"
#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormSliderRow.h"
#include "Host/PresentationOptionsHost.h"
#include "Host/X11WindowHost.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Support/HubFixture.h"
#include "Window/SettingsWindowController.h"
#include "Window/SystemChromeController.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The collections list and the Dock popup page over the settings window's real operations: the
// collections file of a temporary folder and a hub whose apps the test sets.
class tst_CollectionListSettings : public QObject {
    Q_OBJECT

    QTemporaryDir m_hubDir;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HubFixture> m_appStore;
    std::unique_ptr<AppCollectionStore> m_store;
    X11WindowHost m_windows;
    std::unique_ptr<PresentationOptionsHost> m_options;
    std::unique_ptr<SystemChromeController> m_chrome;
    std::unique_ptr<SettingsWindowController> m_settings;
    // Counts the calls of the change callback given to the settings controller, so tests can tell
    // a stored change from an ignored one.
    int m_changes = 0;

    QString file() const { return m_dir->filePath(QStringLiteral("containers.json")); }
    // Raw bytes let a test show that nothing was rewritten at all, not even with equal content. A
    // file that cannot be opened reads as empty.
    QByteArray fileBytes() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Loads from the store each time, so this is the saved order, which during a drag differs from
    // the order the list shows.
    QStringList storedIDs() const {
        QStringList ids;
        for (const AppCollection& c : m_store->load())
            ids.append(c.id);
        return ids;
    }
    CollectionListOperations operations() { return m_settings->makeContext().operations.collections; }
    // The list is really shown, because `isVisible` on a child is true only when its ancestors are
    // visible too.
    std::unique_ptr<CollectionListSettings> shownList() {
        auto list = std::make_unique<CollectionListSettings>(operations());
        list->resize(480, 600);
        list->show();
        return list;
    }
    // The path is built from the name, so each one contains "apps". The members sheet test uses
    // this to show that the search ignores paths.
    static AppInfo app(const QString& name) {
        AppInfo info;
        info.name = name;
        info.url = QStringLiteral("/apps/") + name + QStringLiteral(".app");
        return info;
    }
    // The name is the id in capitals: "b" is stored as "B", which is the name the delete question
    // is expected to show.
    void storeCollections(const QStringList& ids) {
        for (const QString& id : ids)
            QVERIFY(m_store->upsert({id, id.toUpper(), {}, {}, QDateTime::currentDateTimeUtc()}));
    }
    // Sends what the system drag sends a row: an enter, then a drop when asked.
    // Answers whether the drop was accepted.
    static bool dragOver(QWidget* row, const QString& text, bool drop) {
        QMimeData mime;
        mime.setText(text);
        const QPoint at(row->width() / 2, row->height() / 2);
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &enter);
        // A hover without a drop answers false, so the result means something only when `drop` is
        // set.
        if (!drop)
            return false;
        QDropEvent release(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &release);
        return release.isAccepted();
    }

private Q_SLOTS:
    void init() {
        // The order follows the dependencies: `file()` needs the new folder before the store is
        // made, the chrome controller takes the options host, and the settings controller takes
        // the hub, the store and the chrome.
        m_appStore = std::make_unique<HubFixture>(m_hubDir.filePath(QStringLiteral("Data.store")));
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppCollectionStore>(file());
        m_options = std::make_unique<PresentationOptionsHost>(m_windows);
        m_chrome = std::make_unique<SystemChromeController>(*m_options);
        m_changes = 0;
        m_settings = std::make_unique<SettingsWindowController>(
            SettingsWindowController::Dependencies{m_appStore->appStore,
                                                   *m_store,
                                                   *m_chrome,
                                                   m_appStore->defaults,
                                                   {},
                                                   nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   nullptr,
                                                   [this] { ++m_changes; },
                                                   [] {}});
        m_appStore->appStore.state().setApps({app(QStringLiteral("Atlas")), app(QStringLiteral("Mail")),
                                              app(QStringLiteral("Mail Pro")), app(QStringLiteral("Notes"))});
    }
    // Reverse order of `init`, so each object goes before those it was built on. The folder stays
    // until the next `init` replaces it.
    void cleanup() {
        m_settings.reset();
        m_chrome.reset();
        m_options.reset();
        m_store.reset();
        m_appStore.reset();
    }

    void tilt_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QList<double>>("tilts");
        // Each row lists the tilts for positions 0 to 3. They change by one per position,
        // downwards for the first id and upwards for the other two. The empty id reaches 7, so the
        // bounds of -4 and 4 checked in the test are those of position 0.
        QTest::newRow("unassigned") << "unassigned" << QList<double>{0, -1, -2, -3};
        QTest::newRow("system apps") << "system-apps" << QList<double>{-2, -1, 0, 1};
        QTest::newRow("empty") << "" << QList<double>{4, 5, 6, 7};
    }
    void tilt() {
        QFETCH(QString, id);
        QFETCH(QList<double>, tilts);
        QList<double> measured;
        for (int i = 0; i < 4; ++i)
            measured.append(CollectionListSettings::tilt(id, i));
        QCOMPARE(measured, tilts);
        // A long id wraps the hash many times over; the result stays within its bounds.
        const double wrapped = CollectionListSettings::tilt(QString(200, QChar(0x4E2D)), 0);
        QVERIFY(wrapped >= -4 && wrapped <= 4);
    }

    // The deck's bitmaps are the shared rasterizer's, under the app's path: dropping an app's
    // bitmaps (its icon changed on disk) reaches the deck, which draws the new one.
    void theDeckDrawsTheSharedBitmapsOfItsApps() {
        QImage red(64, 64, QImage::Format_ARGB32_Premultiplied);
        red.fill(Qt::red);
        const QString path = QStringLiteral("/apps/Red.app");
        CollectionIconDeck deck({{path, IconImage::fromImage(red)}}, QStringLiteral("c"), false);
        // Sized before `shown` is created, since the image takes its dimensions from the deck.
        deck.resize(deck.sizeHint());
        QImage shown(deck.size(), QImage::Format_ARGB32_Premultiplied);
        deck.render(&shown);
        QVERIFY(IconRasterizer::shared().cached(path, CollectionIconDeck::iconSide, 1).has_value());
        // After this the cache holds nothing for the path, so the entry found after the second
        // render can only have been put there by that render.
        IconRasterizer::shared().invalidate(path);
        QVERIFY(!IconRasterizer::shared().cached(path, CollectionIconDeck::iconSide, 1).has_value());
        deck.render(&shown);
        QVERIFY(IconRasterizer::shared().cached(path, CollectionIconDeck::iconSide, 1).has_value());
    }

    void withoutCollectionsOnlyTheEmptyTextAndAddShow() {
        auto list = shownList();
        QVERIFY(list->emptyLabel() && list->emptyLabel()->isVisible());
        // The hub has four apps without a collection, but the row for them appears only once a
        // collection exists.
        QVERIFY(!list->unassignedRow());
        QVERIFY(list->addButton()->isEnabled());
    }

    void createOpensTheRenameDialogAndTheNameIsCut() {
        auto list = shownList();
        list->addButton()->click();
        QCOMPARE(m_store->load().size(), 1);
        QCOMPARE(m_store->load().first().name, QStringLiteral("New collection"));
        QCOMPARE(m_changes, 1);
        QVERIFY(list->renameDialog() && list->renameDialog()->isVisible());
        QLineEdit* field = list->renameField();
        QCOMPARE(field->text(), QStringLiteral("New collection"));

        field->setText(QStringLiteral("abcdefghijklmnopqrstuvwxyz1234"));
        // 30 letters are cut to 24, so the text ends at x.
        QCOMPARE(field->text(), QStringLiteral("abcdefghijklmnopqrstuvwx"));
        // One family is three emoji of two UTF-16 units each plus two joiners, 8 units that read
        // as a single character. The limit of 24 counts such characters, so 24 * 8 = 192 units
        // stay; cutting by units would split a family.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
        QString emoji;
        for (int i = 0; i < 30; ++i)
            emoji += family;
        field->setText(emoji);
        QCOMPARE(field->text(), emoji.left(24 * family.size()));

        // The spaces around the name are removed when the rename is committed, so "Work" is
        // stored.
        field->setText(QStringLiteral("  Work  "));
        list->commitRename();
        QCOMPARE(m_store->load().first().name, QStringLiteral("Work"));
        QCOMPARE(list->collections().first().name, QStringLiteral("Work"));
        QCOMPARE(m_changes, 2);

        const QByteArray before = fileBytes();
        // A blank name and an unchanged one are both ignored: the file is not written and the
        // change callback is not called.
        for (const QString& ignored : {QStringLiteral("   "), QStringLiteral("Work")}) {
            list->beginRename(list->collections().first());
            list->renameField()->setText(ignored);
            list->commitRename();
        }
        QCOMPARE(fileBytes(), before);
        QCOMPARE(m_changes, 2);
    }

    void sixteenCollectionsDisableAdd() {
        QStringList ids;
        for (int i = 0; i < 15; ++i)
            ids.append(QStringLiteral("c%1").arg(i));
        storeCollections(ids);
        auto list = shownList();
        QVERIFY(list->addButton()->isEnabled());
        list->addButton()->click();
        QCOMPARE(m_store->load().size(), 16);
        QVERIFY(!list->addButton()->isEnabled());
        // Called directly, past the disabled button, to show that the method keeps the limit of 16
        // itself.
        list->addCollection();
        QCOMPARE(m_store->load().size(), 16);
    }

    void deleteAsksWithTheNameThenRemoves() {
        storeCollections({QStringLiteral("a"), QStringLiteral("b")});
        auto list = shownList();
        list->requestDelete(list->collections().at(1));
        QVERIFY(list->deleteDialog());
        QCOMPARE(list->deleteDialog()->text(), QStringLiteral("Delete “B”?"));
        list->confirmDelete();
        QCOMPARE(storedIDs(), QStringList{QStringLiteral("a")});
        QCOMPARE(list->rowOrder(), QStringList{QStringLiteral("a")});
    }

    void dragReordersWhileHoveringAndStoresAtTheDrop() {
        storeCollections({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        auto list = shownList();
        QStringList seenWhileHovering;
        // Replaces the system drag, which would block in its own loop. The handler owns the
        // payload and has to delete it.
        list->runDrag = [&](QMimeData* payload, QWidget*) {
            QCOMPARE(payload->text(), QStringLiteral("a"));
            delete payload;
            // Hovering "c" with "a" moves "a" to the place of "c" in the shown list, while the
            // store still holds a, b, c.
            dragOver(list->row(QStringLiteral("c")), QStringLiteral("a"), false);
            seenWhileHovering = list->rowOrder();
            QCOMPARE(storedIDs(), (QStringList{"a", "b", "c"}));
            // The drop lands on the dragged row itself, since that row now lies where "c" was.
            // Only this step stores the order.
            dragOver(list->row(QStringLiteral("a")), QStringLiteral("a"), true);
        };
        list->beginRowDrag(QStringLiteral("a"), list->row(QStringLiteral("a")));
        QCOMPARE(seenWhileHovering, (QStringList{"b", "c", "a"}));
        QCOMPARE(storedIDs(), (QStringList{"b", "c", "a"}));
        QCOMPARE(list->rowOrder(), (QStringList{"b", "c", "a"}));
        QVERIFY(!list->draggingID());
    }

    void aDragReleasedOutsideStoresNothing() {
        storeCollections({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        auto list = shownList();
        const QByteArray before = fileBytes();
        list->runDrag = [&](QMimeData* payload, QWidget*) {
            delete payload;
            dragOver(list->row(QStringLiteral("b")), QStringLiteral("c"), false);
        };
        list->beginRowDrag(QStringLiteral("c"), list->row(QStringLiteral("c")));
        QVERIFY(!list->draggingID());
        // The hovered order stays on screen after the drag ends without a drop; `reload` brings
        // back the stored one.
        QCOMPARE(list->rowOrder(), (QStringList{"a", "c", "b"}));
        QCOMPARE(fileBytes(), before);
        list->reload();
        QCOMPARE(list->rowOrder(), (QStringList{"a", "b", "c"}));
    }

    void aForeignTextDropIsRefused() {
        storeCollections({QStringLiteral("a"), QStringLiteral("b")});
        auto list = shownList();
        const QByteArray before = fileBytes();
        // "b" is the id of a real collection, but no row drag was begun, so the text alone is not
        // enough for the drop to be accepted.
        QVERIFY(!dragOver(list->row(QStringLiteral("a")), QStringLiteral("b"), true));
        QCOMPARE(fileBytes(), before);
        QCOMPARE(list->rowOrder(), (QStringList{"a", "b"}));
    }

    void membersSheetSearchesNamesAsTypedAndMovesApps() {
        storeCollections({QStringLiteral("a")});
        auto list = shownList();
        QVERIFY(list->unassignedRow());
        list->openMembers(list->collections().first());
        CollectionMembersSheet* sheet = list->membersSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->width(), 520);
        QCOMPARE(sheet->addableColumn()->apps().size(), 4);
        sheet->searchField()->setText(QStringLiteral("MAIL"));
        QCOMPARE(appNames(sheet->addableColumn()->apps()), (QStringList{"Mail", "Mail Pro"}));
        // The trailing space is part of the search, so "Mail" no longer matches and only "Mail
        // Pro" does.
        sheet->searchField()->setText(QStringLiteral("mail "));
        QCOMPARE(appNames(sheet->addableColumn()->apps()), QStringList{"Mail Pro"});
        sheet->searchField()->setText(QStringLiteral("apps"));
        QVERIFY(sheet->addableColumn()->apps().isEmpty());
        sheet->searchField()->clear();

        for (const char* name : {"Atlas", "Mail", "Mail Pro", "Notes"}) {
            // The rows are fetched again on each pass because the click moves the first app to the
            // member column. The next app then comes first, which gives the order of the names in
            // the loop.
            QWidget* first = sheet->addableColumn()->rows().first();
            QTest::mouseClick(first, Qt::LeftButton, {}, first->rect().center());
            QVERIFY(appNames(sheet->memberColumn()->apps()).contains(QString::fromLatin1(name)));
        }
        QVERIFY(sheet->addableColumn()->apps().isEmpty());
        // `isVisibleTo` asks whether the label would show along with the sheet, so the check does
        // not depend on the sheet being on screen.
        QVERIFY(sheet->addableColumn()->emptyLabel()->isVisibleTo(sheet));
        QCOMPARE(m_store->load().first().members.size(), 4);
        // With all four apps in the collection there is nothing unassigned left, so the row goes
        // away.
        QVERIFY(!list->unassignedRow());

        QWidget* member = sheet->memberColumn()->rows().first();
        QTest::mouseClick(member, Qt::LeftButton, {}, member->rect().center());
        QCOMPARE(m_store->load().first().members.size(), 3);
        QCOMPARE(sheet->addableColumn()->apps().size(), 1);
    }

    // The JSON breaks off in the middle. Adding a collection must leave the bytes alone, as saving
    // over them would lose whatever the user could still recover. The inner block closes the file
    // before it is read back.
    void anUnreadableFileShowsNothingAndRefusesEveryChange() {
        {
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\"collections\": [");
        }
        const QByteArray before = fileBytes();
        auto list = shownList();
        QVERIFY(list->collections().isEmpty());
        list->addCollection();
        QVERIFY(!list->renameDialog());
        QVERIFY(list->collections().isEmpty());
        QCOMPARE(fileBytes(), before);
    }

    void dockPopupPageSteppersStopAtTwoAndTen() {
        DockPopupSettingsView page(m_appStore->preferences, operations());
        page.show();
        // Both start at the stored 3 and stop at their ends, the button towards the end disabled.
        for (SettingsStepper* stepper : {page.columnsStepper(), page.rowsStepper()}) {
            QCOMPARE(stepper->value(), 3);
            // One click takes the value from 3 to 2; the other two must have no effect.
            for (int step = 0; step < 3; ++step)
                stepper->decrementButton()->click();
            QVERIFY(!stepper->decrementButton()->isEnabled());
        }
        QCOMPARE(m_appStore->preferences.popColumns(), 2);
        QCOMPARE(m_appStore->preferences.popRows(), 2);
        // Ten clicks from 2 would reach 12, so the stop at 10 is really exercised.
        for (int step = 0; step < 10; ++step)
            page.rowsStepper()->incrementButton()->click();
        QCOMPARE(m_appStore->preferences.popRows(), 10);
        QVERIFY(!page.rowsStepper()->incrementButton()->isEnabled());
        // A value set elsewhere is shown.
        m_appStore->preferences.setPopColumns(7);
        QCOMPARE(page.columnsStepper()->label()->text(), QStringLiteral("7"));
        page.dragToggle()->click();
        QVERIFY(!m_appStore->preferences.popDragEnabled());
        page.glassSlider()->slider()->setValue(page.glassSlider()->slider()->minimum());
        // The left end of the slider stands for an opacity of 0.1, so the glass cannot be turned
        // down to nothing.
        QCOMPARE(m_appStore->preferences.materialOpacity(), 0.1);
        QVERIFY(page.collectionList());
    }
};

QTEST_MAIN(tst_CollectionListSettings)
#include "tst_CollectionListSettings.moc"
