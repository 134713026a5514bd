/*
 * Checks which presentation options follow from the window's state and when the chrome controller
 * hands them to its host. At each refresh the controller asks its callbacks for visibility, mode
 * and menu bar setting, and an open secondary surface overrides them with no options. The tests
 * change what the callbacks return, refresh, and then read the host's value or count log lines.
 * The log is shared by all tests of the process, so counts are taken from a position noted
 * beforehand.
 */
#include "Support/LogText.h"

#include "Host/PresentationOptionsHost.h"
#include "Host/X11WindowHost.h"
#include "Window/SystemChromeController.h"
#include "Window/SystemChromePolicy.h"

#include <QGuiApplication>
#include <QTest>

// The chrome over the real presentation-options host (on the offscreen platform it reaches no window
// manager, so what it holds and the log lines are what is seen).
class tst_SystemChromeController : public QObject {
    Q_OBJECT

    X11WindowHost m_windows;

    static QStringList optionLines() { return logLines(QStringLiteral("presentationOptions: rawValue=")); }

private Q_SLOTS:
    void policy_data() {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<bool>("hideMenuBar");
        QTest::addColumn<int>("raw");
        // The dock contributes 2 and the menu bar 8, so both give 10. The menu bar counts only
        // together with full screen, and an inactive state gives 0 whatever the rest says.
        QTest::newRow("full screen, menu bar too") << true << true << true << 10;
        QTest::newRow("full screen") << true << true << false << 2;
        QTest::newRow("window mode ignores the menu bar") << true << false << true << 0;
        QTest::newRow("not active") << false << true << true << 0;
        QTest::newRow("nothing") << false << false << false << 0;
    }
    void policy() {
        QFETCH(bool, active);
        QFETCH(bool, fullscreen);
        QFETCH(bool, hideMenuBar);
        QFETCH(int, raw);
        QCOMPARE(SystemChromePolicy::options(active, fullscreen, hideMenuBar).toInt(), raw);
    }

    void settingsAndDockPopupBringTheChromeBack() {
        PresentationOptionsHost host(m_windows);
        SystemChromeController chrome(host, [] { return true; });
        // None of the three state callbacks is set yet; a refresh must cope with that and give no
        // options.
        chrome.refresh();
        QCOMPARE(host.presentationOptions().toInt(), 0);

        chrome.isMainWindowVisible = [] { return true; };
        chrome.isFullscreen = [] { return true; };
        chrome.hideMenuBar = [] { return true; };
        // Noted after the first refresh, so that a line from it is not counted below.
        const qsizetype before = optionLines().size();
        chrome.refresh();
        QCOMPARE(host.presentationOptions().toInt(), 10);
        // No refresh is called here: setting a surface applies the options itself.
        chrome.setSecondarySurface(SystemChromeSurface::settings, true);
        QCOMPARE(host.presentationOptions().toInt(), 0);
        // The popup opens before settings closes, so one surface stays open throughout. The
        // options may come back only when the last one is gone.
        chrome.setSecondarySurface(SystemChromeSurface::dockPopup, true);
        chrome.setSecondarySurface(SystemChromeSurface::settings, false);
        QCOMPARE(host.presentationOptions().toInt(), 0);
        chrome.setSecondarySurface(SystemChromeSurface::dockPopup, false);
        QCOMPARE(host.presentationOptions().toInt(), 10);
        // Three lines for five calls: 10, then 0 for settings, then 10 at the end. The two steps
        // between left the options at 0 and were not applied again.
        QCOMPARE(optionLines().mid(before).size(), 3);
    }

    void equalOptionsAreSkippedUnlessTheAppBecameActive() {
        PresentationOptionsHost host(m_windows);
        bool active = true;
        // The controller asks for the active state through this lambda, so the test switches it by
        // assigning the local variable.
        SystemChromeController chrome(host, [&active] { return active; });
        chrome.isMainWindowVisible = [] { return true; };
        chrome.isFullscreen = [] { return true; };
        chrome.hideMenuBar = [] { return true; };
        const qsizetype before = optionLines().size();
        chrome.refresh();
        // Same options and same active state as just before, so this call must not write a line.
        chrome.refresh();
        QStringList lines = optionLines().mid(before);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QLatin1String("presentationOptions: rawValue=10 active=true")));

        // Applied while inactive: the same options are applied once more when the app is active.
        chrome.isFullscreen = [] { return false; };
        active = false;
        chrome.refresh();
        chrome.refresh();
        active = true;
        chrome.refresh();
        chrome.refresh();
        lines = optionLines().mid(before);
        // One line from the first part and two from the four refreshes here: 0 while inactive, and
        // 0 once more on becoming active. The repeats add nothing.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(1).endsWith(QLatin1String("rawValue=0 active=false")));
        QVERIFY(lines.at(2).endsWith(QLatin1String("rawValue=0 active=true")));
    }

    void menuBarHidingIsOnlyLogged() {
        PresentationOptionsHost host(m_windows);
        const qsizetype before = logLines(QStringLiteral("no application menu bar")).size();
        host.setPresentationOptions(PresentationOption::hideDock | PresentationOption::hideMenuBar);
        // Setting the same options again must not repeat the remark about the menu bar, hence one
        // new line for two calls.
        host.setPresentationOptions(PresentationOption::hideDock | PresentationOption::hideMenuBar);
        QCOMPARE(logLines(QStringLiteral("no application menu bar")).size(), before + 1);
    }
};

QTEST_MAIN(tst_SystemChromeController)
#include "tst_SystemChromeController.moc"
