#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Support/BundleWriter.h"
#include "Support/XvfbDisplay.h"

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

const QString program = QStringLiteral(KORVEL_TEST_BUNDLE_DIR "/Contents/MacOS/Korvel");

// One user of the program: a home, the XDG folders, a folder of applications and stored settings.
class UserHome {
public:
    UserHome() {
        for (const char* folder : {"home", "data", "config/Korvel", "state", "cache", "runtime", "Apps"})
            QDir().mkpath(path(QString::fromLatin1(folder)));
        QFile::setPermissions(path(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (const char* name : {"Notes", "Atlas", "Mail"})
            BundleWriter(path(QStringLiteral("Apps")), QString::fromLatin1(name)).icon().write();
    }
    QString path(const QString& relative) const { return m_root.filePath(relative); }

    void store(const QJsonObject& settings) const {
        QJsonObject all{
            {QStringLiteral("customApplicationSearchPaths"), QJsonArray{path(QStringLiteral("Apps"))}},
            {QStringLiteral("defaultApplicationSearchPaths"), QJsonArray{}},
            {QStringLiteral("defaultApplicationSearchPathsSeeded"), true}};
        for (auto it = settings.begin(); it != settings.end(); ++it)
            all.insert(it.key(), it.value());
        QFile file(defaultsPath());
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(all).toJson());
    }
    QJsonObject stored() const {
        QFile file(defaultsPath());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                              : QJsonObject();
    }
    QStringList log() const {
        QFile file(path(QStringLiteral("state/Korvel/Korvel.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    int count(const QString& text) const {
        const QStringList lines = log();
        return int(
            std::count_if(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.contains(text); }));
    }

    QProcessEnvironment environment(const QString& display) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return environment;
    }

private:
    QString defaultsPath() const { return path(QStringLiteral("config/Korvel/com.korvel.app.json")); }
    QTemporaryDir m_root;
};

} // namespace

// The built program on a display of its own with a window manager, as a user starts it.
class tst_KorvelApp : public QObject {
    Q_OBJECT

public:
    explicit tst_KorvelApp(XvfbDisplay& xvfb)
        : m_xvfb(xvfb) {}

private:
    XvfbDisplay& m_xvfb;
    std::unique_ptr<UserHome> m_home;
    std::vector<std::unique_ptr<QProcess>> m_processes;

    QProcess& start(const QStringList& arguments = {}, const QProcessEnvironment& extra = {}) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = m_home->environment(m_xvfb.display());
        for (const QString& key : extra.keys())
            environment.insert(key, extra.value(key));
        process->setProcessEnvironment(environment);
        // Nobody reads its output: a full pipe would stop the program in the middle of a write.
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(program, arguments);
        process->waitForStarted();
        m_processes.push_back(std::move(process));
        return *m_processes.back();
    }
    // Waits until the program logged `text` `times` times.
    bool logged(const QString& text, int times = 1) const {
        const QDeadlineTimer deadline(XvfbDisplay::timeoutMs);
        while (m_home->count(text) < times) {
            if (deadline.hasExpired())
                return false;
            QTest::qWait(20);
        }
        return true;
    }
    bool launched(QProcess& process) {
        return process.state() == QProcess::Running &&
               logged(QStringLiteral("applicationDidFinishLaunching: end"));
    }
    void xdotool(const QStringList& arguments) const { m_xvfb.run(QStringLiteral("xdotool"), arguments); }
    // With no window mode stored the main window stays hidden, so a viewable window of the first
    // instance is the Dock popup.
    bool isPopupShown() const {
        return !m_xvfb
                    .run(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(m_processes.front()->processId())})
                    .isEmpty();
    }

    bool isPopupFocused() const {
        const std::optional<quint64> popup = m_xvfb.findWindow(QStringLiteral("Korvel.DockContainer"));
        return popup && m_xvfb.isViewable(*popup) && m_xvfb.activeWindow() == popup;
    }

    // The first icon (width, height, and the pixel at `probe`) of _NET_WM_ICON on the window of the
    // process whose role is `role`; none while there is no such window or icon.
    struct WindowIcon {
        quint32 width = 0;
        quint32 height = 0;
        quint32 probe = 0;
    };
    std::optional<WindowIcon> windowIcon(const QString& role, QPoint probe) const {
        const QStringList ids =
            m_xvfb
                .run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"),
                                                 QString::number(m_processes.front()->processId())})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        xcb_connection_t* connection = xcb_connect(qPrintable(m_xvfb.display()), nullptr);
        auto atom = [connection](const char* name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, quint16(strlen(name)), name), nullptr);
            const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
            free(reply);
            return value;
        };
        auto property = [connection](xcb_window_t window, xcb_atom_t name, xcb_atom_t type, quint32 offset,
                                     quint32 length) {
            QByteArray value;
            if (xcb_get_property_reply_t* reply = xcb_get_property_reply(
                    connection, xcb_get_property(connection, 0, window, name, type, offset, length),
                    nullptr)) {
                value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                   xcb_get_property_value_length(reply));
                free(reply);
            }
            return value;
        };
        const xcb_atom_t roleAtom = atom("WM_WINDOW_ROLE");
        const xcb_atom_t iconAtom = atom("_NET_WM_ICON");
        std::optional<WindowIcon> found;
        for (const QString& id : ids) {
            const xcb_window_t window = id.toUInt();
            if (property(window, roleAtom, XCB_ATOM_STRING, 0, 64) != role.toLatin1())
                continue;
            const QByteArray size = property(window, iconAtom, XCB_ATOM_CARDINAL, 0, 2);
            if (size.size() < 8)
                continue;
            WindowIcon icon;
            memcpy(&icon.width, size.constData(), 4);
            memcpy(&icon.height, size.constData() + 4, 4);
            const QByteArray pixel = property(window, iconAtom, XCB_ATOM_CARDINAL,
                                              2 + quint32(probe.y()) * icon.width + quint32(probe.x()), 1);
            if (pixel.size() == 4)
                memcpy(&icon.probe, pixel.constData(), 4);
            found = icon;
        }
        xcb_disconnect(connection);
        return found;
    }

