// Typing in the launcher as a user does: the real program on its own X server with openbox, 80 app
// bundles of one icon colour each (three of them named to match "abc"), the grid on and the library
// off, keys sent with xdotool. The first letter starts the search from the grid, the rest go to the
// field, and the grid shows only the matches; Ctrl+A is the field's own select-all, Escape passes to
// the field while nothing matches and hides the window otherwise.
#include "Support/ProgramSession.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"

#include <QApplication>
#include <QImage>
#include <QJsonObject>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr int slotsPerPage = 7 * 5;

int difference(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// An icon's pixel: the icons are plain saturated colours, the backdrop, labels and bar are greys.
bool isIconPixel(QColor pixel) {
    return pixel.saturation() > 60 && pixel.value() > 60;
}

// The centres of the icons in `shot`, row by row: the coloured areas at least `minimumSide` pixels
// across, found on a grid of every second pixel.
QList<QPoint> iconCentres(const QImage& shot, int minimumSide) {
    constexpr int step = 2;
    const int columns = shot.width() / step;
    const int rows = shot.height() / step;
    QList<bool> seen(qsizetype(columns) * rows, false);
    QList<QRect> boxes;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const qsizetype start = qsizetype(row) * columns + column;
            if (seen[start] || !isIconPixel(shot.pixelColor(column * step, row * step)))
                continue;
            QRect box(column, row, 1, 1);
            QList<QPoint> pending{{column, row}};
            seen[start] = true;
            while (!pending.isEmpty()) {
                const QPoint at = pending.takeLast();
                box |= QRect(at, QSize(1, 1));
                for (const QPoint next :
                     {at + QPoint(1, 0), at - QPoint(1, 0), at + QPoint(0, 1), at - QPoint(0, 1)}) {
                    if (next.x() < 0 || next.y() < 0 || next.x() >= columns || next.y() >= rows)
                        continue;
                    const qsizetype index = qsizetype(next.y()) * columns + next.x();
                    if (seen[index] || !isIconPixel(shot.pixelColor(next * step)))
                        continue;
                    seen[index] = true;
                    pending.append(next);
                }
            }
            if (box.width() * step >= minimumSide && box.height() * step >= minimumSide)
                boxes.append(QRect(box.topLeft() * step, box.size() * step));
        }
    }
    // Row by row: boxes whose tops lie within half an icon of each other share a row.
    std::sort(boxes.begin(), boxes.end(), [&](const QRect& a, const QRect& b) {
        if (std::abs(a.top() - b.top()) > a.height() / 2)
            return a.top() < b.top();
        return a.left() < b.left();
    });
    QList<QPoint> centres;
    for (const QRect& box : std::as_const(boxes))
        centres.append(box.center());
    return centres;
}

// The three apps that match "abc" (by name), in their sorted order, with colours far apart.
const QList<std::pair<QString, QColor>> matching{{QStringLiteral("Abc Notes"), QColor(230, 40, 40)},
                                                 {QStringLiteral("Abcdef"), QColor(40, 200, 60)},
                                                 {QStringLiteral("Fabco"), QColor(40, 80, 230)}};

} // namespace

class tst_LauncherSearchEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_LauncherSearchEndToEnd(XvfbDisplay& display)
        : m_display(display) {}

private:
    XvfbDisplay& m_display;
    std::unique_ptr<ProgramSession> m_session;

    QImage launcherShot() const {
        const std::optional<quint64> window = m_session->window(ProgramSession::launcherWindow);
        if (!window)
            return {};
        return m_session->grabScreen().copy(m_display.windowGeometry(*window));
    }
    // Waits until the launcher shows the first page full: 35 icons, the first two of them `first`
    // and `second`; answers their centres, or none.
    QList<QPoint> waitForFullPage(QColor first, QColor second) const {
        QList<QPoint> centres;
        const auto full = [&] {
            const QImage shot = launcherShot();
            if (shot.isNull())
                return false;
            centres = iconCentres(shot, 24);
            return centres.size() == slotsPerPage && difference(shot.pixelColor(centres[0]), first) < 40 &&
                   difference(shot.pixelColor(centres[1]), second) < 40;
        };
        return QTest::qWaitFor(full, ProgramSession::timeoutMs) ? centres : QList<QPoint>();
    }
    // Waits until the slots show `shown` first and the backdrop in every slot after them; answers
    // the window's pixels then, or a null image.
    QImage waitForSlots(const QList<QPoint>& slots, const QList<QColor>& shown) const {
        QImage shot;
        const auto matches = [&] {
            shot = launcherShot();
            if (shot.isNull())
                return false;
            for (int slot = 0; slot < slots.size(); ++slot) {
                const QColor pixel = shot.pixelColor(slots[slot]);
                if (slot < shown.size() ? difference(pixel, shown[slot]) > 40 : isIconPixel(pixel))
                    return false;
            }
            return true;
        };
        return QTest::qWaitFor(matches, ProgramSession::timeoutMs) ? shot : QImage();
    }

