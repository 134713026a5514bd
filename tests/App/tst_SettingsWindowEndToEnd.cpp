// The settings window as a user meets it: the application delegate on its own X server with
// openbox, in a fresh home with fixture apps and two collections; checked with xwininfo, xprop and
// wmctrl, and on the screen as the X server shows it.
#include "App/AppDelegate.h"
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Features/Settings/Presentation/CollectionIconDeck.h"
#include "Features/Settings/Presentation/SettingsView.h"
#include "Host/UserDefaults.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Support/BundleWriter.h"
#include "Support/ScreenReadback.h"
#include "Support/Screenshots.h"
#include "Support/XvfbDisplay.h"
#include "Window/LauncherPanel.h"
#include "Window/LauncherWindowController.h"
#include "Window/SettingsWindowController.h"
#include "Window/SystemChromeController.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

constexpr int waitMs = XvfbDisplay::timeoutMs;
const QString above = QStringLiteral("_NET_WM_STATE_ABOVE");

// Relative luminance and contrast ratio, as the web's accessibility guidelines define them.
double luminance(const QColor& color) {
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace

class tst_SettingsWindowEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_SettingsWindowEndToEnd(XvfbDisplay& display)
        : m_display(display)
        , m_screen(display.display()) {}

private:
    XvfbDisplay& m_display;
    ScreenReadback m_screen;
    QTemporaryDir m_apps;
    std::unique_ptr<AppDelegate> m_delegate;

    AppDelegate& launched() {
        m_delegate = std::make_unique<AppDelegate>(AppDelegate::Launch{{QStringLiteral("Korvel")}, {}});
        m_delegate->applicationDidFinishLaunching();
        // The launch popup comes up once the first scan is in, over whatever window is there; the
        // settings window is the subject here.
        DockContainerPanelController& popup = m_delegate->dockContainerPanel();
        if (QTest::qWaitFor([&] { return popup.isVisible(); }, waitMs))
            popup.hideImmediately();
        return *m_delegate;
    }
    SettingsWindowController& settings() { return m_delegate->settingsWindowController(); }
    quint64 settingsID() { return settings().window()->windowHandle()->winId(); }
    quint64 launcherID() { return m_delegate->windowController().window()->windowHandle()->winId(); }
    bool presented() { return m_delegate->appStore().state().isSettingsPresented(); }
    bool chromeHasSettings() {
        return m_delegate->systemChrome().secondarySurfaces().contains(SystemChromeSurface::settings);
    }
    bool openSettings() {
        m_delegate->openSettings();
        return QTest::qWaitFor([this] { return m_display.isViewable(settingsID()); }, waitMs);
    }
    bool launcherAbove(bool expected) {
        return QTest::qWaitFor([&] { return m_display.netWmState(launcherID()).contains(above) == expected; },
                               waitMs);
    }

private Q_SLOTS:
    void initTestCase() {
        for (const char* name : {"Atlas", "Mail", "Notes", "Photos", "Maps"})
            QVERIFY(!BundleWriter(m_apps.path(), QString::fromLatin1(name)).icon().write().isEmpty());
        UserDefaults& defaults = UserDefaults::standard();
        defaults.removePersistentDomain();
        defaults.setStringList(QStringLiteral("customApplicationSearchPaths"), {m_apps.path()});
        defaults.setStringList(QStringLiteral("defaultApplicationSearchPaths"), {});
        defaults.setBool(QStringLiteral("defaultApplicationSearchPathsSeeded"), true);
        defaults.setBool(QStringLiteral("showsAppGrid"), true);
        AppCollectionStore store;
        const auto path = [this](const char* name) {
            return m_apps.filePath(QString::fromLatin1(name) + QStringLiteral(".app"));
        };
        QVERIFY(store.upsert({QStringLiteral("work"),
                              QStringLiteral("Work"),
                              {path("Mail"), path("Notes"), path("Atlas")},
                              {},
                              QDateTime::currentDateTimeUtc()}));
        QVERIFY(store.upsert({QStringLiteral("trips"),
                              QStringLiteral("Trips"),
                              {path("Maps")},
                              {},
                              QDateTime::currentDateTimeUtc()}));
    }
    void cleanup() { m_delegate.reset(); }

    void settingsStayAboveTheLauncherAndShowTheDockPopupPage() {
        AppDelegate& delegate = launched();
        QVERIFY(QTest::qWaitFor([&] { return delegate.appStore().state().apps().size() == 5; }, waitMs));
        delegate.requestShowWindow();
        QVERIFY(QTest::qWaitFor([this] { return m_display.isViewable(launcherID()); }, waitMs));
        QVERIFY(launcherAbove(true));

        QVERIFY(openSettings());
        QVERIFY(presented());
        QVERIFY(chromeHasSettings());
        QCOMPARE(m_display.windowGeometry(settingsID()).width(), 720);
        QVERIFY(
            QTest::qWaitFor([this] { return m_display.netWmState(settingsID()).contains(above); }, waitMs));
        QVERIFY(launcherAbove(false));

        SettingsView* view = settings().settingsView();
        view->sidebar()->setCurrentRow(4);
        QCOMPARE(view->selection(), SettingsModule::dockPopup);
        const QList<CollectionIconDeck*> decks = view->page()->findChildren<CollectionIconDeck*>();
        QVERIFY(decks.size() >= 2);
        // The first shown deck's first icon is drawn on the screen: its centre is not the plate
        // behind it, once the page's paint has reached the server.
        QWidget* window = settings().window();
        CollectionIconDeck* first = nullptr;
        QVERIFY(QTest::qWaitFor(
            [&] {
                const auto shown = std::find_if(decks.cbegin(), decks.cend(), [](CollectionIconDeck* deck) {
                    return !deck->visibleRegion().isEmpty();
                });
                first = shown == decks.cend() ? nullptr : *shown;
                return first != nullptr;
            },
            waitMs));
        const QPoint centre = first->mapTo(window, first->slotRect(0).center().toPoint());
        const QColor plate = AppColor::surface(first->palette());
        QImage shot;
        QColor seen;
        const bool iconShows = QTest::qWaitFor(
            [&] {
                shot = m_screen.area(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
                seen = shot.pixelColor(centre);
                return qAbs(seen.red() - plate.red()) + qAbs(seen.green() - plate.green()) +
                           qAbs(seen.blue() - plate.blue()) >
                       60;
            },
            waitMs);
        QVERIFY(shot.save(Screenshots::path(QStringLiteral("settings-dock-popup.png"))));
        QVERIFY2(iconShows, qPrintable(seen.name()));

        // The window manager's close button.
        m_display.run(QStringLiteral("wmctrl"), {QStringLiteral("-ic"), QString::number(settingsID())});
        QVERIFY(QTest::qWaitFor([this] { return !m_display.isViewable(settingsID()); }, waitMs));
        QVERIFY(!presented());
        QVERIFY(!chromeHasSettings());
        QVERIFY(launcherAbove(true));
    }

    // Each page chosen with a click on its sidebar row, as the X server shows the window, written to
    // build/screenshots/: the row is selected and stands out, its title is legible on it, and the
    // page beside it draws its controls.
    void everyPageIsShownWhenItsRowIsClicked_data() {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("file");
        QTest::newRow("general") << "general"
                                 << "settings-general.png";
        QTest::newRow("gesture") << "gesture"
                                 << "settings-gesture.png";
        QTest::newRow("keyboard") << "keyboard"
                                  << "settings-keyboard.png";
        QTest::newRow("main window") << "mainWindow"
                                     << "settings-main-window.png";
        QTest::newRow("apps") << "apps"
                              << "settings-apps.png";
        QTest::newRow("icon") << "icon"
                              << "settings-icon.png";
        QTest::newRow("about") << "about"
                               << "settings-about.png";
    }
    void everyPageIsShownWhenItsRowIsClicked() {
        QFETCH(QString, module);
        QFETCH(QString, file);
        UserDefaults::standard().setBool(QStringLiteral("keyboardNavigationEnabled"), true);
        launched();
        QVERIFY(openSettings());
        QWidget* window = settings().window();
        SettingsView* view = settings().settingsView();
        QListWidget* sidebar = view->sidebar();
        const SettingsModule target = *SettingsModule::fromRawValue(module);
        const int row = int(SettingsModule::allCases().indexOf(target));
        const QRect rowRect = sidebar->visualItemRect(sidebar->item(row));
        const QPoint click = sidebar->viewport()->mapTo(window, rowRect.center());
        m_display.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(settingsID()),
                       QString::number(click.x()), QString::number(click.y()), QStringLiteral("click"),
                       QStringLiteral("1")});
        QVERIFY(QTest::qWaitFor([&] { return view->selection() == target; }, waitMs));
        QCOMPARE(sidebar->currentRow(), row);
        // Away from the row, so the pointer's hover does not tint it.
        m_display.run(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(settingsID()),
                       QString::number(window->width() - 4), QString::number(window->height() - 4)});
        QVERIFY(QTest::qWaitFor([&] { return !sidebar->viewport()->underMouse(); }, waitMs));
        QWidget* page = view->page();
        QVERIFY(page);
        // The window's inner area as the screen shows it once the page's paint has reached the server:
        // something is drawn in the page beside the sidebar, not one colour throughout.
        QImage shot;
        const auto pixel = [&](QWidget* widget, QPoint point) {
            return shot.pixelColor(widget->mapTo(window, point));
        };
        const auto pageVaries = [&] {
            const QColor first = pixel(page, QPoint(20, 20));
            for (int y = 20; y < std::min(220, page->height()); y += 3)
                for (int x = 20; x < page->width() - 20; x += 3)
                    if (pixel(page, QPoint(x, y)) != first)
                        return true;
            return false;
        };
        const bool varied = QTest::qWaitFor(
            [&] {
                shot = m_screen.area(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
                return pageVaries();
            },
            waitMs);
        QVERIFY(shot.save(Screenshots::path(file)));

        // The selected row against the empty sidebar below the rows, and its title against the row.
        const QColor fill = pixel(sidebar->viewport(), QPoint(rowRect.left() + 3, rowRect.center().y()));
        const QColor sidebarBackground = pixel(sidebar, QPoint(sidebar->width() / 2, sidebar->height() - 8));
        QVERIFY2(contrast(fill, sidebarBackground) >= 1.3,
                 qPrintable(fill.name() + QStringLiteral(" on ") + sidebarBackground.name()));
        double text = 1;
        for (int y = rowRect.top(); y <= rowRect.bottom(); ++y)
            for (int x = rowRect.left() + 28; x < rowRect.right(); ++x)
                text = std::max(text, contrast(pixel(sidebar->viewport(), QPoint(x, y)), fill));
        QVERIFY2(text >= 4.5, qPrintable(QString::number(text)));

        // Nothing cut off at the right: the page fits the width beside the sidebar.
        QVERIFY2(page->width() <= page->parentWidget()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(page->width()).arg(page->parentWidget()->width())));
        QVERIFY(varied);
    }

    void aMovedWindowKeepsItsFrameOverARestart() {
        launched();
        QVERIFY(openSettings());
        QVERIFY(QTest::qWaitFor(
            [this] { return m_display.windowGeometry(settingsID()) == settings().window()->geometry(); },
            waitMs));
        const QPoint placed = m_display.windowGeometry(settingsID()).topLeft();
        m_display.run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(settingsID()),
                                                  QStringLiteral("150"), QStringLiteral("130")});
        // Moved once the window manager and the program both see the new place (the centred first place
        // can lie beyond 150, 130 too, so it must have changed).
        QVERIFY(QTest::qWaitFor(
            [&] {
                const QRect seen = m_display.windowGeometry(settingsID());
                return seen.topLeft() != placed && seen.x() >= 150 && seen.y() >= 130 &&
                       seen == settings().window()->geometry();
            },
            waitMs));
        // The place is what comes back; the height follows the page shown, which may still be settling.
        const QPoint moved = m_display.windowGeometry(settingsID()).topLeft();
        settings().window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(settings().window(), waitMs));
        QTest::keyClick(settings().settingsView(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([this] { return !m_display.isViewable(settingsID()); }, waitMs));
        QVERIFY(!presented());
        QVERIFY(!chromeHasSettings());

        m_delegate.reset();
        launched();
        QVERIFY(openSettings());
        QVERIFY(QTest::qWaitFor([&] { return m_display.windowGeometry(settingsID()).topLeft() == moved; },
                                waitMs));
        QCOMPARE(m_display.windowGeometry(settingsID()).topLeft(), moved);
    }
};

KORVEL_XVFB_TEST_MAIN(tst_SettingsWindowEndToEnd, QApplication, true)
#include "tst_SettingsWindowEndToEnd.moc"
