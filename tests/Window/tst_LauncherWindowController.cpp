/*
 * Runs a LauncherWindowController through shows, hides, focus and screen changes, mode switches
 * and pinches, and checks the real panel, the order of events, the saved frame and the log.
 * WindowRig holds the controller with its collaborators, and GestureRig adds recognisers whose
 * callbacks a test calls itself. Fades move on as a test fires frames, while queued work waits for
 * the event loop, so a test can look at the state between the two. The controller has to be
 * started before it is asked to show or hide.
 */
#include "Support/FakeScreenHost.h"
#include "Support/HubFixture.h"
#include "Support/LogText.h"
#include "Support/ManualFrameLink.h"

#include "App/AppRootView.h"
#include "Features/Settings/Data/NoBackgroundImageLibrary.h"
#include "Host/NotificationCenter.h"
#include "Host/Paths.h"
#include "Host/PresentationOptionsHost.h"
#include "Host/X11WindowHost.h"
#include "Platform/Media/SystemWallpaperProvider.h"
#include "Window/LauncherPanel.h"
#include "Window/LauncherWindowController.h"
#include "Window/SystemChromeController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The window services offscreen, remembering what the controller asked of them.
class RecordingWindowHost final : public X11WindowHost {
public:
    int activations = 0;
    int desktopMoves = 0;
    // Counted and then passed on, so the panel still gets the base class's activation.
    void activate(QWindow* window) override {
        ++activations;
        X11WindowHost::activate(window);
    }
    // Only counted: the base class is not called, so no window is moved.
    void moveToCurrentDesktop(QWindow*) override { ++desktopMoves; }
};

enum class Step { show, hide, hideAtOnce };

// A recogniser whose reports the test makes; it writes its starts and stops into `log`.
class FakeGestureProvider final : public ActivationGestureProviding {
public:
    FakeGestureProvider(ActivationGestureKind kind, QStringList& log)
        : kind(kind)
        , m_log(log) {}
    bool isRunning() const override { return running; }
    void start(bool prompt, ActivationGestureCallbacks given) override {
        running = true;
        // The flag is formatted as a number, so a start with a prompt reads "prompt=1".
        m_log << QStringLiteral("start %1 prompt=%2").arg(kind.rawValue()).arg(prompt);
        callbacks = std::move(given);
    }
    void stop() override {
        running = false;
        m_log << QStringLiteral("stop ") + kind.rawValue();
        // A stopped recogniser keeps none of the controller's callbacks to report through.
        callbacks = {};
    }

    ActivationGestureKind kind;
    bool running = false;
    ActivationGestureCallbacks callbacks;

private:
    QStringList& m_log;
};

struct FakeGestureBackends {
    QStringList log;
    // Not owned: the provider belongs to whoever called the factory, so this is good only as long
    // as that owner keeps it. Null until the factory has run.
    FakeGestureProvider* latest = nullptr;
    std::function<std::unique_ptr<ActivationGestureProviding>(ActivationGestureKind)> factory() {
        return [this](ActivationGestureKind kind) {
            // Every provider writes into the same log, which is what lets a test see that the old
            // recogniser stops before the new one starts.
            auto provider = std::make_unique<FakeGestureProvider>(kind, log);
            latest = provider.get();
            return provider;
        };
    }
    // The running one's reports.
    ActivationGestureCallbacks& gesture() { return latest->callbacks; }
};

// One launcher window over the real hub, store and user defaults, with a played screen layout,
// frames and clock fired by hand, and the chrome wired as the application wires it.
struct WindowRig {
    // The order of the members matters. The folder precedes the fixture that stores its data in
    // it, and everything handed to the controller is declared above it, so the controller is built
    // after its collaborators and destroyed before them.
    QTemporaryDir folder;
    ManualFrameLink link;
    HubFixture fixture;
    FakeScreenHost screens;
    RecordingWindowHost windows;
    PresentationOptionsHost presentation{windows};
    SystemChromeController chrome{presentation, [] { return true; }};
    NoBackgroundImageLibrary backgrounds;
    UnavailableSystemWallpaperProvider wallpaper;
    LauncherWindowController controller;
    int shown = 0;
    int hidden = 0;
    int willShow = 0;
    // Completions and notifications share this list, so their order relative to each other can be
    // checked; the counters above only tell how often something happened.
    QStringList events;
    NotificationCenter::Token shownToken;
    NotificationCenter::Token hiddenToken;

