// A new user's first minutes on a screen at twice the pixel density: the built program started with
// Qt's scale factor 2 on Xvfb with openbox and the default preferences. The Dock popup comes up at
// launch and the shortcut brings the library window; both are checked in device pixels and written
// to build/screenshots/.
#include "Support/ProgramSession.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"

#include <QGuiApplication>
#include <QTest>

namespace {

constexpr int scale = 2;

// The distance between two colours, channel by channel.
int difference(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
}

// How many pixels of `row` between `from` and `to` (exclusive) are neither `inside` nor `outside`:
// the width of an edge's blend. A square icon drawn for the screen's density blends over one pixel
// at most; one drawn at half the density and stretched smoothly blends over two or more.
int blendWidth(const QImage& image, int row, int from, int to, const QColor& inside, const QColor& outside) {
    int count = 0;
    for (int x = from + 1; x < to; ++x) {
        const QColor seen = image.pixelColor(x, row);
        if (difference(seen, inside) > 30 && difference(seen, outside) > 30)
            ++count;
    }
    return count;
}

} // namespace

class tst_HiDpiEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_HiDpiEndToEnd(XvfbDisplay& display)
        : m_display(display) {}

private:
    XvfbDisplay& m_display;
    std::unique_ptr<ProgramSession> m_session;

    QRect frameOf(const QString& identifier) const {
        const std::optional<quint64> window = m_session->window(identifier);
        return window ? m_display.windowGeometry(*window) : QRect();
    }

    // The icon of app `number` is found along the row through `centre`; returns the blend widths
    // of its left and right edges against the colour just outside them.
    static std::optional<std::pair<int, int>> iconEdges(const QImage& shot, QPoint centre, int number) {
        const QColor icon = ProgramSession::iconColor(number);
        if (difference(shot.pixelColor(centre), icon) > 30)
            return std::nullopt;
        int left = centre.x();
        while (left > 0 && difference(shot.pixelColor(left - 1, centre.y()), icon) <= 30)
            --left;
        int right = centre.x();
        while (right + 1 < shot.width() && difference(shot.pixelColor(right + 1, centre.y()), icon) <= 30)
            ++right;
        const int reach = 8;
        const QColor outsideLeft = shot.pixelColor(std::max(0, left - reach), centre.y());
        const QColor outsideRight = shot.pixelColor(std::min(shot.width() - 1, right + reach), centre.y());
        return std::pair{blendWidth(shot, centre.y(), left - reach, left, icon, outsideLeft),
                         blendWidth(shot, centre.y(), right, right + reach, icon, outsideRight)};
    }

private Q_SLOTS:
    void initTestCase() {
        m_session = std::make_unique<ProgramSession>(m_display);
        m_session->writeApps(12);
        // The default surfaces (the library, no app grid) and the default window mode.
        m_session->store(ProgramSession::shortcutSettings());
        m_display.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("1200"), QStringLiteral("1300")});
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
        QVERIFY(m_session->start({}, extra).state() == QProcess::Running);
        QVERIFY(m_session->logged(QStringLiteral("applicationDidFinishLaunching: end")));
    }
    void cleanupTestCase() { m_session.reset(); }

    // The launch popup takes its design size in device pixels, above the pointer, and draws its
    // icons sharp.
    void theLaunchPopupIsDrawnForTheDensity() {
        QVERIFY(QTest::qWaitFor([this] { return m_session->isFocused(ProgramSession::dockPopup); },
                                ProgramSession::timeoutMs));
        QRect frame;
        QVERIFY(QTest::qWaitFor(
            [&] {
                frame = frameOf(ProgramSession::dockPopup);
                return frame.isValid() && frame.bottom() + 1 == 1300 - 10 * scale;
            },
            ProgramSession::timeoutMs));
        QCOMPARE(frame.width() % scale, 0);
        QVERIFY2(frame.width() >= 242 * scale, qPrintable(QString::number(frame.width())));
        QCOMPARE(frame.center().x(), 1200 - 1);

        QImage shot;
        // The first cell's icon (a 24-point header, 78-point cells) once the entrance has settled.
        const QPoint firstIcon = frame.topLeft() + QPoint(39, 24 + 30) * scale;
        std::optional<std::pair<int, int>> edges;
        const bool drawn = QTest::qWaitFor(
            [&] {
                shot = m_session->grabScreen();
                for (int number = 1; number <= 12 && !edges; ++number)
                    edges = iconEdges(shot, firstIcon, number);
                return edges.has_value();
            },
            ProgramSession::timeoutMs);
        QVERIFY(shot.copy(frame.adjusted(-40, -40, 40, 40))
                    .save(Screenshots::path(QStringLiteral("hidpi-dock-popup.png"))));
        QVERIFY2(drawn, "no app icon at the popup's first cell");
        QVERIFY2(
            edges->first <= 1 && edges->second <= 1,
            qPrintable(QStringLiteral("edge blends %1 and %2 pixels").arg(edges->first).arg(edges->second)));
    }

    // The shortcut brings the library in a window of the design's size in device pixels.
    void theLibraryWindowIsDrawnForTheDensity() {
        QVERIFY(m_session->showMainWindow());
        // The window manager applies the frame set at the end of the show a moment later.
        QTRY_COMPARE_WITH_TIMEOUT(frameOf(ProgramSession::launcherWindow).size(), QSize(844, 638) * scale,
                                  ProgramSession::timeoutMs);
        const QRect frame = frameOf(ProgramSession::launcherWindow);
        QImage shot;
        // Some app icon shows in the window: the cards' first icons.
        int found = 0;
        const bool shown = QTest::qWaitFor(
            [&] {
                shot = m_session->grabScreen().copy(frame);
                found = 0;
                for (int y = 0; y < shot.height(); y += 4) {
                    for (int x = 0; x < shot.width(); x += 4) {
                        for (int number = 1; number <= 12; ++number) {
                            if (difference(shot.pixelColor(x, y), ProgramSession::iconColor(number)) <= 12) {
                                ++found;
                                break;
                            }
                        }
                    }
                }
                return found > 100;
            },
            ProgramSession::timeoutMs);
        QVERIFY(m_session->grabScreen()
                    .copy(frame.adjusted(-40, -40, 40, 40))
                    .save(Screenshots::path(QStringLiteral("hidpi-library.png"))));
        QVERIFY2(shown, qPrintable(QString::number(found)));
    }
};

int main(int argc, char** argv) {
    XvfbDisplay xvfb({QSize(2560, 1600), true});
    if (!xvfb.isRunning()) {
        qCritical("Xvfb: %s", qPrintable(xvfb.error()));
        return 1;
    }
    xvfb.exportToApplication();
    QGuiApplication app(argc, argv);
    tst_HiDpiEndToEnd test(xvfb);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_HiDpiEndToEnd.moc"
