/*
 * Checks that revealing an app bundle reaches the desktop's file manager over D-Bus, against a
 * private dbus-daemon and a fake FileManager1 service in the same process. initTestCase starts the
 * daemon, points the session address at it and registers the fake; init clears the fake's records
 * before each test. A test then triggers a reveal, directly or through the context menu, and reads
 * the result from the fake, from a URL recorder or from the log. Calls arrive through the event
 * loop, so expected results are polled rather than read at once.
 */
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuController.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Settings/Data/NoBackgroundImageLibrary.h"
#include "Host/PresentationOptionsHost.h"
#include "Host/Workspace.h"
#include "Host/X11WindowHost.h"
#include "Platform/Media/SystemWallpaperProvider.h"
#include "Window/LauncherWindowController.h"
#include "Window/SystemChromeController.h"

#include "Support/BundleWriter.h"
#include "Support/FakeScreenHost.h"
#include "Support/HubFixture.h"
#include "Support/LogText.h"
#include "Support/ManualFrameLink.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The desktop's file manager as the bus sees it, answering on its own connection.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList uris;
    QStringList startupIDs;
    // The log's "window.hide: complete" lines when the call came.
    int hideLinesAtCall = -1;

public Q_SLOTS:
    // The bus calls this slot by name and argument types, so renaming it or changing a parameter
    // would leave callers without a match.
    void ShowItems(const QStringList& items, const QString& startupID) {
        uris += items;
        startupIDs << startupID;
        // Counted during the call, because a count taken afterwards could not tell whether the
        // window hid before or after it.
        hideLinesAtCall = int(logLines(QStringLiteral("window.hide: complete")).size());
    }
};

// Records what the desktop's URL handler is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    // The URL handler is invoked by this name with one QUrl, so it has to stay a slot of that
    // shape.
    void open(const QUrl& url) { urls << url; }
};

const QString service = QStringLiteral("org.freedesktop.FileManager1");

} // namespace

class tst_FileManagerReveal : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // Declared after root and so destroyed before it: the daemon's config and socket lie in that
    // directory.
    QProcess bus;
    FakeFileManager fileManager;
    // Optional because the connection can be made only once the daemon has printed its address.
    std::optional<QDBusConnection> fileManagerConnection;

    void registerFileManager() {
        QVERIFY(fileManagerConnection->registerService(service));
        // The interface name comes from the class info of the fake, and exporting its slots is
        // what makes ShowItems callable.
        QVERIFY(fileManagerConnection->registerObject(QStringLiteral("/org/freedesktop/FileManager1"),
                                                      &fileManager, QDBusConnection::ExportAllSlots));
    }
    void unregisterFileManager() {
        fileManagerConnection->unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
        QVERIFY(fileManagerConnection->unregisterService(service));
        // Asked through the session connection, so the test goes on only when the bus itself
        // reports the name as gone.
        QTRY_VERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(service));
    }

