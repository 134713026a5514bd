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
        QStringList result;
        for (const QAction* action : menu->actions())
            result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return result;
    }

private Q_SLOTS:
    void menuOffersSettingsRestartAndQuitInTheCurrentLanguage() {
        int settings = 0, restarts = 0;
        StatusBarController status([] {}, [&] { ++settings; }, [&] { ++restarts; });
        QCOMPARE(titles(status.menu()), (QStringList{"Settings", "-", "Restart", "Quit"}));
        status.menu()->actions().at(0)->trigger();
        status.menu()->actions().at(2)->trigger();
        QCOMPARE(settings, 1);
        QCOMPARE(restarts, 1);
        AppLocalization::apply(QStringLiteral("zh-Hans"));
        status.rebuildMenu();
        QCOMPARE(titles(status.menu()), (QStringList{"设置", "-", "重新启动", "退出"}));
        AppLocalization::apply(std::nullopt);
    }

    void aClickOpensThePanel() {
        int opened = 0;
        StatusBarController status([&] { ++opened; }, [] {}, [] {});
        QCOMPARE(status.statusItem()->toolTip(), QStringLiteral("Korvel"));
        Q_EMIT status.statusItem()->activated(QSystemTrayIcon::Trigger);
        Q_EMIT status.statusItem()->activated(QSystemTrayIcon::Context);
        QCOMPARE(opened, 1);
    }

    // The offscreen platform has no tray, like a desktop without one.
    void withoutATrayItIsLoggedAndGivesNoAnchor() {
        StatusBarController status([] {}, [] {}, [] {});
        QVERIFY(!logLines(QStringLiteral("statusBar: no system tray (platform=offscreen)")).isEmpty());
        QVERIFY(!status.screenAnchor());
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
