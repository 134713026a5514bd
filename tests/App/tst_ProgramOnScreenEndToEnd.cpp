// The built program as a new user meets it on an X desktop (Xvfb with openbox, and again with a
// compositing manager): the launcher window brought up with the shortcut, then the settings window
// opened over it with Ctrl+, . What the screen shows is read back twice, as the server holds it and
// as xwd composes it window by window, and written to build/screenshots/: the settings window must
// show its own surface, not black, and the launcher window's part beside it must stay as it was.
#include "Support/ProgramSession.h"
#include "Support/ScreenReadback.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QTest>

namespace {

// The share of `image`'s pixels whose every channel lies in [low, high].
double shareBetween(const QImage& image, int low, int high) {
    if (image.isNull())
        return 0;
    qint64 inside = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            inside += std::min({c.red(), c.green(), c.blue()}) >= low &&
                      std::max({c.red(), c.green(), c.blue()}) <= high;
        }
    }
    return double(inside) / (qint64(image.width()) * image.height());
}

// The share of the pixels of `area` (screen coordinates) outside `excluded` that are alike in both
// screens.
double sameShare(const QImage& before, const QImage& after, const QRect& area, const QRect& excluded) {
    qint64 counted = 0;
    qint64 same = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (excluded.contains(x, y) || !before.valid(x, y) || !after.valid(x, y))
                continue;
            const QColor a = before.pixelColor(x, y);
            const QColor b = after.pixelColor(x, y);
            ++counted;
            same += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 24;
        }
    }
    return counted ? double(same) / counted : 0;
}

} // namespace

class tst_ProgramOnScreenEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_ProgramOnScreenEndToEnd(XvfbDisplay& display)
        : m_display(display)
        , m_screen(display.display()) {}

private:
    XvfbDisplay& m_display;
    ScreenReadback m_screen;
    std::unique_ptr<ProgramSession> m_session;
    QImage m_before;
    QImage m_beforeComposed;

    QRect frameOf(const QString& identifier) const {
        const std::optional<quint64> window = m_session->window(identifier);
        return window ? m_display.windowGeometry(*window) : QRect();
    }
    static QString shotName(const QString& name) {
        return (XvfbDisplay::compositorRequested() ? QStringLiteral("program-composited-")
                                                   : QStringLiteral("program-")) +
               name + QStringLiteral(".png");
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_screen.isConnected());
        QCOMPARE(m_display.isComposited(), XvfbDisplay::compositorRequested());
        m_session = std::make_unique<ProgramSession>(m_display);
        m_session->writeApps(12);
        QJsonObject settings = ProgramSession::shortcutSettings();
        settings.insert(QStringLiteral("showsAppGrid"), true);
        settings.insert(QStringLiteral("showsAppLibrary"), false);
        m_session->store(settings);
        QVERIFY(m_session->launch());
        QVERIFY(m_session->showMainWindow());
    }
    void cleanupTestCase() { m_session.reset(); }

    void theSettingsWindowShowsOverTheLauncher_data() {
        QTest::addColumn<bool>("composed");
        QTest::newRow("as the server holds it") << false;
        QTest::newRow("as xwd composes it") << true;
    }
    void theSettingsWindowShowsOverTheLauncher() {
        QFETCH(bool, composed);
        const auto read = [&](const QRect& area) {
            return composed ? m_screen.composed(area) : m_screen.area(area);
        };
        if (!m_session->isShown(ProgramSession::settingsWindow)) {
            // The launcher window as it was, once its entrance has settled.
            m_before = m_session->settledScreen();
            QVERIFY(!m_before.isNull());
            m_beforeComposed = m_screen.composed(m_before.rect());
            m_session->xdotool({QStringLiteral("key"), QStringLiteral("ctrl+comma")});
            QVERIFY(QTest::qWaitFor([this] { return m_session->isShown(ProgramSession::settingsWindow); },
                                    ProgramSession::timeoutMs));
        }
        const QRect launcher = frameOf(ProgramSession::launcherWindow);
        const QRect settingsArea = frameOf(ProgramSession::settingsWindow);
        QVERIFY(launcher.isValid() && settingsArea.isValid());

        // Its own light surface with dark text, once its first frame is in; no black box.
        QImage inner;
        const bool drawn = QTest::qWaitFor(
            [&] {
                inner = read(settingsArea);
                return shareBetween(inner, 200, 255) > 0.8 && shareBetween(inner, 0, 24) < 0.01 &&
                       shareBetween(inner, 0, 110) > 0.002;
            },
            ProgramSession::timeoutMs);
        const QImage shot = read(QRect(QPoint(), m_before.size()));
        QVERIFY(shot.copy(launcher.united(settingsArea).adjusted(-40, -40, 40, 40))
                    .save(Screenshots::path(shotName(composed ? QStringLiteral("settings-over-launcher-xwd")
                                                              : QStringLiteral("settings-over-launcher")))));
        QVERIFY2(drawn, qPrintable(QStringLiteral("%1 % light, %2 % black")
                                       .arg(shareBetween(inner, 200, 255) * 100, 0, 'f', 1)
                                       .arg(shareBetween(inner, 0, 24) * 100, 0, 'f', 1)));
        // The launcher window beside it, the settings window's frame left out, as before.
        const double same = sameShare(composed ? m_beforeComposed : m_before, shot, launcher,
                                      settingsArea.adjusted(-40, -40, 40, 40));
        QVERIFY2(same > 0.95,
                 qPrintable(QStringLiteral("%1 % of the launcher window unchanged").arg(same * 100)));
    }
};

KORVEL_XVFB_TEST_MAIN(tst_ProgramOnScreenEndToEnd, QGuiApplication, true)

#include "tst_ProgramOnScreenEndToEnd.moc"
