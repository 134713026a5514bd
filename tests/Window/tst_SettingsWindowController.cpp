/*
 * Checks how tall the settings window becomes, where it returns after a restart, what closing it
 * reports, and how the collection operations change the store and notify. init builds a new hub
 * fixture, collections file and chrome for each test; the test then makes its own controller,
 * whose last two callbacks count into m_changes and m_closes. The operations are taken from
 * makeContext() and called directly, without going through the view. The controller refers to the
 * fixtures, so it has to be gone before cleanup releases them.
 */
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Settings/Presentation/SettingsView.h"
#include "Host/Paths.h"
#include "Host/PresentationOptionsHost.h"
#include "Host/X11WindowHost.h"
#include "Support/BundleWriter.h"
#include "Support/HubFixture.h"
#include "Window/SettingsWindowController.h"
#include "Window/SystemChromeController.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTemporaryDir>
#include <QTest>

// The settings window controller over a real hub, the collections file and the user defaults of
// the test's own home; windows on the offscreen platform.
class tst_SettingsWindowController : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Holds the whole hub: the app store, the preferences and the user defaults.
    std::unique_ptr<HubFixture> m_appStore;
    // Replaced in init, so each test starts with an empty folder and no collections file.
    std::unique_ptr<QTemporaryDir> m_collectionsDir;
    std::unique_ptr<AppCollectionStore> m_store;
    X11WindowHost m_windows;
    std::unique_ptr<PresentationOptionsHost> m_options;
    std::unique_ptr<SystemChromeController> m_chrome;
    // Raised by the callbacks that controller() installs and set back to 0 in init.
    int m_changes = 0;
    int m_closes = 0;

    // The result refers to the members and its callbacks capture this. Tests keep it in a local
    // variable, so it is destroyed before cleanup runs.
    std::unique_ptr<SettingsWindowController> controller() {
        return std::make_unique<SettingsWindowController>(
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
                                                   [this] { ++m_closes; }});
    }
    // The path is made up from the name, and no bundle is written there; the tests only compare
    // paths.
    static AppInfo app(const QString& name) {
        AppInfo info;
        info.name = name;
        info.url = QStringLiteral("/apps/") + name + QStringLiteral(".app");
        return info;
    }
    static QStringList names(const QList<AppInfo>& apps) { return appNames(apps); }
    // The id fills the second field too, so a test has to supply only one string.
    static AppCollection collection(const QString& id, const QStringList& members) {
        return {id, id, members, {}, QDateTime::currentDateTimeUtc()};
    }

