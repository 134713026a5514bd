/*
 * Exercises a real LauncherPanel against the window system and reads back its flags, mask, size
 * and visibility. Each test builds its own panel on the shared window host, gives it a frame and
 * then changes one thing. Sizes take two routes: setFrame() stands for the program and resize()
 * for the user.
 */
#include "Host/X11WindowHost.h"
#include "Window/LauncherPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

class tst_LauncherPanel : public QObject {
    Q_OBJECT

    X11WindowHost m_windows;

private Q_SLOTS:
    void levelChangesKeepTheNativeWindowMapped() {
        LauncherPanel panel(m_windows);
        panel.setFrame(QRect(100, 100, 844, 638));
        panel.show();
        const WId native = panel.winId();
        panel.setLevel(3);
        // The widget and its native window hold separate copies of the flags, so both are checked;
        // setWindowFlags() on a visible widget would hide it.
        QVERIFY(panel.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        panel.setLevel(0);
        QVERIFY(!panel.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.winId(), native);
        QVERIFY(panel.windowFlags().testFlag(Qt::Tool));
        QVERIFY(panel.windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void roundedCornersAreMaskedWithoutACompositor() {
        LauncherPanel panel(m_windows);
        QVERIFY(!panel.hasTranslucentCorners());
        panel.setFrame(QRect(0, 0, 844, 638));
        panel.setCornerRadius(30);
        // With radius 30 the corner arc is centred near (30, 30): (1, 1) lies about 41 away and is
        // cut, (15, 15) about 21 away and is kept.
        QVERIFY(!panel.mask().contains(QPoint(1, 1)));
        QVERIFY(!panel.mask().contains(QPoint(842, 636)));
        QVERIFY(panel.mask().contains(QPoint(422, 1)));
        QVERIFY(panel.mask().contains(QPoint(15, 15)));
        // The radius is not set again, so the mask has to follow the new size by itself.
        panel.setFrame(QRect(0, 0, 1000, 756));
        QVERIFY(panel.mask().contains(QPoint(500, 755)));
        QVERIFY(!panel.mask().contains(QPoint(999, 755)));
        panel.setCornerRadius(0);
        QVERIFY(panel.mask().isEmpty());
    }

    // A size the user drags to keeps the content's aspect ratio and minimum; a size the program
    // sets is taken as it is.
    void userResizesKeepTheAspectRatio_data() {
        QTest::addColumn<QSize>("dragged");
        QTest::addColumn<QSize>("expected");
        // The ratio is 844:638, so 884 wide gives 884 * 638 / 844 = 668 high, and 700 high gives
        // 926 wide.
        QTest::newRow("wider") << QSize(884, 638) << QSize(884, 668);
        QTest::newRow("taller") << QSize(844, 700) << QSize(926, 700);
        QTest::newRow("within a point of the ratio") << QSize(845, 639) << QSize(845, 639);
        QTest::newRow("below the minimum") << QSize(600, 400) << QSize(800, 605);
    }
    void userResizesKeepTheAspectRatio() {
        QFETCH(QSize, dragged);
        QFETCH(QSize, expected);
        LauncherPanel panel(m_windows);
        panel.setResizable(true);
        panel.setFrame(QRect(100, 100, 844, 638));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        QSignalSpy resized(&panel, &LauncherPanel::resized);
        panel.resize(dragged);
        QCOMPARE(panel.size(), expected);
        QVERIFY(!resized.isEmpty());
        panel.setFrame(QRect(0, 0, 1000, 600));
        QCOMPARE(panel.size(), QSize(1000, 600));
    }

    void fullScreenPanelsAreNotCorrected() {
        LauncherPanel panel(m_windows);
        panel.setResizable(false);
        panel.setFrame(QRect(0, 0, 844, 638));
        panel.show();
        panel.resize(1920, 1080);
        QCOMPARE(panel.size(), QSize(1920, 1080));
    }

    void closingAsksInsteadOfHiding() {
        LauncherPanel panel(m_windows);
        panel.setFrame(QRect(0, 0, 844, 638));
        panel.show();
        QSignalSpy asked(&panel, &LauncherPanel::closeRequested);
        // close() returns false when the close event is ignored.
        QVERIFY(!panel.close());
        QCOMPARE(asked.size(), 1);
        QVERIFY(panel.isVisible());
    }
};

QTEST_MAIN(tst_LauncherPanel)
#include "tst_LauncherPanel.moc"
