/*
 * Checks the calculations that place the launcher window and the store that keeps its frame
 * between runs. The geometry functions work on plain rectangles and screens, so most cases are
 * rows of a table with the expected result, and a fake host supplies the screens where one has to
 * be chosen. The store tests each use a defaults file in a temporary folder of their own, which
 * lets them write malformed values and read back what was saved.
 */
#include "Support/FakeScreenHost.h"

#include "Host/UserDefaults.h"
#include "Window/WindowFrameStore.h"
#include "Window/WindowGeometry.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using WindowGeometry::minimumContentSize;

class tst_WindowGeometry : public QObject {
    Q_OBJECT

    static HostScreen screenWithVisible(QRect frame, QRect visible) {
        // The first rectangle is the whole screen, the second the part left free by panels.
        return {QStringLiteral("s"), frame, visible};
    }

private Q_SLOTS:
    void centeredRect_data() {
        QTest::addColumn<HostScreen>("screen");
        QTest::addColumn<std::optional<QRect>>("saved");
        QTest::addColumn<QRect>("expected");
        const QRect fullHd(0, 0, 1920, 1080);
        const HostScreen plain = screenWithVisible(fullHd, fullHd);
        QTest::newRow("no saved frame: default size centred")
            << plain << std::optional<QRect>() << QRect(538, 221, 844, 638);
        // Only the size of a saved frame is used: (1920 - 1000) / 2 = 460 and (1080 - 700) / 2 =
        // 190.
        QTest::newRow("saved origin ignored, size kept")
            << plain << std::optional(QRect(5, 7, 1000, 700)) << QRect(460, 190, 1000, 700);
        // Each side is raised to the minimum of 800 by 600 before centring, which gives (1920 -
        // 800) / 2 = 560 and (1080 - 600) / 2 = 240.
        QTest::newRow("saved size below the minimum")
            << plain << std::optional(QRect(0, 0, 400, 300)) << QRect(560, 240, 800, 600);
        // A panel takes the top 25 rows, so the clamped window starts at y = 25 and is 875 high.
        const HostScreen laptop = screenWithVisible(QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875));
        QTest::newRow("larger than the visible frame: clamped and moved below the panel")
            << laptop << std::optional(QRect(0, 0, 2000, 2000)) << QRect(0, 25, 1440, 875);
        // 780 by 570 is smaller than the minimum size; here the screen wins, as the window would
        // otherwise reach beyond it.
        const HostScreen tiny = screenWithVisible(QRect(0, 0, 780, 590), QRect(0, 20, 780, 570));
        QTest::newRow("visible frame below the minimum: the visible size")
            << tiny << std::optional<QRect>() << QRect(0, 20, 780, 570);
        // The screen's own origin is added: 1920 + (1280 - 844) / 2 = 2138, and (1024 - 638) / 2 =
        // 193.
        const HostScreen second = screenWithVisible(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024));
        QTest::newRow("second screen") << second << std::optional<QRect>() << QRect(2138, 193, 844, 638);
    }
    void centeredRect() {
        QFETCH(HostScreen, screen);
        QFETCH(std::optional<QRect>, saved);
        QFETCH(QRect, expected);
        QCOMPARE(WindowGeometry::centeredRect(screen, saved, minimumContentSize), expected);
    }

    void isFullscreenSized_data() {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("expected");
        QTest::newRow("frame size") << QRect(0, 0, 1440, 900) << true;
        // Only the size counts, not the position, and each side may be off by one.
        QTest::newRow("within a point") << QRect(3, 3, 1439, 901) << true;
        QTest::newRow("visible size") << QRect(0, 25, 1440, 875) << true;
        QTest::newRow("two points off") << QRect(0, 0, 1438, 900) << false;
        // 880 is 20 less than the frame's height and 5 more than the visible one, so it matches
        // neither, although the width fits both.
        QTest::newRow("frame width, visible height") << QRect(0, 0, 1440, 880) << false;
        QTest::newRow("a window") << QRect(0, 0, 844, 638) << false;
    }
    void isFullscreenSized() {
        QFETCH(QRect, rect);
        QFETCH(bool, expected);
        const HostScreen laptop = screenWithVisible(QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875));
        QCOMPARE(WindowGeometry::isFullscreenSized(rect, laptop), expected);
    }

    // In Qt's y-down coordinates a window taller than the visible frame keeps its top edge there
    // (under no panel); one wider keeps its right edge.
    void recenteredOrigin_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QPoint>("expected");
        // Centred below the panel: (1440 - 884) / 2 = 278, and 25 + (875 - 668) / 2 = 128.5, which
        // is cut to 128.
        QTest::newRow("fits: centred on the visible frame") << QRect(0, 0, 884, 668) << QPoint(278, 128);
        // Centring would give a y of about -12, with the title edge under the panel, so y is held
        // at 25.
        QTest::newRow("taller: top edge") << QRect(0, 0, 900, 950) << QPoint(270, 25);
        // Centring would give x = -30; keeping the right edge at 1440 gives 1440 - 1500 = -60.
        QTest::newRow("wider: right edge") << QRect(0, 0, 1500, 700) << QPoint(-60, 112);
    }
    void recenteredOrigin() {
        QFETCH(QRect, frame);
        QFETCH(QPoint, expected);
        QCOMPARE(WindowGeometry::recenteredOrigin(frame, QRect(0, 25, 1440, 875)), expected);
    }

    void screenForWindow() {
        FakeScreenHost screens({FakeScreenHost::screen(QStringLiteral("main"), QRect(0, 0, 1920, 1080)),
                                FakeScreenHost::screen(QStringLiteral("side"), QRect(1920, 0, 1280, 1024))});
        // Turns a missing screen into an empty name, so that a failure prints a readable
        // comparison.
        const auto nameOf = [&screens](QRect frame, const QString& own) {
            const std::optional<HostScreen> screen = WindowGeometry::screen(screens, frame, own);
            return screen ? screen->name : QString();
        };
        // The frame lies on the side screen, and that outweighs the name given. The name is used
        // only when the frame is on no screen, and if it is unknown too, the main screen is taken.
        QCOMPARE(nameOf(QRect(2000, 100, 844, 638), QStringLiteral("main")), QStringLiteral("side"));
        QCOMPARE(nameOf(QRect(5000, 100, 844, 638), QStringLiteral("side")), QStringLiteral("side"));
        QCOMPARE(nameOf(QRect(5000, 100, 844, 638), QStringLiteral("gone")), QStringLiteral("main"));
        QCOMPARE(WindowGeometry::activeScreen(screens), std::optional(screens.screens().first()));
        // This point is on neither screen, so there is no active one; the function does not fall
        // back to the first.
        screens.setPointer(QPoint(-10, -10));
        QVERIFY(!WindowGeometry::activeScreen(screens));
    }

    void frameStoreLoad_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<std::optional<QRect>>("expected");
        const auto frame = [](QJsonValue x, QJsonValue y, QJsonValue w, QJsonValue h) {
            return QJsonValue(QJsonObject{{"x", x}, {"y", y}, {"width", w}, {"height", h}});
        };
        QTest::newRow("four numbers") << frame(10, 20, 900, 680) << std::optional(QRect(10, 20, 900, 680));
        // Each number is rounded on its own: 10.4 to 10, 20.6 to 21 and 900.5 up to 901.
        QTest::newRow("fractions round")
            << frame(10.4, 20.6, 900.5, 680) << std::optional(QRect(10, 21, 901, 680));
        QJsonObject extra = frame(1, 2, 900, 700).toObject();
        extra.insert(QStringLiteral("screen"), QStringLiteral("main"));
        QTest::newRow("extra keys") << QJsonValue(extra) << std::optional(QRect(1, 2, 900, 700));
        QJsonObject missing = frame(1, 2, 900, 700).toObject();
        missing.remove(QStringLiteral("height"));
        QTest::newRow("missing key") << QJsonValue(missing) << std::optional<QRect>();
        // Text and booleans are not converted to numbers; one wrong value makes the whole frame
        // count as not saved.
        QTest::newRow("text number") << frame(1, 2, QStringLiteral("900"), 700) << std::optional<QRect>();
        QTest::newRow("bool") << frame(1, 2, true, 700) << std::optional<QRect>();
        QTest::newRow("zero size") << frame(1, 2, 0, 700) << std::optional<QRect>();
        QTest::newRow("negative size") << frame(1, 2, 900, -5) << std::optional<QRect>();
        // Too large for the int coordinates of a QRect, so it has to be refused before any
        // conversion.
        QTest::newRow("huge") << frame(1, 2, 1e300, 700) << std::optional<QRect>();
        QTest::newRow("not a dictionary")
            << QJsonValue(QStringLiteral("0 0 900 700")) << std::optional<QRect>();
    }
    void frameStoreLoad() {
        QFETCH(QJsonValue, stored);
        QFETCH(std::optional<QRect>, expected);
        QTemporaryDir dir;
        UserDefaults defaults(dir.filePath(QStringLiteral("defaults.json")));
        // Written past the store's own save, which takes only rectangles, so that malformed values
        // can reach load().
        defaults.setValue(QStringLiteral("savedWindowFrame"), stored);
        QCOMPARE(WindowFrameStore(QStringLiteral("savedWindowFrame"), defaults).load(), expected);
    }

    void frameStoreSaveWritesFourNumbersAndRemoves() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("defaults.json"));
        UserDefaults defaults(path);
        WindowFrameStore store(QStringLiteral("savedWindowFrame"), defaults);
        store.save(QRect(538, 221, 844, 638));
        const QJsonObject expected{{"x", 538}, {"y", 221}, {"width", 844}, {"height", 638}};
        // A second UserDefaults on the same path reads the file, so this checks what was written
        // to disk and not what the first object remembers. Comparing whole objects also rules out
        // further keys.
        QCOMPARE(UserDefaults(path).dictionaryValue(QStringLiteral("savedWindowFrame")),
                 std::optional(expected));
        // Saving no frame removes the key altogether, so a later load finds nothing stored.
        store.save(std::nullopt);
        QVERIFY(!UserDefaults(path).contains(QStringLiteral("savedWindowFrame")));
    }
};

// Rectangles and JSON need no window system, so the test runs with a core application only.
QTEST_GUILESS_MAIN(tst_WindowGeometry)
#include "tst_WindowGeometry.moc"