private Q_SLOTS:
    void init() {
        m_appStore = std::make_unique<HubFixture>(m_dir.filePath(QStringLiteral("Data.store")));
        // The window position is kept under this key. Without the removal, a frame saved by one
        // test would decide where the next one opens its window.
        m_appStore->defaults.remove(QStringLiteral("KorvelSettingsWindow"));
        m_collectionsDir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<AppCollectionStore>(
            m_collectionsDir->filePath(QStringLiteral("containers.json")));
        m_options = std::make_unique<PresentationOptionsHost>(m_windows);
        m_chrome = std::make_unique<SystemChromeController>(*m_options);
        m_changes = 0;
        m_closes = 0;
    }
    void cleanup() {
        // Released in the reverse order of construction: the chrome was built on the options host,
        // so it goes first.
        m_chrome.reset();
        m_options.reset();
        m_store.reset();
        m_appStore.reset();
    }

    void heightFollowsTheScreen_data() {
        QTest::addColumn<double>("preferred");
        QTest::addColumn<double>("visible");
        QTest::addColumn<double>("height");
        // The limits can be read from the rows: nothing goes below 560, and 2000 on a visible
        // height of 900 is cut to 820, which is 80 less than the screen. With 600 visible the
        // result is still 560. A visible height of -1 stands for no screen, where 2000 gives 820
        // and 100 gives 560.
        QTest::newRow("below the minimum") << 400.0 << 1000.0 << 560.0;
        QTest::newRow("cut to the screen") << 2000.0 << 900.0 << 820.0;
        QTest::newRow("a small screen keeps 560") << 700.0 << 600.0 << 560.0;
        QTest::newRow("fits") << 700.0 << 1000.0 << 700.0;
        QTest::newRow("no screen, large") << 2000.0 << -1.0 << 820.0;
        QTest::newRow("no screen, small") << 100.0 << -1.0 << 560.0;
    }
    void heightFollowsTheScreen() {
        QFETCH(double, preferred);
        QFETCH(double, visible);
        QFETCH(double, height);
        // The table holds plain numbers, so a negative one is turned into the missing screen here.
        const std::optional<double> screen = visible < 0 ? std::nullopt : std::optional<double>(visible);
        QCOMPARE(SettingsWindowController::targetHeight(preferred, screen), height);
    }

    void firstShowIsCentredAndSizedThenKeepsItsFrame() {
        auto settings = controller();
        settings->show();
        QWidget* window = settings->window();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Korvel"));
        // No content height has been reported yet, so the window opens at its minimum height of
        // 560.
        QCOMPARE(window->size(), QSize(720, 560));
        QVERIFY(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Equal minimum and maximum sizes mean that the user cannot resize the window; its height
        // changes through updateContentHeight.
        QCOMPARE(window->minimumSize(), window->maximumSize());
        const QRect area = window->screen()->availableGeometry();
        // One pixel of tolerance, because a centre in whole pixels is rounded when a width is
        // even.
        QVERIFY(qAbs(window->geometry().center().x() - area.center().x()) <= 1);

        window->move(40, 60);
        // A new content height must resize the window where it stands and not centre it again.
        settings->updateContentHeight(700);
        QCOMPARE(window->pos(), QPoint(40, 60));
        QCOMPARE(window->size(), QSize(720, 700));
        // A change of less than half a pixel leaves the height at 700.
        settings->updateContentHeight(700.4);
        QCOMPARE(window->height(), 700);
        settings->close();

        // A second controller over the same defaults stands for a restart: the position can reach
        // it only through what the first one saved.
        auto restarted = controller();
        restarted->show();
        QCOMPARE(restarted->window()->pos(), QPoint(40, 60));
    }

    void bothWaysOfClosingReportAndLeaveTheChrome_data() {
        QTest::addColumn<bool>("closeButton");
        QTest::newRow("close button") << true;
        QTest::newRow("escape in the view") << false;
    }
    void bothWaysOfClosingReportAndLeaveTheChrome() {
        QFETCH(bool, closeButton);
        auto settings = controller();
        settings->show();
        // While the window is shown it counts as a secondary surface of the chrome; closing it has
        // to take that entry out again.
        QVERIFY(m_chrome->secondarySurfaces().contains(SystemChromeSurface::settings));
        if (closeButton)
            settings->window()->close();
        else
            settings->settingsView()->close();
        QVERIFY(!settings->isVisible());
        QCOMPARE(m_closes, 1);
        QVERIFY(!m_chrome->secondarySurfaces().contains(SystemChromeSurface::settings));
        // Hiding a window that is already closed must not report a second close.
        settings->hide();
        QCOMPARE(m_closes, 1);
    }

    void collectionOperationsNotifyByTheirRule() {
        auto settings = controller();
        const CollectionListOperations ops = settings->makeContext().operations.collections;
        // Each operation returns the resulting list, so its size tells whether the collection was
        // taken.
        QCOMPARE(ops.createCollection(collection(QStringLiteral("a"), {})).size(), 1);
        QCOMPARE(m_changes, 1);
        // Starts at 1 because "a" is already there, so the loop fills the store exactly to its
        // limit of 16.
        for (int i = 1; i < AppCollectionStore::maxCollections; ++i)
            ops.createCollection(collection(QString::number(i), {}));
        const int beforeFull = m_changes;
        // One over the limit: the list stays at 16, and since nothing was created no change is
        // announced.
        QCOMPARE(ops.createCollection(collection(QStringLiteral("seventeenth"), {})).size(), 16);
        QCOMPARE(m_changes, beforeFull);
        // Unlike a refused creation, these three operations announce a change each time, even for
        // the same name or an id that does not exist.
        ops.renameCollection(QStringLiteral("a"), QStringLiteral("a"));
        QCOMPARE(m_changes, beforeFull + 1);
        ops.reorderCollections({QStringLiteral("nope")});
        QCOMPARE(m_changes, beforeFull + 2);
        ops.deleteCollection(QStringLiteral("missing"));
        QCOMPARE(m_changes, beforeFull + 3);
    }

    void appListsLeaveOutHiddenAndClaimedApps() {
        QList<AppInfo> apps;
        // The numbers are padded to two digits, so that alphabetical order is also numerical
        // order.
        for (int i = 0; i < 16; ++i)
            apps.append(app(QStringLiteral("App%1").arg(i, 2, 10, QLatin1Char('0'))));
        // Added last and in lower case: it comes first below only if names are sorted without
        // regard to case.
        apps.append(app(QStringLiteral("aardvark")));
        m_appStore->appStore.state().setApps(apps);
        // App03 is hidden and also becomes a member below, so it has to be left out of the
        // collection's visible apps.
        m_appStore->preferences.setHiddenAppPaths({app(QStringLiteral("App03")).url});
        QStringList members;
        for (int i = 0; i < 14; ++i)
            members.append(apps.at(i).url);
        QVERIFY(m_store->upsert(collection(QStringLiteral("c"), members)));
        auto settings = controller();
        const AppCollection stored = m_store->load().first();
        // 14 members, App00 to App13, less the hidden App03 make 13.
        QCOMPARE(settings->memberApps(stored).size(), 13);
        QVERIFY(!names(settings->memberApps(stored)).contains(QStringLiteral("App03")));
        // The preview stops at 12 icons although 13 apps could be shown.
        QCOMPARE(settings->previewIcons(stored).size(), 12);
        // Under the key every grid caches the app's bitmaps with.
        QCOMPARE(settings->previewIcons(stored).first().key, apps.first().url);
        // Of the 17 apps, App00 to App13 are claimed, which leaves three.
        QCOMPARE(names(settings->addableApps(stored)),
                 (QStringList{QStringLiteral("aardvark"), QStringLiteral("App14"), QStringLiteral("App15")}));
        QCOMPARE(settings->unassignedPreviewIcons().size(), 3);

        const CollectionListOperations ops = settings->makeContext().operations.collections;
        const int before = m_changes;
        ops.addApps(stored, {app(QStringLiteral("App14"))});
        QCOMPARE(m_changes, before + 1);
        // stored was loaded before App14 was added and does not list it, yet App14 is gone from
        // the result: what is claimed is read from the store and not from the argument.
        QCOMPARE(names(settings->addableApps(stored)),
                 (QStringList{QStringLiteral("aardvark"), QStringLiteral("App15")}));
        // Loaded again, because stored no longer matches the file after the addition.
        ops.removeApps(m_store->load().first(), {app(QStringLiteral("App00"))});
        QCOMPARE(m_changes, before + 2);
        QVERIFY(names(settings->addableApps(stored)).contains(QStringLiteral("App00")));
    }

    void operationsOfAGoneControllerAnswerNothing() {
        auto settings = controller();
        // The context is a copy that outlives the controller, as one held by a view could.
        const SettingsContext context = settings->makeContext();
        QVERIFY(m_store->upsert(collection(QStringLiteral("a"), {})));
        settings.reset();
        // The store does hold a collection, so the empty answer comes from the missing controller.
        QVERIFY(context.operations.collections.loadCollections().isEmpty());
        QVERIFY(context.operations.collections.deleteCollection(QStringLiteral("a")).isEmpty());
        // The delete returned an empty list but must not have touched the store.
        QCOMPARE(m_store->load().size(), 1);
        // Must neither crash nor count as a close once the controller is gone.
        context.operations.onClose();
        QCOMPARE(m_closes, 0);
    }
};

QTEST_MAIN(tst_SettingsWindowController)
#include "tst_SettingsWindowController.moc"
