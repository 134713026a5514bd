// The library page as a new user meets it: the program's delegate on its own X server with openbox,
// the default preferences (no app grid, the library on), a fresh home with app bundles whose
// executables leave a marker file, and a collections file with collections of 1, 4, 8 and 20 apps
// and three apps in none. Clicks and keys come through the X server (xdotool); the drag in an open
// card is played as window events on the manual frame clock.
#include "App/AppDelegate.h"
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Navigation/LauncherPagingController.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Features/Launcher/Presentation/Workspace/Library/CollectionAppsGrid.h"
#include "Features/Launcher/Presentation/Workspace/Library/CollectionAppsGridModel.h"
#include "Features/Launcher/Presentation/Workspace/Library/DragPreviewLayer.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurface.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurfaceModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"
#include "Platform/Display/SharedFrameLink.h"
#include "Support/BundleWriter.h"
#include "Support/MainQueueTurns.h"
#include "Support/ManualFrameLink.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"
#include "Window/LauncherPanel.h"
#include "Window/LauncherWindowController.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTest>

namespace {

constexpr int waitMs = XvfbDisplay::timeoutMs;

struct Collection {
    QString id;
    QString name;
    QStringList apps;
};

// Whether two colours differ by more than the glass lets the backdrop vary under it.
bool differs(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 48;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_LibraryEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_LibraryEndToEnd(XvfbDisplay& display)
        : m_display(display) {}

private:
    XvfbDisplay& m_display;
    QString m_apps;
    QString m_marker;
    QList<Collection> m_collections;
    QStringList m_loose;
    std::unique_ptr<AppDelegate> m_delegate;

    QString containersFile() const {
        return Paths::programData() + QStringLiteral("/DockContainers/containers.json");
    }

    // A bundle whose icon is a rounded square of its own hue with a light disc, and whose executable
    // writes its name into the marker file.
    QString writeApp(const QString& name, int hue) {
        const QString path = BundleWriter(m_apps, name).icon().write();
        QImage icon(256, 256, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(16, 16, 224, 224), 52, 52);
        QLinearGradient fill(0, 16, 0, 240);
        fill.setColorAt(0, QColor::fromHsv(hue, 150, 245));
        fill.setColorAt(1, QColor::fromHsv(hue, 210, 200));
        painter.fillPath(shape, fill);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawEllipse(QRectF(88, 88, 80, 80));
        painter.end();
        if (!icon.save(path + QStringLiteral("/Contents/Resources/AppIcon.png")))
            return {};
        QFile exe(path + QStringLiteral("/Contents/MacOS/") + name);
        if (!exe.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        exe.write(QStringLiteral("#!/bin/sh\necho '%1' >> '%2'\n").arg(name, m_marker).toUtf8());
        return path;
    }

    LauncherPanel& window() const { return *m_delegate->windowController().window(); }
    LibrarySurface& surface() const {
        auto* surface = window().findChild<LibrarySurface*>();
        Q_ASSERT(surface);
        return *surface;
    }
    LibrarySurfaceModel& model() const { return *window().findChild<LibrarySurfaceModel*>(); }
    LauncherView& launcherView() const { return *window().findChild<LauncherView*>(); }
    int section(const QString& title) const {
        const auto& sections = model().sections();
        for (int index = 0; index < sections.size(); ++index) {
            if (sections[index].title == title)
                return index;
        }
        return -1;
    }
    bool windowShown() const {
        return m_delegate->windowController().isWindowVisible() &&
               !m_delegate->windowController().isWindowTransitioning() &&
               m_display.isViewable(window().windowHandle()->winId());
    }
    bool windowFocused() const { return m_display.activeWindow() == window().windowHandle()->winId(); }
    bool settled() const { return surface().isVisible() && !surface().isAnimating(); }

    QImage screen() const { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    QPoint global(const QPointF& inSurface) const { return surface().mapToGlobal(inSurface.toPoint()); }
    QPoint inWindow(const QPointF& inSurface) const {
        return surface().mapTo(&window(), inSurface.toPoint());
    }
    // A point on a card's glass, in its left padding: not on an icon.
    QPointF onGlass(int card) const {
        const QRectF quadrant = surface().quadrantRect(card, 0);
        return {quadrant.left() - surface().metrics().cardPadding / 2, quadrant.center().y()};
    }
    void click(const QPoint& global) const {
        m_display.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
    }
    void key(const QString& name) const {
        m_display.run(QStringLiteral("xdotool"), {QStringLiteral("key"), name});
    }
    LibraryPageHost& host() const { return *window().findChild<LibraryPageHost*>(); }
    // The page's area on the screen, between the search row and the bottom inset.
    QRect page() const {
        const QRect area = host().contentRect();
        return QRect(host().mapToGlobal(area.topLeft()), area.size());
    }
    // Turns the mouse wheel over the page until `rect` (in surface coordinates) shows whole.
    bool reveal(const QRectF& rect) const {
        const QPoint over = page().center();
        for (int notch = 0; notch < 60; ++notch) {
            const QRect shown = page();
            const QRect wanted(global(rect.topLeft()), global(rect.bottomRight()));
            if (shown.contains(wanted))
                return true;
            const bool down = wanted.bottom() > shown.bottom();
            m_display.run(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(over.x()), QString::number(over.y()),
                           QStringLiteral("click"), down ? QStringLiteral("5") : QStringLiteral("4")});
            // The notch has moved the page; at its end it moves no further.
            if (!QTest::qWaitFor([&] { return global(rect.topLeft()) != wanted.topLeft(); }, waitMs))
                return page().contains(wanted);
        }
        return false;
    }
    void saveWindowShot(const QString& name) const {
        const QRect frame(window().mapToGlobal(QPoint(0, 0)), window().size());
        QVERIFY(screen().copy(frame).save(Screenshots::path(name)));
    }
    bool showLauncher() {
        m_delegate->showMainWindow();
        return QTest::qWaitFor([this] { return windowShown() && windowFocused() && settled(); }, waitMs);
    }
    bool openCard(const QString& title) {
        const int card = section(title);
        if (!reveal(surface().cardFrames()[card].adjusted(0, 0, 0, -30)))
            return false;
        click(global(onGlass(card)));
        return QTest::qWaitFor(
            [&] { return model().expandedIndex() == card && settled() && surface().grid().isVisible(); },
            waitMs);
    }
    QStringList gridPaths() const {
        QStringList paths;
        for (const AppInfo& app : model().collectionGrid()->apps())
            paths.append(app.url);
        return paths;
    }
    QStringList storedOrder(const QString& id) const {
        const QJsonArray collections = QJsonDocument::fromJson(readAll(containersFile()))
                                           .object()
                                           .value(QStringLiteral("collections"))
                                           .toArray();
        for (const QJsonValue& value : collections) {
            const QJsonObject collection = value.toObject();
            if (collection.value(QStringLiteral("id")).toString() != id)
                continue;
            QStringList order;
            for (const QJsonValue& path : collection.value(QStringLiteral("order")).toArray())
                order.append(path.toString());
            return order;
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase() {
        m_apps = QDir::homePath() + QStringLiteral("/Fixture Apps");
        m_marker = QDir::homePath() + QStringLiteral("/opened.txt");
        m_collections = {{QStringLiteral("writing"), QStringLiteral("Writing"), {}},
                         {QStringLiteral("photo"), QStringLiteral("Photo"), {}},
                         {QStringLiteral("developer"), QStringLiteral("Developer"), {}},
                         {QStringLiteral("games"), QStringLiteral("Games"), {}}};
        const QList<int> sizes{1, 4, 8, 20};
        int hue = 0;
        for (qsizetype index = 0; index < m_collections.size(); ++index) {
            for (int n = 1; n <= sizes[index]; ++n) {
                const QString path = writeApp(QStringLiteral("%1 %2").arg(m_collections[index].name).arg(n),
                                              (hue += 37) % 360);
                QVERIFY(!path.isEmpty());
                m_collections[index].apps.append(path);
            }
        }
        for (const char* name : {"Atlas", "Compass", "Ledger"}) {
            const QString path = writeApp(QString::fromLatin1(name), (hue += 37) % 360);
            QVERIFY(!path.isEmpty());
            m_loose.append(path);
        }

        AppCollectionStore store(containersFile());
        for (const Collection& collection : std::as_const(m_collections)) {
            QVERIFY(store.upsert({collection.id, collection.name, collection.apps, collection.apps,
                                  QDateTime::currentDateTimeUtc()}));
        }

        // The search folder holds the fixtures; every other setting keeps its default.
        UserDefaults& defaults = UserDefaults::standard();
        defaults.setStringList(QStringLiteral("customApplicationSearchPaths"), {m_apps});
        defaults.setStringList(QStringLiteral("defaultApplicationSearchPaths"), {});
        defaults.setBool(QStringLiteral("defaultApplicationSearchPathsSeeded"), true);

        m_delegate = std::make_unique<AppDelegate>(AppDelegate::Launch{{QStringLiteral("Korvel")}, {}});
        m_delegate->applicationDidFinishLaunching();
        LauncherViewModel& appStore = m_delegate->appStore();
        QVERIFY(!appStore.preferences().showsAppGrid());
        QVERIFY(appStore.preferences().showsAppLibrary());
        QTRY_COMPARE_WITH_TIMEOUT(appStore.state().apps().size(), 36, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(appStore.state().libraryCollections().size(), 4, waitMs);
        // The launch popup comes up first for a new user; the launcher window is the subject here.
        QTRY_VERIFY_WITH_TIMEOUT(m_delegate->dockContainerPanel().isVisible(), waitMs);
        m_delegate->dockContainerPanel().hideImmediately();
    }

    void cleanupTestCase() { m_delegate.reset(); }

    // Five cards: one per collection, then the apps in none. Each shows its first apps; the 8-app
    // card's overflow tile counts 1, the 20-app card's 13.
    void theClosedCardsShowTheirFirstApps() {
        QVERIFY(showLauncher());
        QCOMPARE(window().objectName(), LibrarySurfaceModel::launcherWindowName);
        const auto& sections = model().sections();
        QCOMPARE(sections.size(), 5);
        QVERIFY(sections.last().isUnassigned);
        const QList<int> filled{1, 4, 4, 4, 3};
        // Whether card `card` shows an icon over its glass in exactly its filled quadrants.
        const auto iconsShow = [&](int card) {
            const QImage shot = screen();
            const QColor glass = shot.pixelColor(global(onGlass(card)));
            for (int quadrant = 0; quadrant < 4; ++quadrant) {
                const QRectF rect = surface().quadrantRect(card, quadrant);
                // Below the icon's light disc; the fourth quadrant of a card of 5 or more holds small
                // icons: the first of them.
                const double mini = surface().metrics().miniCell();
                const QPointF firstMini =
                    rect.topLeft() + QPointF(rect.width() / 2 - mini / 2, rect.height() / 2 - mini / 2);
                const QPointF probe = quadrant == 3 && sections[card].apps.size() > 4
                                          ? firstMini + QPointF(0, mini * 0.3)
                                          : rect.center() + QPointF(0, rect.height() * 0.25);
                if (differs(shot.pixelColor(global(probe)), glass) != (quadrant < filled[card]))
                    return false;
            }
            return true;
        };
        // The page opens at its top: the first card shows without scrolling.
        QVERIFY(page().contains(global(surface().cardFrames()[0].bottomRight())));
        QTRY_VERIFY_WITH_TIMEOUT(iconsShow(0), waitMs);
        saveWindowShot(QStringLiteral("library-closed.png"));
        for (int card = 0; card < sections.size(); ++card) {
            QVERIFY(reveal(surface().cardFrames()[card]));
            QTRY_VERIFY2_WITH_TIMEOUT(iconsShow(card), qPrintable(sections[card].title), waitMs);
        }
        const auto overflow = [&](const QString& title) {
            const int card = section(title);
            return surface().toolTipAt(surface().overflowRect(card).center());
        };
        QVERIFY2(overflow(QStringLiteral("Developer")).startsWith(QStringLiteral("1 ")),
                 qPrintable(overflow(QStringLiteral("Developer"))));
        QVERIFY2(overflow(QStringLiteral("Games")).startsWith(QStringLiteral("13 ")),
                 qPrintable(overflow(QStringLiteral("Games"))));
    }

    // A click on the 20-app card opens it in a row of its own with every app and the collapse tile;
    // Escape closes the card and leaves the window up.
    void aClickOpensTheCardAndEscapeClosesIt() {
        QVERIFY(openCard(QStringLiteral("Games")));
        const int card = section(QStringLiteral("Games"));
        // The open card holds the launcher's scroll and pointer input: no page turns.
        QCOMPARE(launcherView().paging().arbiter().owner(), InteractionArbiter::Owner::library);
        QCOMPARE(surface().cardFrames()[card].width(), surface().metrics().expandedWidth());
        const CollectionAppsGrid& grid = surface().grid();
        QCOMPARE(grid.findChildren<LauncherCellView*>().size(), 20);
        const QRectF tile = surface().gridCellRect(card, 20);
        QCOMPARE(grid.collapseTile()->geometry().size(), tile.size().toSize());
        // Every cell shows its app over the glass, and the tile its soft square: the page scrolls
        // the open card through, down to its last row.
        const auto cellShows = [&](int index) {
            const QImage shot = screen();
            const QRectF cell = surface().gridCellRect(card, index);
            const QPointF below = cell.center() + QPointF(0, cell.height() * 0.25);
            const QPointF beside(cell.right() + surface().metrics().iconSpacing() / 2, below.y());
            return differs(shot.pixelColor(global(below)), shot.pixelColor(global(beside)));
        };
        for (int index = 0; index < 20; ++index) {
            QVERIFY(reveal(surface().gridCellRect(card, index)));
            QTRY_VERIFY2_WITH_TIMEOUT(cellShows(index), qPrintable(QString::number(index)), waitMs);
        }
        QVERIFY(reveal(tile));
        QTRY_VERIFY_WITH_TIMEOUT(screen().pixelColor(global(tile.center())) !=
                                     screen().pixelColor(global(tile.topLeft() + QPointF(2, 2))),
                                 waitMs);
        saveWindowShot(QStringLiteral("library-expanded.png"));

        QTRY_VERIFY_WITH_TIMEOUT(windowFocused(), waitMs);
        key(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!model().expandedID(), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(launcherView().paging().arbiter().allowsPageTurn(), waitMs);
        // Whatever the Escape set off has run: the window stays.
        runMainQueueTurns(2);
        QVERIFY(windowShown());
        // The second Escape reaches the launcher, which hides its window.
        key(QStringLiteral("Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->windowController().isWindowVisible(), waitMs);
    }

    // Dragging the first app of the 8-app card two slots on: the grid reorders live, nothing is
    // stored until the drop, and the drop stores the new order once.
    void aDragInTheOpenCardStoresTheNewOrderAtTheDrop() {
        QVERIFY(showLauncher());
        QVERIFY(openCard(QStringLiteral("Developer")));
        const int card = section(QStringLiteral("Developer"));
        const QStringList before = gridPaths();
        QCOMPARE(before, m_collections[2].apps);
        const QByteArray stored = readAll(containersFile());
        const QDateTime storedAt = QFileInfo(containersFile()).lastModified();

        QVERIFY(reveal(surface().gridCellRect(card, 0).united(surface().gridCellRect(card, 3))));
        QVERIFY(!SharedFrameLink::shared().isRunning());
        ManualFrameLink link;
        QWindow* handle = window().windowHandle();
        const QPoint from = inWindow(surface().gridCellRect(card, 0).center());
        // Past the middle of the third cell: the dragged app goes after it.
        const QRectF third = surface().gridCellRect(card, 2);
        const QPoint to = inWindow(third.center() + QPointF(third.width() * 0.25, 0));
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        const int steps = 12;
        for (int step = 1; step <= steps; ++step) {
            QTest::mouseMove(handle, from + (to - from) * step / steps);
            link.frame();
        }
        link.frames(6);
        LauncherDragController* drag = model().dragController();
        QVERIFY(drag);
        QVERIFY(drag->isDragging());
        const QStringList live = gridPaths();
        QCOMPARE(live.indexOf(before[0]), 2);
        QCOMPARE(live.mid(0, 2), (QStringList{before[1], before[2]}));
        // The dragged app's own cell is empty; its picture follows the pointer above the cards.
        QVERIFY(surface().grid().cell(QStringLiteral("app_") + before[0])->content().isDimmed);
        const LauncherDragPreviewView& preview = surface().previewLayer().preview();
        QVERIFY(preview.isVisible());
        QVERIFY(QLineF(preview.center(), surface().mapFrom(&window(), QPointF(to))).length() < 1.5);
        // The page holds the launcher's input while the drag runs; nothing is stored yet.
        QCOMPARE(launcherView().paging().arbiter().owner(), InteractionArbiter::Owner::library);
        QCOMPARE(readAll(containersFile()), stored);

        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        link.frames(40);
        QVERIFY(!drag->isDragging());
        QCOMPARE(storedOrder(QStringLiteral("developer")).mid(0, live.size()), live);
        const QDateTime writtenAt = QFileInfo(containersFile()).lastModified();
        QVERIFY(writtenAt >= storedAt);
        const QByteArray written = readAll(containersFile());
        link.frames(60);
        QCoreApplication::processEvents();
        QCOMPARE(readAll(containersFile()), written);
        QCOMPARE(gridPaths(), live);
    }

    // The apps in no collection do not drag, but a click opens one: the window hides and the app
    // starts.
    void theUnassignedCardDoesNotDragButOpensAnApp() {
        QVERIFY(openCard(model().sections().last().title));
        const int card = int(model().sections().size()) - 1;
        const QStringList before = gridPaths();
        QCOMPARE(before, m_loose);
        QVERIFY(reveal(surface().gridCellRect(card, 1)));
        QWindow* handle = window().windowHandle();
        const QPoint from = inWindow(surface().gridCellRect(card, 1).center());
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(handle, from + QPoint(step * 8, 0));
        QVERIFY(model().dragController());
        QVERIFY(!model().dragController()->isDragging());
        QTest::mouseMove(handle, from);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from);
        QCOMPARE(gridPaths(), before);
        QTRY_VERIFY_WITH_TIMEOUT(!m_delegate->windowController().isWindowVisible(), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_marker), waitMs);
        QCOMPARE(readAll(m_marker).trimmed(), QByteArray("Compass"));
    }
};

KORVEL_XVFB_TEST_MAIN(tst_LibraryEndToEnd, QApplication, true)
#include "tst_LibraryEndToEnd.moc"