    // The default is one 1920x1080 screen with the pointer at its centre. A default window of
    // 844x638 centred there starts at ((1920 - 844) / 2, (1080 - 638) / 2) = (538, 221), the
    // position most geometry checks below expect.
    explicit WindowRig(QList<HostScreen> layout = {FakeScreenHost::screen(QStringLiteral("main"),
                                                                          QRect(0, 0, 1920, 1080))})
        : fixture(folder.filePath(QStringLiteral("Data.store")))
        , screens(std::move(layout), QPoint(960, 540))
        , controller({fixture.appStore, nullptr, backgrounds, wallpaper, chrome, screens, windows,
                      presentation, nullptr, fixture.defaults}) {
        // The chrome is built before the controller it asks about, so these are set here and not
        // in its constructor. They read the preferences at each call, so a mode changed during a
        // test is seen.
        chrome.isMainWindowVisible = [this] { return controller.isWindowVisible(); };
        chrome.isFullscreen = [this] { return fixture.preferences.isFullscreenMode(); };
        chrome.hideMenuBar = [this] { return fixture.preferences.hideMenuBarInFullscreen(); };
        controller.willShowWindow = [this] { ++willShow; };
        shownToken = NotificationCenter::defaultCenter().addObserver(QStringLiteral("LauncherWindowShown"),
                                                                     nullptr, [this](const Notification&) {
                                                                         ++shown;
                                                                         events << QStringLiteral("shown");
                                                                     });
        hiddenToken = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("LauncherWindowHidden"), nullptr, [this](const Notification&) {
                ++hidden;
                // The search text is read while the notification is being delivered, which shows
                // whether observers run before or after the state is reset.
                events << QStringLiteral("hidden search=") + fixture.appStore.state().searchText();
            });
    }
    ~WindowRig() {
        // The notification centre outlives the rig and the observers capture it, so an observer
        // left behind would write into a destroyed rig when a later test shows its window.
        NotificationCenter::defaultCenter().removeObserver(shownToken);
        NotificationCenter::defaultCenter().removeObserver(hiddenToken);
    }

    // Dereferences without a check: the controller has no window when it was started without a
    // screen.
    LauncherPanel& panel() { return *controller.window(); }
    // Runs the fades to their end and the work queued for the next turns.
    void settle() {
        // The show test finds its fade finished within 21 frames, so thirty run it out with some
        // to spare.
        link.frames(30);
        QCoreApplication::processEvents();
        // Work run by the first pass may queue more, which this pass picks up.
        QCoreApplication::processEvents();
    }
    void showAndSettle() {
        controller.requestShowWindow();
        settle();
    }
    std::function<void()> completion(const QString& name) {
        // The name is copied into the callback, which may run many frames after this call returns.
        return [this, name] { events << name; };
    }
};

// The window with gestures switched on over fake recognisers, started.
struct GestureRig : WindowRig {
    FakeGestureBackends backends;

    GestureRig() {
        // Both settings are in place before start(), which is when the recogniser is made.
        controller.makeGestureProvider = backends.factory();
        fixture.preferences.setIsGlobalPinchEnabled(true);
    }
    ActivationGestureCallbacks& start() {
        controller.start();
        // Valid only after the controller has started, as there is no recogniser to read from
        // before. The reference points into that one recogniser, so a test that switches the
        // gesture kind must not go on using it.
        return backends.gesture();
    }
};

} // namespace

