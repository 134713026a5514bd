/*
 * Checks the order in which LauncherSurfaceController drives its two surfaces and its mode
 * callbacks. No window is involved: every callback appends a line to m_calls, so one list shows
 * the order across both surfaces.
 */
#include "Window/LauncherSurfaceController.h"

#include <QTest>

class tst_LauncherSurfaceController : public QObject {
    Q_OBJECT

    QStringList m_calls;

    // The name is captured by value because the callbacks run long after the argument is gone.
    LauncherSurfaceController::Surface surface(const QString& name) {
        return {[this, name] { m_calls << name + QStringLiteral(".show"); },
                [this, name] { m_calls << name + QStringLiteral(".hide"); },
                [this, name] { m_calls << name + QStringLiteral(".hideImmediately"); }};
    }
    LauncherSurfaceController makeController() {
        return LauncherSurfaceController(
            surface(QStringLiteral("window")), surface(QStringLiteral("popup")),
            [this](LauncherDisplayMode mode) { m_calls << QStringLiteral("reshape ") + mode.rawValue(); },
            [this](LauncherDisplayMode mode) { m_calls << QStringLiteral("policy ") + mode.rawValue(); });
    }

private Q_SLOTS:
    // One test object serves all the tests, so calls left by the previous one have to go.
    void init() { m_calls.clear(); }

    void startsWithNothingPresented() {
        const auto controller = makeController();
        QCOMPARE(controller.presented(), LauncherSurfaceController::Presented::none);
    }

    void presentingThePopupPutsTheWindowAwayAtOnce() {
        auto controller = makeController();
        controller.presentPanel();
        // The window is put away even though nothing was presented before.
        QCOMPARE(m_calls, (QStringList{"policy pop", "window.hideImmediately", "popup.show"}));
        QCOMPARE(controller.presented(), LauncherSurfaceController::Presented::panel);
    }

    void presentingTheWindowHidesAPresentedPopupFirst() {
        auto controller = makeController();
        controller.presentPanel();
        m_calls.clear();
        controller.presentMainWindow(LauncherDisplayMode::window);
        QCOMPARE(m_calls,
                 (QStringList{"policy window", "popup.hideImmediately", "window.show", "reshape window"}));
        QCOMPARE(controller.presented(), LauncherSurfaceController::Presented::mainWindow);
    }

    void preparingForTheWindowTouchesNoPopupThatWasNotPresented() {
        auto controller = makeController();
        controller.prepareForMainWindow();
        // The first call already marks the main window as presented without showing it, and a
        // repeat adds no call either.
        controller.prepareForMainWindow();
        QVERIFY(m_calls.isEmpty());
        QCOMPARE(controller.presented(), LauncherSurfaceController::Presented::mainWindow);
    }
};

// The surfaces are plain callbacks, so no GUI application is needed.
QTEST_GUILESS_MAIN(tst_LauncherSurfaceController)
#include "tst_LauncherSurfaceController.moc"
