// The Dock popup as a user meets it: the real program on its own X server with openbox, a fresh
// home with app bundles (two with the system prefix) whose executables leave a marker file, and no
// collections file. A second start hands a korvel-dock: URL over; the popup is checked with the
// tools a user would look with (xwininfo, xdotool) and on a screenshot.
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Host/Paths.h"
#include "Support/BundleWriter.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

namespace {

// An upper limit, not a delay: the waits below return as soon as their condition holds, so only a
// failing run spends it in full.
constexpr int waitMs = XvfbDisplay::timeoutMs;

// The macro has to expand to a quoted string, since it is joined to the path by literal
// concatenation.
QString program() {
    return QStringLiteral(KORVEL_TEST_BUNDLE_DIR "/Contents/MacOS/Korvel");
}

// A file that can't be opened, doesn't parse or holds no object gives an empty object. Callers
// then see empty strings and arrays, so a polled check such as the one on activeID() keeps waiting
// instead of failing on a file caught half written.
QJsonObject readJson(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

} // namespace

// The slots run in the order they are declared and build on each other. The first starts the
// program that stays in m_first until cleanupTestCase(), the second adds collection c2 and leaves
// its popup open for the arrow keys, and those leave system-apps stored for the click test. From
// then on each slot asks for its own popup and ends with it hidden. Moving or dropping a slot
// changes what the next ones find.
class tst_DockPopupEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_DockPopupEndToEnd(XvfbDisplay& display)
        : m_display(display) {}

private:
    XvfbDisplay& m_display;
    QString m_apps;
    QString m_marker;
    std::unique_ptr<QProcess> m_first;
    // Everything m_first has printed since its start. It is never cleared, so counts taken from it
    // add up over the slots: one panel shown after the launch, two after the first URL.
    QByteArray m_output;
    // Started by waitForPopup() and read by waitOutRepeatInterval(), so a popup must have been
    // waited for before the first request().
    QElapsedTimer m_sinceShown;

    QString containersFile() const {
        return Paths::programData() + QStringLiteral("/DockContainers/containers.json");
    }
    QString stateFile() const { return Paths::programData() + QStringLiteral("/DockContainers/state.json"); }
    QString activeID() const {
        return readJson(stateFile()).value(QStringLiteral("activeContainerID")).toString();
    }
    // New output reaches m_output only through readyRead while events are processed, so a line
    // that has just been printed needs a QTRY check around this.
    qsizetype logged(const QString& text) const { return QString::fromUtf8(m_output).count(text); }

    // Starts from the test's own environment so that the program inherits the same home. The
    // platform is forced to xcb because the window tools can only see X11 windows, whatever the
    // caller's session uses.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), m_display.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // The bundle has to be written first, as its path is where the script goes. The script
    // replaces the content of the bundle's executable; nothing here sets an execute bit, and
    // truncating an existing file keeps the mode it had. An empty result means failure, which
    // initTestCase() checks for.
    QString writeApp(const QString& name, const QString& identifier) {
        const QString path =
            BundleWriter(m_apps, name).info(QStringLiteral("CFBundleIdentifier"), identifier).icon().write();
        QFile exe(path + QStringLiteral("/Contents/MacOS/") + name);
        if (!exe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        // Both arguments go into one arg() call, so a percent sign in the marker's path is not
        // taken for a placeholder. The quotes keep a path with spaces whole. The script appends,
        // so a second launch would leave a second line and show up in the comparison with
        // "Calendar".
        exe.write(QStringLiteral("#!/bin/sh\necho %1 >> '%2'\n").arg(name, m_marker).toUtf8());
        return path;
    }

    // The program's mapped windows, as xdotool lists them.
    int visibleWindows() const {
        // Without a match the output is empty, and skipping empty parts makes that 0 rather than
        // 1. The tests compare this count only with an earlier one, never with a fixed number.
        return int(
            m_display
                .run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                 QStringLiteral("--class"), QStringLiteral("Korvel")})
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                .size());
    }
    std::optional<quint64> popup() const {
        return m_display.findWindow(QStringLiteral("Korvel.DockContainer"));
    }
    bool popupShown() const {
        const auto window = popup();
        return window && m_display.isViewable(*window);
    }
    // The window is tested first, so a popup that doesn't exist never counts as focused.
    bool popupFocused() const {
        const auto window = popup();
        return window && m_display.activeWindow() == window;
    }
    // Waits until the popup is up and has the keyboard, and notes when it was seen: the program
    // accepted the request before that.
    bool waitForPopup() {
        // Focus is needed as well as visibility: xdotool's key presses name no window and go to
        // whichever has the keyboard, so one sent too early would miss the popup.
        if (!QTest::qWaitFor([this] { return popupShown() && popupFocused(); }, waitMs))
            return false;
        m_sinceShown.start();
        return true;
    }
    // The popup takes no request within its repeat interval of the last accepted one (as against a
    // double click on the Dock icon): a test's next request waits that out.
    void waitOutRepeatInterval() const {
        // With an interval of 500 ms, say, and a popup seen 180 ms ago, 320 ms are left to wait.
        // Zero or less means the interval has already passed.
        const qint64 left = DockContainerPanelController::repeatInterval.count() - m_sinceShown.elapsed();
        if (left > 0)
            QTest::qWait(int(left));
    }
    void clickAt(const QPoint& point) const {
        m_display.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
    }
    // The header's button: 18 points square, 8 from the right edge and 7 from the top.
    static QPoint quickMenuButton(const QRect& popupFrame) {
        // Half of the 18-point button is 9, hence its centre. For a 242-wide popup at (279, 414)
        // this gives (279 + 225, 414 + 16) = (504, 430).
        return popupFrame.topLeft() + QPoint(popupFrame.width() - 8 - 9, 7 + 9);
    }
    // The caller owns the process and must keep it alive until it has finished. This only starts
    // it; the reference is returned so that waitForFinished() can be chained on.
    QProcess& request(QProcess& process, const QString& url) {
        waitOutRepeatInterval();
        process.setProcessEnvironment(environment());
        process.start(program(), {url});
        return process;
    }

