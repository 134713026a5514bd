#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Support/BundleWriter.h"
#include "Support/ProgramSession.h"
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

// The built program on a display of its own with a window manager, as a user starts it.
class tst_KorvelApp : public QObject {
    Q_OBJECT

public:
    explicit tst_KorvelApp(XvfbDisplay& xvfb)
        : m_xvfb(xvfb) {}

private:
    XvfbDisplay& m_xvfb;
    std::unique_ptr<ProgramSession> m_home;

    QProcess& start(const QStringList& arguments = {}, const QProcessEnvironment& extra = {}) {
        return m_home->start(arguments, extra);
    }
    bool logged(const QString& text, int times = 1) const { return m_home->logged(text, times); }
    bool launched(QProcess& process) {
        return process.state() == QProcess::Running &&
               logged(QStringLiteral("applicationDidFinishLaunching: end"));
    }
    void xdotool(const QStringList& arguments) const { m_home->xdotool(arguments); }
    // With no window mode stored the main window stays hidden, so a viewable window of the first
    // instance is the Dock popup.
    bool isPopupShown() const {
        return !m_xvfb
                    .run(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                          QString::number(m_home->process().processId())})
                    .isEmpty();
    }

    bool isPopupFocused() const { return m_home->isFocused(ProgramSession::dockPopup); }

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
                                                 QString::number(m_home->process().processId())})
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
    void init() {
        m_home = std::make_unique<ProgramSession>(m_xvfb);
        for (const char* name : {"Notes", "Atlas", "Mail"})
            m_home->writeApp(QString::fromLatin1(name), ProgramSession::iconColor(1));
    }
    void cleanup() { m_home.reset(); }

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

    // A later start brings its popup up at once and lays out the stored layout after the popup's
    // first frame, before the results of its own scan, which then change nothing in the store.
    void aLaterStartLaysOutTheStoredLayoutAfterThePopupsFirstFrame() {
        m_home->store({});
        QProcess& first = start();
        QVERIFY(launched(first));
        QVERIFY(logged(QStringLiteral("layout.save: items=")));
        QVERIFY(logged(QStringLiteral("dock: panel shown")));
        first.terminate();
        QVERIFY(first.waitForFinished(XvfbDisplay::timeoutMs));

        QProcess& later = start();
        QVERIFY(later.state() == QProcess::Running);
        QVERIFY(logged(QStringLiteral("handleScanned: "), 2));
        const QStringList log = m_home->log();
        qsizetype begin = log.size();
        while (begin > 0 && !log[begin - 1].contains(QLatin1String("AppComposition.init: begin")))
            --begin;
        QVERIFY(begin > 0);
        const auto firstAfterBegin = [&](const QString& text) {
            for (qsizetype i = begin; i < log.size(); ++i)
                if (log[i].contains(text))
                    return i;
            return qsizetype(-1);
        };
        const qsizetype shown = firstAfterBegin(QStringLiteral("dock: panel shown"));
        const qsizetype loaded = firstAfterBegin(QStringLiteral("layout.load: slots="));
        const qsizetype scanned = firstAfterBegin(QStringLiteral("handleScanned: "));
        QVERIFY2(shown >= 0 && loaded > shown && scanned > loaded, qPrintable(log.mid(begin).join(u'\n')));
        QCOMPARE(firstAfterBegin(QStringLiteral("layout.save: ")), qsizetype(-1));
    }

    void theShortcutTogglesTheWindow() {
        QJsonObject settings = ProgramSession::shortcutSettings();
        settings.insert(QStringLiteral("displayMode"), QStringLiteral("window"));
        m_home->store(settings);
        QVERIFY(launched(start()));
        QVERIFY(logged(QStringLiteral("hotkey: register status=0 keyCode=49 modifiers=2304")));
        // The launch popup comes up once the first scan is in; a press before it has the keyboard
        // would race its activation against the window's. It is dismissed first: while it closes, the
        // window manager passes its focus on, which on a loaded machine can take the focus from the
        // launcher window just after it got it; the toggling is the subject here.
        QTRY_VERIFY_WITH_TIMEOUT(isPopupFocused(), XvfbDisplay::timeoutMs);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY_WITH_TIMEOUT(!isPopupShown(), XvfbDisplay::timeoutMs);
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
        QProcess& running = m_home->process();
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
        m_home->store(ProgramSession::shortcutSettings());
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
        AppCollectionStore collections(
            m_home->path(QStringLiteral("data/Korvel/DockContainers/containers.json")));
        QVERIFY(collections.upsert(
            {QStringLiteral("four"), QStringLiteral("Four"), members, {}, QDateTime::currentDateTimeUtc()}));
        collections.setActiveID(QStringLiteral("four"));
        m_home->store({{QStringLiteral("appIconMode"), QStringLiteral("dark")},
                       {QStringLiteral("appIconFollowsActiveCategory"), true}});
        QVERIFY(launched(start()));
        // The composition on the dark plate, between its edge and the first slot, where the program's
        // own icon is blue; the window manager gets it 128 pixels square at the largest.
        const QString role = QStringLiteral("Korvel.Launcher");
        const QPoint plate(17, 64);
        const auto showsThePlate = [&] {
            const std::optional<WindowIcon> icon = windowIcon(role, plate);
            const QColor shown = icon ? QColor::fromRgba(icon->probe) : QColor();
            return shown.isValid() && shown.alpha() == 255 && shown.lightness() < 90 &&
                   shown.saturation() < 60;
        };
        QTRY_VERIFY_WITH_TIMEOUT(showsThePlate(), XvfbDisplay::timeoutMs);
        const WindowIcon icon = *windowIcon(role, plate);
        QCOMPARE(icon.width, 128u);
        QCOMPARE(icon.height, 128u);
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