private Q_SLOTS:
    // A private session bus for this test alone; the program's session connection is made on it.
    void initTestCase() {
        const QString config = root.filePath(QStringLiteral("session.conf"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The daemon refuses what no rule allows, so sending, receiving and owning names are each
        // opened up; without the own rule the fake could not take its service name.
        file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                                  "<policy context=\"default\"><allow send_destination=\"*\"/>"
                                  "<allow own=\"*\"/><allow receive_type=\"*\"/></policy></busconfig>")
                       .arg(root.path())
                       .toUtf8());
        file.close();
        // The address goes to standard output, where bus can read it, and without forking the
        // daemon stays the child that terminate() reaches.
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--config-file=") + config, QStringLiteral("--print-address=1"),
                   QStringLiteral("--nofork")});
        QVERIFY2(bus.waitForStarted(), "dbus-daemon did not start: is it installed?");
        QTRY_VERIFY(bus.canReadLine());
        const QByteArray address = bus.readLine().trimmed();
        QVERIFY(!address.isEmpty());
        // Must come before the first sessionBus() call, since Qt makes that connection once and
        // then keeps it.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // A second, named connection gives the fake its own identity on the bus, so calls to it
        // travel through the daemon as they would to another program.
        fileManagerConnection =
            QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("fm"));
        QVERIFY(fileManagerConnection->isConnected());
        registerFileManager();
    }

    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("fm"));
        bus.terminate();
        bus.waitForFinished();
    }

    void init() {
        fileManager.uris.clear();
        fileManager.startupIDs.clear();
        // No line count can be -1, so a comparison with this field fails if the call never came.
        fileManager.hideLinesAtCall = -1;
    }

    void sendsTheExactUriOfAnOddPath() {
        // A name a shell would split, quote and expand; it must reach the file manager unchanged.
        const QString folder = root.filePath(QStringLiteral("My \"odd\" 'apps' $(touch pwned)"));
        QVERIFY(QDir().mkpath(folder));
        const QString bundle = BundleWriter(folder, QStringLiteral("Note `x` $(id)")).write();
        Workspace::revealInFileManager(bundle);
        QTRY_COMPARE(fileManager.uris.size(), 1);
        // The path travels as an encoded URI, a space as %20 for example; decoding it below must
        // give back the same path.
        QCOMPARE(fileManager.uris.first(), QUrl::fromLocalFile(bundle).toString(QUrl::FullyEncoded));
        QCOMPARE(QUrl(fileManager.uris.first()).toLocalFile(), bundle);
        // One entry per call, so this checks both that the startup ID is empty and that there was
        // a single call.
        QCOMPARE(fileManager.startupIDs, QStringList{QString()});
        // A shell expanding the folder name would have run touch and left this file in the current
        // directory.
        QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
        QTRY_COMPARE(logLines(QStringLiteral("reveal: shown")).size(), 1);
    }

    void withoutAFileManagerOpensTheParentFolder() {
        unregisterFileManager();
        UrlRecorder recorder;
        // Takes over file URLs for this process, so the fallback lands in the recorder instead of
        // starting a program.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
        const QString bundle = root.filePath(QStringLiteral("Apps/Mail.app"));
        Workspace::revealInFileManager(bundle);
        QTRY_COMPARE(recorder.urls, QList<QUrl>{QUrl::fromLocalFile(root.filePath(QStringLiteral("Apps")))});
        // The recorder is a local object, and the second half needs a desktop without this
        // handler.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QVERIFY(logLines(QStringLiteral("reveal: failed")).isEmpty());

        // Neither the bus nor a URL handler: one error line, nothing else.
        Workspace::revealInFileManager(bundle);
        QTRY_COMPARE(logLines(QStringLiteral("reveal: failed")).size(), 1);
        QVERIFY(logLines(QStringLiteral("reveal: failed")).first().contains(QLatin1String("ERROR")));
        QVERIFY(fileManager.uris.isEmpty());
        // Test functions run in declaration order, and the menu test below needs the service
        // again.
        registerFileManager();
    }

    // From the menu: the launcher window hides first, then the file manager is asked.
    void fromTheMenuOnlyOnceTheWindowHid() {
        ManualFrameLink link;
        HubFixture fixture(root.filePath(QStringLiteral("Data.store")));
        FakeScreenHost screens({FakeScreenHost::screen(QStringLiteral("main"), QRect(0, 0, 1280, 800))},
                               QPoint(640, 400));
        X11WindowHost windows;
        PresentationOptionsHost presentation{windows};
        SystemChromeController chrome{presentation, [] { return true; }};
        NoBackgroundImageLibrary backgrounds;
        UnavailableSystemWallpaperProvider wallpaper;
        // Declared after the objects it is given, so it is destroyed before them.
        LauncherWindowController window({fixture.appStore, nullptr, backgrounds, wallpaper, chrome, screens,
                                         windows, presentation, nullptr, fixture.defaults});
        LauncherViewModel::WindowAccess access;
        // Passes the completion on to the real window, so what waits for the hide runs when the
        // window reports it done.
        access.hideWindow = [&window](std::function<void()> completion) {
            window.requestHideWindow(std::move(completion));
        };
        fixture.appStore.bindWindowAccess(access);
        window.start();
        window.requestShowWindow();
        link.frames(30);
        QCoreApplication::processEvents();
        // A baseline, since the log may already hold hide lines; the checks below count from here.
        const int hidesBefore = int(logLines(QStringLiteral("window.hide: complete")).size());

        LauncherRenameController rename;
        LauncherContextMenuController menu(fixture.appStore, rename);
        const QString bundle = BundleWriter(root.path(), QStringLiteral("Calendar")).write();
        menu.showInFinder({QStringLiteral("Calendar"), {}, bundle, std::nullopt});
        // Mid-fade nothing is asked yet.
        link.frames(2);
        QCoreApplication::processEvents();
        QVERIFY(fileManager.uris.isEmpty());
        link.frames(30);
        QTRY_COMPARE(fileManager.uris, QStringList{QUrl::fromLocalFile(bundle).toString(QUrl::FullyEncoded)});
        // With no earlier hides the fake must have seen 1 line; 0 would mean it was asked before
        // the hide completed.
        QCOMPARE(fileManager.hideLinesAtCall, hidesBefore + 1);

        // A bundle that is gone: the window is not even hidden, the file manager not asked.
        window.requestShowWindow();
        link.frames(30);
        QCoreApplication::processEvents();
        fileManager.uris.clear();
        const int hidesNow = int(logLines(QStringLiteral("window.hide: complete")).size());
        menu.showInFinder(
            {QStringLiteral("Gone"), {}, root.filePath(QStringLiteral("Gone.app")), std::nullopt});
        // As many frames as completed the hide above, so a hide started by mistake would show up
        // in the log by now.
        link.frames(30);
        QCoreApplication::processEvents();
        QVERIFY(window.isWindowVisible());
        QCOMPARE(int(logLines(QStringLiteral("window.hide: complete")).size()), hidesNow);
        QVERIFY(fileManager.uris.isEmpty());
    }
};

// Windows and desktop URLs need a GUI application object, which the guiless main does not create.
QTEST_MAIN(tst_FileManagerReveal)
#include "tst_FileManagerReveal.moc"
