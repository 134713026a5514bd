/*
 * Checks the tray status item: the entries, shortcuts and language of its menu, which click opens
 * the panel and which the menu, and the measures and pixels of the grid icon. The controller takes
 * three callbacks, for opening the panel, settings and restart, and the tests count their calls in
 * local variables. Clicks are made by emitting the tray icon's activated signal, and the held keys
 * come from a replaced keyboardModifiers callback.
 */
#include "Platform/DesignSystem/MenuBarGridIcon.h"
#include "Platform/Localization/AppLocalization.h"
#include "Support/LogText.h"
#include "Window/StatusBarController.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

class tst_StatusBarController : public QObject {
    Q_OBJECT

    static QStringList titles(const QMenu* menu) {
        // Separators become "-", so that one comparison covers both the texts and their positions.
        QStringList result;
        for (const QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }

private Q_SLOTS:
    void menuOffersSettingsRestartAndQuitInTheCurrentLanguage() {
        int settings = 0, restarts = 0;
        StatusBarController status([] {}, [&] { ++settings; }, [&] { ++restarts; });
        // The separator takes index 1, so Restart is at 2 and Quit at 3 in the lines below.
        QCOMPARE(titles(status.menu()), (QStringList{"Settings", "-", "Restart", "Quit"}));
        // The shortcuts read as the quick menu's do.
        QCOMPARE(status.menu()->actions().at(0)->shortcut().toString(QKeySequence::NativeText),
                 QStringLiteral("Ctrl+,"));
        QCOMPARE(status.menu()->actions().at(3)->shortcut().toString(QKeySequence::NativeText),
                 QStringLiteral("Ctrl+Q"));
        status.menu()->actions().at(0)->trigger();
        status.menu()->actions().at(2)->trigger();
        QCOMPARE(settings, 1);
        QCOMPARE(restarts, 1);
        AppLocalization::apply(QStringLiteral("zh-Hans"));
        // Makes the entries again in the language just applied. The actions are fetched anew
        // afterwards, as pointers from before may no longer be valid.
        status.rebuildMenu();
        QCOMPARE(titles(status.menu()), (QStringList{"设置", "-", "重新启动", "退出"}));
        // The language holds for the whole process, so it is put back for the tests that follow.
        AppLocalization::apply(std::nullopt);
    }

    // The tray icon's activations stand in for the tray host's clicks.
    void aPlainClickOpensThePanelARightOrControlClickTheMenu() {
        int opened = 0;
        Qt::KeyboardModifiers held;
        StatusBarController status([&] { ++opened; }, [] {}, [] {});
        status.keyboardModifiers = [&] { return held; };
        QCOMPARE(status.statusItem()->toolTip(), QStringLiteral("Korvel"));
        // A menu attached to the tray icon would be opened by the tray itself. It stays detached
        // so that the controller decides what each click does.
        QVERIFY(!status.statusItem()->contextMenu());
        Q_EMIT status.statusItem()->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(opened, 1);
        Q_EMIT status.statusItem()->activated(QSystemTrayIcon::Context);
        QTRY_VERIFY(status.menu()->isVisible());
        // Hidden before the next click, or the next visibility check would be met by the menu
        // still open from this one.
        status.menu()->hide();
        // With Control held, the same Trigger activation has to open the menu and leave the count
        // at 1.
        held = Qt::ControlModifier;
        Q_EMIT status.statusItem()->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(opened, 1);
        QTRY_VERIFY(status.menu()->isVisible());
        status.menu()->hide();
        // The menu never stays attached: the next plain click opens the panel again.
        held = {};
        Q_EMIT status.statusItem()->activated(QSystemTrayIcon::Trigger);
        QCOMPARE(opened, 2);
        QVERIFY(!status.statusItem()->contextMenu());
    }

    // The offscreen platform has no tray, like a desktop without one.
    void withoutATrayItIsLoggedAndGivesNoAnchor() {
        StatusBarController status([] {}, [] {}, [] {});
        QVERIFY(!logLines(QStringLiteral("status: no system tray, status item not shown")).isEmpty());
        QVERIFY(!status.screenAnchor());
    }

    void gridIconMeasures_data() {
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("inset");
        QTest::addColumn<double>("spacing");
        QTest::addColumn<double>("tile");
        // Inset and gap grow with the side but have lower limits. At 18 the inset is 0.115 * 18 =
        // 2.07; at 12 that would be 1.38, so 1.5 is used. The tiles share the rest: (18 - 2 * 2.07
        // - 2 * 1.0395) / 3 = 3.927.
        QTest::newRow("12: the smallest inset and gap") << 12.0 << 1.5 << 1.0 << 2.3333333;
        QTest::newRow("18") << 18.0 << 2.07 << 1.0395 << 3.927;
        QTest::newRow("22") << 22.0 << 2.53 << 1.2705 << 4.7997;
    }
    void gridIconMeasures() {
        QFETCH(double, side);
        QFETCH(double, inset);
        QFETCH(double, spacing);
        QFETCH(double, tile);
        const MenuBarGridIcon::Metrics m = MenuBarGridIcon::metrics(side);
        QVERIFY(std::abs(m.inset - inset) < 1e-6);
        QVERIFY(std::abs(m.spacing - spacing) < 1e-6);
        // Looser than the other checks, because the tile sizes in the table are rounded.
        QVERIFY(std::abs(m.tile - tile) < 1e-4);
        QVERIFY(std::abs(m.cornerRadius - 0.26 * m.tile) < 1e-9);
        // Two insets, three tiles and two gaps fill the side exactly, so the grid is centred.
        QVERIFY(std::abs(2 * m.inset + 3 * m.tile + 2 * m.spacing - side) < 1e-9);
    }

    void gridIconKeepsItsGapsAndInset() {
        const QImage icon = MenuBarGridIcon::make(18, 2);
        QCOMPARE(icon.size(), QSize(36, 36));
        QCOMPARE(icon.devicePixelRatio(), 2.0);
        // Inset 2.07 points, tiles of 3.927 points with gaps of 1.04 points, in device pixels.
        QCOMPARE(icon.pixelColor(2, 18).alpha(), 0);
        QVERIFY(icon.pixelColor(8, 8).alpha() > 250);
        QCOMPARE(icon.pixelColor(13, 8).alpha(), 0);
        QVERIFY(icon.pixelColor(18, 18).alpha() > 250);
        QCOMPARE(icon.pixelColor(34, 18).alpha(), 0);
    }
};

QTEST_MAIN(tst_StatusBarController)
#include "tst_StatusBarController.moc"