private Q_SLOTS:
    void init() { m_session = std::make_unique<ProgramSession>(m_display); }
    void cleanup() { m_session.reset(); }

    void typingSearchesTheGridAndEscapeHides() {
        m_session->writeApps(80 - int(matching.size()));
        for (const auto& [name, colour] : matching)
            m_session->writeApp(name, colour);
        QJsonObject settings = ProgramSession::shortcutSettings();
        settings.insert(QStringLiteral("showsAppGrid"), true);
        settings.insert(QStringLiteral("showsAppLibrary"), false);
        settings.insert(QStringLiteral("displayMode"), QStringLiteral("window"));
        settings.insert(QStringLiteral("isFullscreenMode"), false);
        m_session->store(settings);
        QVERIFY(m_session->launch());
        QVERIFY(m_session->showMainWindow());
        // Sorted by name, two of the matching apps come first and the page is full.
        const QList<QPoint> slots = waitForFullPage(matching[0].second, matching[1].second);
        QVERIFY2(!slots.isEmpty(), "the grid did not show a full first page");
        const int activations = m_session->count(QStringLiteral("search.activate: typeToSearch"));

        m_session->xdotool({QStringLiteral("type"), QStringLiteral("abc")});
        const QList<QColor> matches{matching[0].second, matching[1].second, matching[2].second};
        const QImage searched = waitForSlots(slots, matches);
        QVERIFY2(!searched.isNull(), "the grid did not come to show only the three matches");
        QVERIFY(searched.save(Screenshots::path(QStringLiteral("search-abc.png"))));
        QCOMPARE(m_session->count(QStringLiteral("search.activate: typeToSearch")), activations + 1);

        // Ctrl+A selects the field's text and types nothing: the Backspace after it empties the
        // search, and the whole grid comes back.
        m_session->xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace")});
        QVERIFY2(!waitForFullPage(matching[0].second, matching[1].second).isEmpty(),
                 "Ctrl+A and Backspace did not empty the search");
        QCOMPARE(m_session->count(QStringLiteral("search.activate: typeToSearch")), activations + 1);

        // A search without a match shows the notice in place of the grid; Escape then belongs to the
        // field and the window stays: the keys after it still empty the search.
        const int hides = m_session->count(QStringLiteral("window.hide: complete"));
        m_session->xdotool({QStringLiteral("type"), QStringLiteral("zzz")});
        const QImage nothing = waitForSlots(slots, {});
        QVERIFY2(!nothing.isNull(), "the grid did not empty for a search without a match");
        QVERIFY(nothing.save(Screenshots::path(QStringLiteral("search-no-match.png"))));
        m_session->xdotool({QStringLiteral("key"), QStringLiteral("Escape"), QStringLiteral("ctrl+a"),
                            QStringLiteral("BackSpace")});
        QVERIFY2(!waitForFullPage(matching[0].second, matching[1].second).isEmpty(),
                 "the window did not stay after Escape without a match");
        QCOMPARE(m_session->count(QStringLiteral("window.hide: complete")), hides);

        m_session->xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QVERIFY(m_session->logged(QStringLiteral("window.hide: complete"), hides + 1));
        QTRY_VERIFY_WITH_TIMEOUT(!m_session->isShown(ProgramSession::launcherWindow),
                                 ProgramSession::timeoutMs);
    }
};

KORVEL_XVFB_TEST_MAIN(tst_LauncherSearchEndToEnd, QApplication, true)
#include "tst_LauncherSearchEndToEnd.moc"