private Q_SLOTS:
    void init() { m_home = std::make_unique<UserHome>(); }
    void cleanup() {
        for (auto& process : m_processes) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(5000))
                    process->kill();
            }
        }
        m_processes.clear();
    }

    void startUpRunsItsStepsInOrder() {
        m_home->store({});
        QVERIFY(launched(start()));
        const QStringList expected = {
            QStringLiteral("AppComposition.init: begin"),
            QStringLiteral("AppComposition.init: end (channel="),
            QStringLiteral("applicationDidFinishLaunching: begin (log="),
            QStringLiteral("launch: no current apple event; dockURL=false"),
            QStringLiteral("launch: displayMode="),
            QStringLiteral("window.start: begin"),
            QStringLiteral("window.start: end"),
            QStringLiteral("windowController.start done"),
            QStringLiteral("statusBar ready"),
            QStringLiteral("performInitialScanIfNeeded returned"),
            QStringLiteral("applicationDidFinishLaunching: end"),
        };
        const QStringList log = m_home->log();
        qsizetype at = 0;
        for (const QString& line : expected) {
            while (at < log.size() && !log[at].contains(line))
                ++at;
            QVERIFY2(at < log.size(), qPrintable(QStringLiteral("missing or out of order: ") + line));
        }
        // No shortcut is stored, so none is registered.
        QCOMPARE(m_home->count(QStringLiteral("hotkey: register")), 0);
        // A new user's library opens the Dock popup at the pointer once the first scan is in.
        QTRY_VERIFY_WITH_TIMEOUT(isPopupShown(), XvfbDisplay::timeoutMs);
    }

    void theShortcutTogglesTheWindow() {
        m_home->store({{QStringLiteral("hotKeyKeyCode"), 49},
                       {QStringLiteral("hotKeyModifiers"), 2304},
                       {QStringLiteral("displayMode"), QStringLiteral("window")}});
        QVERIFY(launched(start()));
        QVERIFY(logged(QStringLiteral("hotkey: register status=0 keyCode=49 modifiers=2304")));
        // The launch popup comes up once the first scan is in; a press before it has the keyboard
        // would race its activation against the window's.
        QTRY_VERIFY_WITH_TIMEOUT(isPopupFocused(), XvfbDisplay::timeoutMs);
        xdotool({QStringLiteral("key"), QStringLiteral("super+alt+space")});
        QVERIFY(logged(QStringLiteral("window.show: complete mode=window")));
        xdotool({QStringLiteral("key"), QStringLiteral("super+alt+space")});
        QVERIFY(logged(QStringLiteral("window.hide: complete")));
        // Held for a second, with Num Lock on: one press.
        xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});
        xdotool({QStringLiteral("keydown"), QStringLiteral("super+alt+space"), QStringLiteral("sleep"),
                 QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("super+alt+space")});
        QVERIFY(logged(QStringLiteral("window.show: complete mode=window"), 2));
        // A press after the held one hides the window: had the hold repeated, it would have hidden
        // (and shown) the window before this press reached the program.
        xdotool({QStringLiteral("key"), QStringLiteral("super+alt+space")});
        QVERIFY(logged(QStringLiteral("window.hide: complete"), 2));
        QCOMPARE(m_home->count(QStringLiteral("window.hide: request")), 2);
        QCOMPARE(m_home->count(QStringLiteral("window.show: request")), 2);
        xdotool({QStringLiteral("key"), QStringLiteral("Num_Lock")});
        xdotool({QStringLiteral("key"), QStringLiteral("super+alt+space")});
        QVERIFY(logged(QStringLiteral("window.show: complete mode=window"), 3));

        // SIGTERM ends the program normally and keeps the window's frame.
        QProcess& running = *m_processes.back();
        ::kill(pid_t(running.processId()), SIGTERM);
        QVERIFY(running.waitForFinished(XvfbDisplay::timeoutMs));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.exitCode(), 0);
        const QJsonObject frame = m_home->stored().value(QStringLiteral("savedWindowFrame")).toObject();
        QVERIFY(frame.value(QStringLiteral("width")).toDouble() >= 800);
    }

    void aShortcutHeldElsewhereIsReported() {
        xcb_connection_t* other = xcb_connect(qPrintable(m_xvfb.display()), nullptr);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
        std::free(
            xcb_request_check(other, xcb_grab_key_checked(other, 0, root, XCB_MOD_MASK_1 | XCB_MOD_MASK_4, 65,
                                                          XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        m_home->store({{QStringLiteral("hotKeyKeyCode"), 49}, {QStringLiteral("hotKeyModifiers"), 2304}});
        QVERIFY(launched(start()));
        QVERIFY(logged(QStringLiteral("hotkey: register status=10 keyCode=49 modifiers=2304")));
        xcb_disconnect(other);
    }

    void aSecondStartHandsOverItsRequest() {
        m_home->store({});
        QVERIFY(launched(start()));
        QTRY_VERIFY_WITH_TIMEOUT(isPopupShown(), XvfbDisplay::timeoutMs);
        // Without a URL: the Dock icon's activation, which toggles the popup.
        QProcess& plain = start();
        QVERIFY(plain.waitForFinished(XvfbDisplay::timeoutMs));
        QCOMPARE(plain.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!isPopupShown(), XvfbDisplay::timeoutMs);
        // The popup takes no request within its repeat interval of the last one, as against a double
        // click; the hide was taken before the popup went.
        QTest::qWait(int(DockContainerPanelController::repeatInterval.count()));
        // With a URL: the popup at the URL's anchor.
        QProcess& byURL = start({QStringLiteral("korvel-dock://open?x=300&y=400")});
        QVERIFY(byURL.waitForFinished(XvfbDisplay::timeoutMs));
        QCOMPARE(byURL.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(isPopupShown(), XvfbDisplay::timeoutMs);
        QCOMPARE(m_home->count(QStringLiteral("applicationDidFinishLaunching: end")), 1);
    }

    void theProgramIconShowsTheActiveCollection() {
        QStringList members;
        for (const char* name : {"Notes", "Atlas", "Mail"})
            members.append(m_home->path(QStringLiteral("Apps/%1.app").arg(QString::fromLatin1(name))));
        BundleWriter(m_home->path(QStringLiteral("Apps")), QStringLiteral("Dice")).icon().write();
        members.append(m_home->path(QStringLiteral("Apps/Dice.app")));
        AppCollectionStore collections(m_home->path(QStringLiteral("data/DockContainers/containers.json")));
        QVERIFY(collections.upsert(
            {QStringLiteral("four"), QStringLiteral("Four"), members, {}, QDateTime::currentDateTimeUtc()}));
        collections.setActiveID(QStringLiteral("four"));
        m_home->store({{QStringLiteral("appIconMode"), QStringLiteral("dark")},
                       {QStringLiteral("appIconFollowsActiveCategory"), true}});
        QVERIFY(launched(start()));
        // The program's own icon is 512 pixels; the composition is 1024, on the dark plate between
        // its edge and the first slot.
        const QString role = QStringLiteral("Korvel.Launcher");
        const QPoint plate(140, 512);
        QTRY_VERIFY_WITH_TIMEOUT(windowIcon(role, plate) && windowIcon(role, plate)->width == 1024,
                                 XvfbDisplay::timeoutMs);
        const WindowIcon icon = *windowIcon(role, plate);
        QCOMPARE(icon.height, 1024u);
        const QColor shown = QColor::fromRgba(icon.probe);
        QCOMPARE(shown.alpha(), 255);
        QVERIFY2(shown.lightness() < 90, qPrintable(shown.name()));
    }

    void aLaunchByURLOpensOnlyTheURLsPopup() {
        m_home->store({});
        QVERIFY(launched(start({QStringLiteral("korvel-dock://open")})));
        QVERIFY(logged(QStringLiteral("launch: appleEvent class=1196773964 id=1196773964 dockURL=true")));
        QTRY_VERIFY_WITH_TIMEOUT(isPopupShown(), XvfbDisplay::timeoutMs);
    }
};

KORVEL_XVFB_TEST_MAIN(tst_KorvelApp, QApplication, true)
#include "tst_KorvelApp.moc"
