/*
 * Switches the application between the light, dark and system looks and checks the palettes that
 * result. The desktop's palettes are noted before the first switch, and going back to system has
 * to restore exactly those, for the application and for a child widget.
 */
#include "Features/Settings/Public/AppearancePreference.h"

#include <QApplication>
#include <QPalette>
#include <QTest>
#include <QWidget>

class tst_AppearancePreference : public QObject {
    Q_OBJECT

    static bool looksDark(const QPalette& palette) {
        // Both halves are needed: a dark background under dark text is no dark look. 128 is the
        // middle of the 0 to 255 lightness scale.
        return palette.color(QPalette::Window).lightness() < 128 &&
               palette.color(QPalette::WindowText).lightness() > 128;
    }

private Q_SLOTS:
    void applySwitchesTheLookAndSystemRestoresItExactly() {
        const QPalette desktop = QGuiApplication::palette();
        QWidget window;
        QWidget child(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPalette desktopWidget = child.palette();

        AppearancePreference::apply(AppearancePreference::dark);
        QVERIFY(looksDark(QGuiApplication::palette()));
        // Widgets take the new palette on the next turn of the event loop.
        QTRY_VERIFY_WITH_TIMEOUT(looksDark(child.palette()), 5000);

        AppearancePreference::apply(AppearancePreference::light);
        QVERIFY(!looksDark(QGuiApplication::palette()));
        QVERIFY(QGuiApplication::palette().color(QPalette::Base).lightness() > 200);

        // Two switches in a row, with no events processed between them, must still end at the
        // desktop's palette.
        AppearancePreference::apply(AppearancePreference::dark);
        AppearancePreference::apply(AppearancePreference::system);
        QCOMPARE(QGuiApplication::palette(), desktop);
        QTRY_COMPARE_WITH_TIMEOUT(child.palette(), desktopWidget, 5000);
        // No role is pinned, so the palette keeps following the desktop theme.
        QCOMPARE(QGuiApplication::palette().resolveMask(), QPalette::ResolveMask(0));
    }

    void rawValuesAreExactAndOnlyLightAndDarkNameALook() {
        QCOMPARE(AppearancePreference::fromRawValue(u"dark"), AppearancePreference::dark);
        QVERIFY(!AppearancePreference::fromRawValue(u"Dark"));
        // The system choice names no look of its own, hence the empty result.
        QVERIFY(!AppearancePreference(AppearancePreference::system).appearanceName());
        QVERIFY(AppearancePreference(AppearancePreference::light).appearanceName());
        QVERIFY(AppearancePreference(AppearancePreference::dark).appearanceName());
    }
};

QTEST_MAIN(tst_AppearancePreference)
#include "tst_AppearancePreference.moc"