private Q_SLOTS:
    // Calendar and Clock carry the com.apple. prefix and are the two members expected in
    // system-apps; Notes and Paint must stay out of it. All of this, settings included, has to be
    // on disk before the first slot starts the program.
    void initTestCase() {
        m_apps = QDir::homePath() + QStringLiteral("/Fixture Apps");
        m_marker = QDir::homePath() + QStringLiteral("/opened.txt");
        QVERIFY(!writeApp(QStringLiteral("Calendar"), QStringLiteral("com.apple.iCal")).isEmpty());
        QVERIFY(!writeApp(QStringLiteral("Clock"), QStringLiteral("com.apple.clock")).isEmpty());
        QVERIFY(!writeApp(QStringLiteral("Notes"), QStringLiteral("com.example.notes")).isEmpty());
        QVERIFY(!writeApp(QStringLiteral("Paint"), QStringLiteral("com.example.paint")).isEmpty());
        const QString defaults = Paths::configHome() + QStringLiteral("/Korvel/com.korvel.app.json");
        QVERIFY(QDir().mkpath(QFileInfo(defaults).path()));
        QFile file(defaults);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            QJsonDocument(QJsonObject{{QStringLiteral("defaultApplicationSearchPaths"), QJsonArray{m_apps}}})
                .toJson());
    }

    void cleanupTestCase() {
        // Null when the run ended before the first slot created the process.
        if (m_first) {
            m_first->terminate();
            m_first->waitForFinished(waitMs);
        }
    }

    void theLaunchPopupOpensAtThePointerOnSystemApps() {
        // The pointer is placed before the start because a launch without a URL takes its anchor
        // from it.
        m_display.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("700"), QStringLiteral("500")});
        m_first = std::make_unique<QProcess>();
        m_first->setProcessEnvironment(environment());
        m_first->setProcessChannelMode(QProcess::MergedChannels);
        // Connected before the start so that no early output is missed; the merged channels bring
        // standard error in here too.
        connect(m_first.get(), &QProcess::readyRead, this, [this] { m_output += m_first->readAll(); });
        m_first->start(program(), {});
        QVERIFY(m_first->waitForStarted(waitMs));
        QVERIFY(waitForPopup());
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("dock: panel shown, ")) == 1, waitMs);
        QVERIFY(QRegularExpression(
                    QStringLiteral("dock: panel shown, \\d+ ms since click \\(resolve [\\d.]+ ms\\)"))
                    .match(QString::fromUtf8(m_output))
                    .hasMatch());
        const QRect frame = m_display.windowGeometry(*popup());
        QCOMPARE(frame.size(), QSize(242, 276));
        // The popup is centred on the pointer, and half of 242 is 121, so it starts at x = 579.
        // QRect::bottom() is the last row inside, so one is added to get the edge, which lies at
        // 490, 10 above the pointer.
        QCOMPARE(frame.left(), 700 - 121);
        QCOMPARE(frame.bottom() + 1, 500 - 10);
        const QJsonArray collections =
            readJson(containersFile()).value(QStringLiteral("collections")).toArray();
        // The program made this collection by itself, as the test has written no collections file
        // so far.
        QCOMPARE(collections.size(), 1);
        QCOMPARE(collections.first().toObject().value(QStringLiteral("id")).toString(),
                 QStringLiteral("system-apps"));
        QCOMPARE(collections.first().toObject().value(QStringLiteral("members")).toArray().size(), 2);
        QCOMPARE(activeID(), QStringLiteral("system-apps"));
    }

    void escapeHides() {
        m_display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY_WITH_TIMEOUT(!popupShown(), waitMs);
    }

    void aSecondStartHandsItsURLOver() {
        QJsonObject containers = readJson(containersFile());
        QJsonArray collections = containers.value(QStringLiteral("collections")).toArray();
        collections.append(
            QJsonObject{{QStringLiteral("id"), QStringLiteral("c2")},
                        {QStringLiteral("name"), QStringLiteral("Studio")},
                        {QStringLiteral("members"), QJsonArray{m_apps + QStringLiteral("/Notes.app")}},
                        {QStringLiteral("order"), QJsonArray{}},
                        {QStringLiteral("updatedAt"), QStringLiteral("2026-01-01T00:00:00Z")}});
        // The list is read, extended and put back, so system-apps survives next to c2. The program
        // is running meanwhile and has to pick the change up with the next request.
        containers.insert(QStringLiteral("collections"), collections);
        QFile file(containersFile());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(containers).toJson());
        // Closed here to flush the buffer: the request below must find the whole file on disk.
        file.close();

        const QString url = QStringLiteral("korvel-dock:?id=c2&x=400&y=700");
        QProcess second;
        // The second process has to end by itself. Only m_first's output is collected, so the log
        // line checked below proves that the URL reached the running program.
        QVERIFY(request(second, url).waitForFinished(waitMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(
            logged(QStringLiteral("dock: open urls=[\"") + url + QStringLiteral("\"]")) == 1, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(logged(QStringLiteral("dock: panel shown, ")) == 2, waitMs);
        QVERIFY(waitForPopup());
        // The default 3 x 3 grid: 242 x 276, its bottom 10 above the anchor, centred on it.
        QCOMPARE(m_display.windowGeometry(*popup()), QRect(279, 414, 242, 276));
        QCOMPARE(activeID(), QStringLiteral("c2"));

        // Once the entrance has settled the first cell's icon centre (24-point header, 78-point
        // cells) is the icon, not the glass.
        const auto iconStandsOut = [] {
            const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            // The point (200, 200) inside the popup falls in the third column and third row, which
            // are empty because c2 holds a single app.
            const QColor glass = screen.pixelColor(279 + 200, 414 + 200);
            const QColor icon = screen.pixelColor(279 + 39, 414 + 24 + 30);
            return qAbs(icon.red() - glass.red()) + qAbs(icon.green() - glass.green()) +
                       qAbs(icon.blue() - glass.blue()) >
                   60;
        };
        QTRY_VERIFY_WITH_TIMEOUT(iconStandsOut(), waitMs);
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(
            QRect(279 - 40, 414 - 40, 242 + 80, 276 + 80));
        QVERIFY(shot.save(Screenshots::path(QStringLiteral("dock-popup-c2.png"))));
    }

    void arrowKeysTurnAndStoreThePage() {
        // c2 is followed by the unassigned page (which is never stored); back left twice is
        // system-apps.
        for (const char* key : {"Right", "Left", "Left"})
            m_display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(key)});
        // The stored page was c2 when the keys were sent, so this can't pass before they have
        // taken effect.
        QTRY_COMPARE_WITH_TIMEOUT(activeID(), QStringLiteral("system-apps"), waitMs);
    }

    void aClickOpensTheAppAndHides() {
        m_display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY_WITH_TIMEOUT(!popupShown(), waitMs);
        // Shown afresh on the stored system-apps page at the same anchor, no page slide under way:
        // Calendar is its first icon.
        QProcess again;
        QVERIFY(request(again, QStringLiteral("korvel-dock:?x=400&y=700")).waitForFinished(waitMs));
        QVERIFY(waitForPopup());
        QCOMPARE(m_display.windowGeometry(*popup()), QRect(279, 414, 242, 276));
        // The centre of the first icon again: 279 + 39 = 318 and 414 + 24 + 30 = 468.
        m_display.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("318"), QStringLiteral("468"),
                       QStringLiteral("click"), QStringLiteral("1")});
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), waitMs);
        QFile marker(m_marker);
        QVERIFY(marker.open(QIODevice::ReadOnly));
        QCOMPARE(marker.readAll().trimmed(), QByteArray("Calendar"));
        QTRY_VERIFY_WITH_TIMEOUT(!popupShown(), waitMs);
    }

    void anOutsideClickHides() {
        QProcess again;
        QVERIFY(request(again, QStringLiteral("korvel-dock:?x=900&y=800")).waitForFinished(waitMs));
        QVERIFY(waitForPopup());
        // For the anchor (900, 800) the popup spans about x 779 to 1021 and y 514 to 790, so this
        // point is well outside it.
        clickAt({1500, 200});
        QTRY_VERIFY_WITH_TIMEOUT(!popupShown(), waitMs);
    }

    void theHeaderButtonOpensTheQuickMenuOverThePopup() {
        QProcess again;
        QVERIFY(request(again, QStringLiteral("korvel-dock:?x=400&y=700")).waitForFinished(waitMs));
        QVERIFY(waitForPopup());
        const QRect frame = m_display.windowGeometry(*popup());
        // Counted with the popup up and before the click, so that the menu is the only difference.
        const int windows = visibleWindows();
        clickAt(quickMenuButton(frame));
        // The menu is a window of its own; the popup stays up under it.
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), windows + 1, waitMs);
        QVERIFY(popupShown());
        QGuiApplication::primaryScreen()
            ->grabWindow(0, frame.left() - 20, frame.top() - 20, frame.width() + 260, frame.height() + 140)
            .save(Screenshots::path(QStringLiteral("dock-popup-quick-menu.png")));
        m_display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        // The second Escape must wait until the menu is gone, or the menu could take both. The
        // popup still being shown in between proves that the first one closed the menu alone.
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), windows, waitMs);
        QVERIFY(popupShown());
        m_display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY_WITH_TIMEOUT(!popupShown(), waitMs);
    }

    // The quick menu took the keyboard while it was open; once it is closed, a click outside the
    // popup still dismisses it.
    void anOutsideClickHidesAfterTheQuickMenuClosed_data() {
        QTest::addColumn<bool>("byClick");
        QTest::newRow("menu closed by Escape") << false;
        QTest::newRow("menu closed by a click outside") << true;
    }
    void anOutsideClickHidesAfterTheQuickMenuClosed() {
        QProcess again;
        QVERIFY(request(again, QStringLiteral("korvel-dock:?x=400&y=700")).waitForFinished(waitMs));
        QVERIFY(waitForPopup());
        const QRect frame = m_display.windowGeometry(*popup());
        const int windows = visibleWindows();
        clickAt(quickMenuButton(frame));
        QTRY_COMPARE_WITH_TIMEOUT(visibleWindows(), windows + 1, waitMs);
        QFETCH(bool, byClick);
        if (byClick)
            clickAt({1500, 200});
        else
            m_display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        // Not an equality: the click outside may close the popup together with the menu, which
        // leaves one window fewer than before. The next click then has nothing left to dismiss and
        // the final check still holds.
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindows() <= windows, waitMs);
        clickAt({1500, 200});
        QTRY_VERIFY_WITH_TIMEOUT(!popupShown(), waitMs);
    }

    void withoutATrayTheLogSaysSoAndThePopupStillOpened() {
        // Runs last, so the count covers the whole session: the message came exactly once, and the
        // same process has lived through all the popups above.
        QVERIFY(logged(QStringLiteral("status: no system tray, status item not shown")) == 1);
        QVERIFY(m_first->state() == QProcess::Running);
    }
};

KORVEL_XVFB_TEST_MAIN(tst_DockPopupEndToEnd, QApplication, true)
#include "tst_DockPopupEndToEnd.moc"