class tst_LauncherWindowController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        // Data, settings and the hub file outlive a rig on disk. A window frame or display mode
        // left by one test would change where and how the next one opens its window.
        QDir(Paths::applicationSupport()).removeRecursively();
        UserDefaults::standard().removePersistentDomain();
        QFile::remove(Paths::configHome() + QStringLiteral("/Korvel/hub.json"));
    }

    void showFadesInAndAnnouncesOnTheNextTurn() {
        WindowRig rig;
        rig.controller.start();
        // start() builds the panel but leaves it hidden.
        QVERIFY(!rig.panel().isVisible());
        rig.controller.requestShowWindow(rig.completion(QStringLiteral("show done")));
        QVERIFY(rig.panel().isVisible());
        QVERIFY(rig.controller.isWindowTransitioning());
        // The panel is mapped and activated at once with its content fully transparent; it is the
        // content that fades in.
        QCOMPARE(rig.controller.gesturePreview().contentOpacity(), 0.0);
        QCOMPARE(rig.windows.activations, 1);
        rig.link.frames(10);
        const double midway = rig.controller.gesturePreview().contentOpacity();
        // A wide band is enough to show that the fade is under way, without tying the test to its
        // exact curve.
        QVERIFY2(midway > 0.2 && midway < 0.8, qPrintable(QString::number(midway)));
        QVERIFY(rig.events.isEmpty());

        // 0.32 s after the request the fade ends: finalized, completed, announced a turn later.
        rig.link.frames(10);
        // A short extra frame carries the clock just past the end of the fade.
        rig.link.frame(0.01);
        QCOMPARE(rig.events, QStringList{QStringLiteral("show done")});
        QCOMPARE(rig.controller.gesturePreview().contentOpacity(), 1.0);
        QVERIFY(!rig.controller.isWindowTransitioning());
        // The completion has run inside the frame, but the announcement is still queued until
        // events are processed.
        QCOMPARE(rig.shown, 0);
        QCoreApplication::processEvents();
        QCOMPARE(rig.shown, 1);
        QCOMPARE(rig.panel().geometry(), QRect(538, 221, 844, 638));
        QVERIFY(logText().contains(QLatin1String("window.show: complete mode=window")));

        // Shown and idle: only willShowWindow and the completion.
        const qsizetype requests = logLines(QStringLiteral("window.show: request")).size();
        rig.controller.requestShowWindow(rig.completion(QStringLiteral("again")));
        QCOMPARE(rig.events.last(), QStringLiteral("again"));
        QCOMPARE(rig.willShow, 2);
        QCOMPARE(logLines(QStringLiteral("window.show: request")).size(), requests);
        QVERIFY(!rig.controller.isWindowTransitioning());
    }

    // The second request of a pair arrives halfway through the first one's fade.
    void supersededTransitionsNeverComplete_data() {
        QTest::addColumn<bool>("startShown");
        QTest::addColumn<Step>("first");
        QTest::addColumn<Step>("second");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<bool>("visible");
        const QString hidden = QStringLiteral("hidden search=");
        // No row expects "first": a superseded request loses its completion, whichever way the
        // second one goes.
        QTest::newRow("show during hide")
            << true << Step::hide << Step::show
            << QStringList{QStringLiteral("second"), QStringLiteral("shown")} << true;
        QTest::newRow("hide during show")
            << false << Step::show << Step::hide << QStringList{hidden, QStringLiteral("second")} << false;
        QTest::newRow("show during show")
            << false << Step::show << Step::show
            << QStringList{QStringLiteral("second"), QStringLiteral("shown")} << true;
        QTest::newRow("hide during hide")
            << true << Step::hide << Step::hide << QStringList{hidden, QStringLiteral("second")} << false;
        // Hiding at once takes no completion, so this row and the next expect the notification
        // alone.
        QTest::newRow("hidden at once during show")
            << false << Step::show << Step::hideAtOnce << QStringList{hidden} << false;
        QTest::newRow("hidden at once during hide")
            << true << Step::hide << Step::hideAtOnce << QStringList{hidden} << false;
    }
    void supersededTransitionsNeverComplete() {
        QFETCH(bool, startShown);
        QFETCH(Step, first);
        QFETCH(Step, second);
        QFETCH(QStringList, events);
        QFETCH(bool, visible);
        WindowRig rig;
        rig.controller.start();
        if (startShown)
            rig.showAndSettle();
        // Drops the "shown" left by the preparing show, so that the list holds only what the two
        // requests cause.
        rig.events.clear();
        const auto run = [&rig](Step step, const QString& name) {
            switch (step) {
            case Step::show:
                rig.controller.requestShowWindow(rig.completion(name));
                break;
            case Step::hide:
                rig.controller.requestHideWindow(rig.completion(name));
                break;
            case Step::hideAtOnce:
                rig.controller.hideImmediatelyForPanel();
                break;
            }
        };
        run(first, QStringLiteral("first"));
        rig.link.frames(8);
        run(second, QStringLiteral("second"));
        // Hiding at once must announce itself within the call, so the events are compared before
        // another frame or turn of the event loop.
        if (second == Step::hideAtOnce)
            QCOMPARE(rig.events, events);
        rig.settle();
        // A second round gives a late completion of the first request the chance to turn up and
        // fail the test.
        rig.settle();
        // Joined into one string, a failure prints both sequences instead of only the first entry
        // that differs.
        QCOMPARE(rig.events.join(QLatin1Char('|')), events.join(QLatin1Char('|')));
        QCOMPARE(rig.panel().isVisible(), visible);
        QVERIFY(!rig.controller.isWindowTransitioning());
        // Holds after a hide too: the opacity is put back to 1 and does not stay at the faded
        // value.
        QCOMPARE(rig.controller.gesturePreview().contentOpacity(), 1.0);
    }

    void hiddenObserversRunBeforeTheDisplayReset() {
        WindowRig rig;
        rig.controller.start();
        rig.showAndSettle();
        rig.fixture.appStore.state().setSearchText(QStringLiteral("term"));
        rig.controller.requestHideWindow(rig.completion(QStringLiteral("hide done")));
        // Only frames are fired here, no events are processed. The notification and the completion
        // therefore have to come from the frame that ends the fade, while the reset of the search
        // text waits for the next turn.
        rig.link.frames(30);
        // The first entry is the "shown" of the preparing show.
        QCOMPARE(rig.events.mid(1),
                 (QStringList{QStringLiteral("hidden search=term"), QStringLiteral("hide done")}));
        QCOMPARE(rig.fixture.appStore.state().searchText(), QStringLiteral("term"));
        QCoreApplication::processEvents();
        QCOMPARE(rig.fixture.appStore.state().searchText(), QString());
        QVERIFY(logText().contains(QLatin1String("window.hide: complete")));

        // Hidden and idle: only the completion, and the frame is not remembered again.
        UserDefaults::standard().remove(QStringLiteral("savedWindowFrame"));
        rig.controller.requestHideWindow(rig.completion(QStringLiteral("idle")));
        QCOMPARE(rig.events.last(), QStringLiteral("idle"));
        // No second notification: a window that is already hidden is not announced again.
        QCOMPARE(rig.hidden, 1);
    }

    void autoHideDuringAShowHidesAfterIt() {
        WindowRig rig;
        rig.controller.start();
        rig.controller.requestShowWindow(rig.completion(QStringLiteral("show done")));
        rig.link.frames(5);
        // Focus comes from the window system in its own time, so this waits in the event loop. The
        // fade does not run on meanwhile, as its frames are fired by hand.
        QTRY_VERIFY(rig.panel().isActiveWindow());
        rig.controller.handleWindowDidResignKey();
        // The lost focus is not acted on yet; the show first runs to its end.
        QVERIFY(rig.panel().isVisible());
        rig.settle();
        // The first round ends the show, and this one gives the hide that follows it frames of its
        // own.
        rig.settle();
        QCOMPARE(rig.events, (QStringList{QStringLiteral("show done"), QStringLiteral("hidden search=")}));
        QVERIFY(!rig.panel().isVisible());
        // The show completed, but the hide came before its queued announcement, so observers hear
        // of the hide only.
        QCOMPARE(rig.shown, 0);
    }

    // A focus that leaves during the show and comes back before it ends is no reason to hide.
    void aFocusRegainedDuringTheShowKeepsTheWindow() {
        WindowRig rig;
        rig.controller.start();
        rig.controller.requestShowWindow();
        rig.link.frames(5);
        QTRY_VERIFY(rig.panel().isActiveWindow());
        rig.controller.handleWindowDidResignKey();
        // Has to take back the hide that the lost focus on the line above left waiting for the end
        // of the show.
        rig.controller.handleWindowDidBecomeKey();
        rig.settle();
        rig.settle();
        QVERIFY(rig.panel().isVisible());
        QCOMPARE(rig.shown, 1);
        QCOMPARE(rig.hidden, 0);
    }

    void autoHideFollowsTheSettingsWindow() {
        WindowRig rig;
        rig.controller.start();
        rig.showAndSettle();
        rig.fixture.appStore.state().setSettingsPresented(true);
        // While the settings are presented, a lost focus does not hide the launcher, but a change
        // of the active space does.
        rig.controller.handleWindowDidResignKey();
        QVERIFY(!rig.controller.isWindowTransitioning());
        rig.controller.handleActiveSpaceDidChange();
        QVERIFY(rig.controller.isWindowTransitioning());
        rig.settle();
        QVERIFY(!rig.panel().isVisible());
        QCOMPARE(logLines(QStringLiteral("window.space: active space changed -> hide")).size(), 1);

        rig.showAndSettle();
        rig.controller.handleWindowDidResignKey();
        QVERIFY(!rig.controller.isWindowTransitioning());
        // The lost focus is again ignored; it is the report of an activated application that hides
        // the window.
        rig.controller.handleApplicationActivated();
        rig.settle();
        QVERIFY(!rig.panel().isVisible());
    }

    // Settings opened while the show fades in stay open, and the launcher's end of the show leaves
    // them in front; one already open when the show begins is closed by it.
    void settingsOpenedDuringTheShowStayOpen() {
        WindowRig rig;
        int closed = 0;
        rig.controller.closeSecondaryWindows = [&] { ++closed; };
        rig.controller.start();
        rig.controller.requestShowWindow();
        rig.link.frames(5);
        // The show closes secondary windows once, when it begins. The count must still be 1 after
        // the fade, or the settings opened meanwhile would have been closed.
        QCOMPARE(closed, 1);
        QVERIFY(rig.controller.isWindowTransitioning());
        rig.fixture.appStore.state().setSettingsPresented(true);
        // Taken after the settings open: one more activation at the end of the fade would bring
        // the launcher in front of them.
        const int activations = rig.windows.activations;
        rig.settle();
        QVERIFY(!rig.controller.isWindowTransitioning());
        QVERIFY(rig.panel().isVisible());
        QCOMPARE(closed, 1);
        QCOMPARE(rig.windows.activations, activations);
        QCOMPARE(rig.shown, 1);

        // With the settings still open, losing focus leaves the launcher up even once the show is
        // over.
        rig.controller.handleWindowDidResignKey();
        rig.settle();
        QVERIFY(rig.panel().isVisible());
    }

    void settingsLowerTheWindowOncePerChange() {
        WindowRig rig;
        rig.controller.start();
        const qsizetype before = logLines(QStringLiteral("window.level:")).size();
        // The repeated true must be dropped: three changes give two log lines, level 0 for the
        // first true and level 3 for the false.
        for (bool presented : {true, true, false}) {
            rig.fixture.appStore.state().setSettingsPresented(presented);
            QCoreApplication::processEvents();
        }
        // Skips the level lines that were logged before the loop, starting the controller
        // included.
        const QStringList lines = logLines(QStringLiteral("window.level:")).mid(before);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).endsWith(QLatin1String("window.level: isSettingsPresented=true -> 0")));
        QVERIFY(lines.at(1).endsWith(QLatin1String("window.level: isSettingsPresented=false -> 3")));
        QCOMPARE(rig.panel().level(), 3);
        QVERIFY(rig.panel().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    void fullScreenHidesTheChromeWithoutRepeating() {
        WindowRig rig;
        // Set before start(), so the first window is already built for full screen.
        rig.fixture.preferences.setDisplayModeValue(LauncherDisplayMode::fullscreen);
        rig.fixture.preferences.setHideMenuBarInFullscreen(true);
        rig.controller.start();
        const qsizetype before = logLines(QStringLiteral("presentationOptions: rawValue=")).size();
        rig.showAndSettle();
        QStringList lines = logLines(QStringLiteral("presentationOptions: rawValue=")).mid(before);
        // One line for the whole show: options that have not changed are not applied again.
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QLatin1String("presentationOptions: rawValue=10 active=true")));
        QCOMPARE(rig.panel().geometry(), QRect(0, 0, 1920, 1080));
        // A full-screen panel has square corners, no mask and no resizing by the user.
        QCOMPARE(rig.panel().cornerRadius(), 0);
        QVERIFY(rig.panel().mask().isEmpty());
        QVERIFY(!rig.panel().isResizable());
        QVERIFY(logText().contains(QLatin1String("window.show: complete mode=fullscreen")));
        rig.settle();
        rig.settle();
        QCOMPARE(logLines(QStringLiteral("presentationOptions: rawValue=")).mid(before).size(), 1);
        rig.controller.requestHideWindow();
        rig.settle();
        lines = logLines(QStringLiteral("presentationOptions: rawValue=")).mid(before);
        // The two extra rounds added nothing, so the second line is the hide, which puts the
        // options back to 0.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.last().endsWith(QLatin1String("rawValue=0 active=true")));
    }

    void modeSwitchesKeepOrForgetTheSavedSize() {
        WindowRig rig;
        UserDefaults& defaults = rig.fixture.defaults;
        // Only the size of a saved frame is used. The window does not open at the stored (0, 0)
        // but centred, at ((1920 - 1000) / 2, (1080 - 756) / 2) = (460, 162).
        defaults.setDictionary(QStringLiteral("savedWindowFrame"),
                               QJsonObject{{"x", 0}, {"y", 0}, {"width", 1000}, {"height", 756}});
        rig.controller.start();
        rig.showAndSettle();
        QCOMPARE(rig.panel().geometry(), QRect(460, 162, 1000, 756));

        // The chrome reads the mode from the preferences while the controller takes it as an
        // argument, so the two are changed together.
        rig.fixture.preferences.setDisplayModeValue(LauncherDisplayMode::fullscreen);
        rig.controller.reshapeWindowForMode(LauncherDisplayMode::fullscreen);
        QCOMPARE(rig.panel().geometry(), QRect(0, 0, 1920, 1080));
        // Going full screen forgets the saved frame, which is why the way back below gives the
        // default 844x638 and not the earlier 1000x756.
        QVERIFY(!defaults.contains(QStringLiteral("savedWindowFrame")));
        QCOMPARE(rig.fixture.appStore.state().referenceContentSize(), QSizeF(1920, 1080));

        rig.fixture.preferences.setDisplayModeValue(LauncherDisplayMode::window);
        rig.controller.reshapeWindowForMode(LauncherDisplayMode::window);
        QCOMPARE(rig.panel().geometry(), QRect(538, 221, 844, 638));
        QCOMPARE(rig.panel().cornerRadius(), 30);
        QVERIFY(rig.panel().isResizable());
        QVERIFY(!rig.panel().mask().contains(QPoint(1, 1)));
        // The reshape to a window stores the new frame at once, without a hide or a resize.
        const QJsonObject saved{{"x", 538}, {"y", 221}, {"width", 844}, {"height", 638}};
        QCOMPARE(defaults.dictionaryValue(QStringLiteral("savedWindowFrame")), std::optional(saved));
    }

    void resizingKeepsTheWindowCentred() {
        WindowRig rig;
        rig.controller.start();
        rig.showAndSettle();
        QCOMPARE(rig.panel().geometry().x(), 538);
        // The user drags the right edge 40 points out: the left edge follows by half.
        rig.panel().resize(884, 668);
        QCOMPARE(rig.panel().geometry().x(), 518);
        QCOMPARE(rig.panel().size(), QSize(884, 668));
        // The new size is stored with the origin from before the recentring, x 538 and not 518.
        // That does no harm to the next show, which centres the window anyway.
        const QJsonObject saved{{"x", 538}, {"y", 221}, {"width", 884}, {"height", 668}};
        QCOMPARE(rig.fixture.defaults.dictionaryValue(QStringLiteral("savedWindowFrame")),
                 std::optional(saved));
        // Two more points: the window would move by one, which is not applied.
        rig.panel().resize(886, 670);
        // Centring 886 points would give (1920 - 886) / 2 = 517, one less than the present 518.
        QCOMPARE(rig.panel().geometry().x(), 518);
    }

    void aRemovedScreenSendsTheWindowToTheOneLeft() {
        WindowRig rig({FakeScreenHost::screen(QStringLiteral("main"), QRect(0, 0, 1920, 1080)),
                       FakeScreenHost::screen(QStringLiteral("side"), QRect(1920, 0, 1440, 900))});
        // The window opens on the screen under the pointer, here the side one: x = 1920 + (1440 -
        // 844) / 2 = 2218 and y = (900 - 638) / 2 = 131.
        rig.screens.setPointer(QPoint(2500, 400));
        rig.controller.start();
        rig.showAndSettle();
        QCOMPARE(rig.panel().geometry(), QRect(2218, 131, 844, 638));
        rig.screens.setScreens({FakeScreenHost::screen(QStringLiteral("main"), QRect(0, 0, 1920, 1080))});
        // Polls, so the move may also happen in a later turn of the event loop.
        QTRY_COMPARE(rig.panel().geometry(), QRect(538, 221, 844, 638));
        const QJsonObject saved{{"x", 538}, {"y", 221}, {"width", 844}, {"height", 638}};
        QCOMPARE(rig.fixture.defaults.dictionaryValue(QStringLiteral("savedWindowFrame")),
                 std::optional(saved));
    }

    void withoutAScreenNothingIsBuiltAndRequestsComplete() {
        // An explicit empty list, since leaving out the argument would give the default screen.
        WindowRig rig(QList<HostScreen>{});
        rig.controller.start();
        QVERIFY(!rig.controller.window());
        const qsizetype before = logLines(QStringLiteral("window.")).size();
        rig.controller.requestShowWindow(rig.completion(QStringLiteral("shown")));
        rig.controller.requestHideWindow(rig.completion(QStringLiteral("hidden")));
        rig.controller.hideImmediatelyForPanel();
        rig.controller.reshapeWindowForMode(LauncherDisplayMode::fullscreen);
        // Both completions run although there is no window, so a caller waiting for one is not
        // left hanging. No frame is fired and no event processed before this check.
        QCOMPARE(rig.events, (QStringList{QStringLiteral("shown"), QStringLiteral("hidden")}));
        // The callback before a show is made even when nothing can be shown.
        QCOMPARE(rig.willShow, 1);
        QCOMPARE(logLines(QStringLiteral("window.")).size(), before);
    }

    void theGestureSettingRunsExactlyOneRecogniser() {
        GestureRig rig;
        FakeGestureBackends& backends = rig.backends;
        rig.fixture.preferences.setGestureKind(QStringLiteral("pinch"));
        rig.start();
        QCOMPARE(backends.log, QStringList{QStringLiteral("start pinch prompt=1")});
        // The controller hands out the very object the factory built last.
        QCOMPARE(rig.controller.gestureProvider(), backends.latest);

        const QString tapLine =
            QStringLiteral("gesture.applyGestureSetting: enabled=true kind=fourFingerTap");
        const qsizetype before = logLines(tapLine).size();
        backends.log.clear();
        rig.fixture.preferences.setGestureKind(QStringLiteral("fourFingerTap"));
        // The order counts: the old recogniser is stopped before the next one starts, so two never
        // run together. The preference change alone brings this about, within the call.
        QCOMPARE(backends.log,
                 (QStringList{QStringLiteral("stop pinch"), QStringLiteral("start fourFingerTap prompt=1")}));
        QCOMPARE(logLines(tapLine).size(), before + 1);
        // The same pair again changes nothing and logs nothing.
        backends.log.clear();
        rig.controller.applyGestureSetting(true, ActivationGestureKind::fourFingerTap);
        QVERIFY(backends.log.isEmpty());
        QCOMPARE(logLines(tapLine).size(), before + 1);
        // A stored kind of neither name is the pinch.
        rig.fixture.preferences.setGestureKind(QStringLiteral("swipe"));
        QCOMPARE(backends.log,
                 (QStringList{QStringLiteral("stop fourFingerTap"), QStringLiteral("start pinch prompt=1")}));
        backends.log.clear();
        rig.fixture.preferences.setIsGlobalPinchEnabled(false);
        QCOMPARE(backends.log, QStringList{QStringLiteral("stop pinch")});
        // Switching the setting off drops the recogniser as well as stopping it.
        QVERIFY(!rig.controller.gestureProvider());
    }

    void aPinchOverTheHiddenWindowShowsIt() {
        GestureRig rig;
        ActivationGestureCallbacks& gesture = rig.start();
        gesture.onProgress(ActivationGestureDirection::pinchIn, 0.3);
        QVERIFY(rig.panel().isVisible());
        // The preview maps the panel without activating it, so focus stays where it is until the
        // pinch is recognised.
        QCOMPARE(rig.windows.activations, 0);
        rig.link.frames(20);
        gesture.onProgress(ActivationGestureDirection::pinchIn, 0.9);
        gesture.onPinchIn();
        gesture.onGestureEnded();
        // onPinchIn() commits the show, but the rest of the fade still has to run before the
        // window counts as shown.
        QVERIFY(rig.controller.isWindowTransitioning());
        rig.settle();
        QVERIFY(!rig.controller.isWindowTransitioning());
        QCOMPARE(rig.shown, 1);
        QCOMPARE(rig.windows.activations, 2);
        QCOMPARE(rig.controller.gesturePreview().contentOpacity(), 1.0);

        // Shown and idle: a pinch-in is dropped, a pinch-out previews the hide.
        gesture.onProgress(ActivationGestureDirection::pinchIn, 0.5);
        QVERIFY(!rig.controller.gesturePreview().mode());
        gesture.onProgress(ActivationGestureDirection::pinchOut, 0.9);
        QCOMPARE(rig.controller.gesturePreview().mode(),
                 std::optional(GesturePreviewController::Mode::hiding));
        // The pinch ends without an onPinchOut(). Progress of 0.9 is enough to carry the hide
        // through, whereas the pinch-in released at 0.4 in the next test is rolled back.
        gesture.onGestureEnded();
        rig.settle();
        QVERIFY(!rig.panel().isVisible());
        QCOMPARE(rig.hidden, 1);
    }

    void aShowDuringTheFinishingFadeSupersedesIt() {
        GestureRig rig;
        ActivationGestureCallbacks& gesture = rig.start();
        gesture.onProgress(ActivationGestureDirection::pinchIn, 0.4);
        rig.link.frames(20);
        gesture.onGestureEnded();
        // The rollback fade runs; a hide request comes in and wins.
        rig.link.frames(3);
        // The request that supersedes the fade in this test is a hide.
        rig.controller.requestHideWindow(rig.completion(QStringLiteral("hide done")));
        rig.settle();
        // The completion proves that the request was carried out and not lost in the rollback,
        // which is replaced without leaving an event of its own.
        QCOMPARE(rig.events, (QStringList{QStringLiteral("hidden search="), QStringLiteral("hide done")}));
        QVERIFY(!rig.panel().isVisible());
        QVERIFY(!rig.controller.isWindowTransitioning());
    }

    void switchingGesturesOffMidPinchCancelsThePreview() {
        GestureRig rig;
        rig.start().onProgress(ActivationGestureDirection::pinchIn, 0.5);
        QVERIFY(rig.panel().isVisible());
        // The recogniser is stopped in the middle of a pinch and will not report its end, so the
        // controller has to clear the preview itself. The checks below process no events, so this
        // happens within the call: the panel is hidden, the mode cleared and the ticking stopped.
        rig.fixture.preferences.setIsGlobalPinchEnabled(false);
        QCOMPARE(rig.backends.log.last(), QStringLiteral("stop pinch"));
        QVERIFY(!rig.panel().isVisible());
        QVERIFY(!rig.controller.gesturePreview().mode());
        QVERIFY(!rig.controller.gesturePreview().isTicking());
    }

    void gesturesForTheDockPopupNeverMoveThePreview() {
        GestureRig rig;
        QStringList panel;
        bool targetsPanel = true;
        // Captured by reference so that the answer can be changed halfway through the test.
        rig.controller.gestureTargetsPanel = [&targetsPanel] { return targetsPanel; };
        rig.controller.onGesturePanelOpen = [&panel] { panel << QStringLiteral("open"); };
        rig.controller.onGesturePanelClose = [&panel] { panel << QStringLiteral("close"); };
        rig.controller.onGesturePanelToggle = [&panel] { panel << QStringLiteral("toggle"); };
        ActivationGestureCallbacks& gesture = rig.start();
        gesture.onProgress(ActivationGestureDirection::pinchIn, 0.9);
        gesture.onPinchIn();
        gesture.onPinchOut();
        gesture.onTap();
        gesture.onGestureEnded();
        rig.settle();
        // Pinch-in, pinch-out and tap each make one call. The progress report and the end of the
        // gesture make none and leave the preview alone.
        QCOMPARE(panel,
                 (QStringList{QStringLiteral("open"), QStringLiteral("close"), QStringLiteral("toggle")}));
        QVERIFY(!rig.panel().isVisible());
        QVERIFY(!rig.controller.gesturePreview().mode());
        // The destination is asked at every event: a tap aimed at the window toggles it.
        targetsPanel = false;
        gesture.onTap();
        rig.settle();
        QVERIFY(rig.panel().isVisible());
    }

    void aSavedFullScreenFrameIsIgnored() {
        WindowRig rig;
        rig.fixture.defaults.setDictionary(
            QStringLiteral("savedWindowFrame"),
            QJsonObject{{"x", 0}, {"y", 0}, {"width", 1920}, {"height", 1079}});
        // The frame is rejected when it is read, even before start(), so the show below falls back
        // to the default size.
        QVERIFY(!rig.controller.savedWindowFrame());
        rig.controller.start();
        rig.showAndSettle();
        QCOMPARE(rig.panel().geometry(), QRect(538, 221, 844, 638));
    }
};

// The panel is a widget and needs the QApplication that this macro creates.
QTEST_MAIN(tst_LauncherWindowController)
#include "tst_LauncherWindowController.moc"
