/*
 * Opens and closes a folder on a real X server, checking both the presentation state and the
 * pixels on screen. Each test builds a FolderHub on the temporary store, a ManualFrameLink and a
 * FolderScreen over both, then waits for the window to become active before sending input. Clicks
 * and keys come in through the server, so their effects are awaited with a timeout. Animation time
 * moves only when the test advances the link, which lets it stop halfway through a flight.
 */
#include "Features/Launcher/Presentation/Folder/FolderFlightLayerView.h"
#include "Features/Launcher/Presentation/Folder/FolderOverlayView.h"
#include "Features/Launcher/Presentation/Folder/FolderView.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Features/Launcher/Presentation/Grid/LauncherCellView.h"
#include "Host/Paths.h"

#include "Support/MainQueueTurns.h"
#include "Support/Screenshots.h"
#include "Support/UI/FolderScreen.h"
#include "Support/XvfbDisplay.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The point is used directly as an image pixel, which fits a device pixel ratio of 1.
int lightness(const QImage& image, QPointF at) {
    return image.pixelColor(at.toPoint()).lightness();
}

// How far two colours lie apart, channel by channel.
int distance(const QColor& a, const QColor& b) {
    // The sum runs from 0 for equal colours to 765 for black against white; alpha does not count.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

} // namespace

// The open folder on a real X server: clicks and keys through xdotool, the window grabbed from the
// server.
class tst_FolderEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_FolderEndToEnd(XvfbDisplay& xvfb)
        : m_xvfb(xvfb) {}

private:
    // Held by reference, so the display must outlive the test object.
    XvfbDisplay& m_xvfb;
    QTemporaryDir m_root;

    QString store() const { return m_root.filePath(QStringLiteral("Data.store")); }

    // Pending events run first so that due repaints reach the server before the window is read
    // back from it.
    QImage grab(const FolderScreen& screen) const {
        QApplication::processEvents();
        return QGuiApplication::primaryScreen()->grabWindow(screen.view->winId()).toImage();
    }
    void click(const FolderScreen& screen, QPoint inView) const {
        // xdotool moves the pointer in screen coordinates, so the point in the view is mapped to
        // global ones first.
        const QPoint global = screen.view->mapToGlobal(inView);
        m_xvfb.run(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                    QStringLiteral("click"), QStringLiteral("1")});
    }
    // The key names no window and goes to the one with focus, so waitForActive must have run
    // before.
    void pressKey(const QString& key) const {
        m_xvfb.run(QStringLiteral("xdotool"), {QStringLiteral("key"), key});
    }
    static void waitForActive(const FolderScreen& screen) {
        screen.view->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(screen.view->isActiveWindow(), XvfbDisplay::timeoutMs);
    }

private Q_SLOTS:
    // Runs before each test function. Removing the store file and the saved preferences keeps one
    // test's folder state out of the next.
    void init() {
        QFile::remove(store());
        UserDefaults(Paths::configHome() + QStringLiteral("/Korvel/hub.json")).removePersistentDomain();
    }

    void aClickOpensTheFolderAndEscapeClosesIt() {
        FolderHub appStore(store(), 7);
        ManualFrameLink link;
        FolderScreen screen(appStore, link, QSize(1100, 760));
        waitForActive(screen);
        // The baseline for the later brightness checks, taken before the click.
        const QImage closed = grab(screen);
        const QPointF corner(30, 30);

        click(screen, screen.folderCellCentre());
        QTRY_VERIFY_WITH_TIMEOUT(appStore.state().openFolder(), XvfbDisplay::timeoutMs);
        runMainQueueTurns(1);
        link.advance(FolderPresentationController::duration / 2);
        // Half the duration gives a progress of 0.5, so progress is linear in time; any easing is
        // applied later, when a frame is computed from it.
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(screen.presentation().snapshot().progress - 0.5) < 1e-9,
                                 XvfbDisplay::timeoutMs);
        const QImage half = grab(screen);
        QVERIFY(half.save(Screenshots::path(QStringLiteral("folder-flight-half.png"))));
        // The scrim darkens the backdrop; the panel is not there yet.
        QVERIFY(lightness(half, corner) < lightness(closed, corner));
        QVERIFY(!screen.panel());

        // At 1 the grid takes input; its content is mounted one main-queue turn later.
        std::optional<bool> mountedWhenInteractive;
        // The value is captured at the moment the signal fires. Being optional, it tells "fired
        // while not mounted" (false) from "never fired" (empty).
        connect(&screen.presentation(), &FolderPresentationController::gridInteractiveChanged, this,
                [&] { mountedWhenInteractive = screen.presentation().isPanelContentMounted(); });
        // A whole duration on top of the half already spent goes past the end, and progress must
        // stop at exactly 1.
        link.advance(FolderPresentationController::duration);
        QTRY_VERIFY_WITH_TIMEOUT(screen.presentation().snapshot().progress == 1.0, XvfbDisplay::timeoutMs);
        QVERIFY(screen.presentation().isGridInteractive());
        QCOMPARE(mountedWhenInteractive, std::optional<bool>(false));
        QTRY_VERIFY(screen.presentation().isPanelContentMounted());
        QTRY_VERIFY(screen.panel() && screen.panel()->isGridMounted());

        link.frames(30); // the title's fade
        const QImage open = grab(screen);
        QVERIFY(open.save(Screenshots::path(QStringLiteral("folder-open.png"))));
        QVERIFY(lightness(open, corner) < lightness(closed, corner));
        FolderOverlayView* overlay = screen.view->folderOverlay();
        const QRectF panel = overlay->panelRect();
        // Between the first row's cells lies the panel's glass; every icon cell differs from it.
        const QPointF glass(panel.left() + overlay->layout().horizontalPadding / 2,
                            panel.top() + overlay->layout().titleHeight +
                                overlay->layout().verticalPadding / 2);
        // The sample point lies half a side padding in from the left and half a vertical padding
        // below the title, where no icon stands.
        const QColor background = open.pixelColor(glass.toPoint());
        for (const SurfaceItem& item : overlay->items())
            QVERIFY2(distance(open.pixelColor(item.expanded.toPoint()), background) > 40,
                     qPrintable(item.name()));

        pressKey(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(screen.presentation().isClosing(), XvfbDisplay::timeoutMs);
        // Escape starts the closing flight while the state still holds the open folder; the
        // overlay goes away once the close has finished.
        QVERIFY(appStore.state().openFolder());
        screen.finishClose();
        QVERIFY(!screen.view->folderOverlay());
    }

    void aScrimClickClosesTheFolder() {
        FolderHub appStore(store(), 3);
        ManualFrameLink link;
        FolderScreen screen(appStore, link, QSize(1100, 760));
        waitForActive(screen);
        click(screen, screen.folderCellCentre());
        QTRY_VERIFY_WITH_TIMEOUT(appStore.state().openFolder(), XvfbDisplay::timeoutMs);
        // The opening is run to its end first, so the next click meets a folder at rest.
        screen.finishOpen();
        // The point (20, 20) is near the window's corner, outside the centred panel, so the click
        // lands on the scrim.
        click(screen, QPoint(20, 20));
        QTRY_VERIFY_WITH_TIMEOUT(screen.presentation().isClosing(), XvfbDisplay::timeoutMs);
        screen.finishClose();
        QVERIFY(!screen.view->folderOverlay());
    }
};

KORVEL_XVFB_TEST_MAIN(tst_FolderEndToEnd, QApplication, true)
#include "tst_FolderEndToEnd.moc"
