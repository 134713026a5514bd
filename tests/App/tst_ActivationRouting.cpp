/*
 * Checks how a request to open, close or toggle the launcher turns into one effect on the main
 * window or the popup. The first test goes the whole way: it stores a route as text in a settings
 * file, lets the preferences resolve it to a preset, and passes that preset with a situation to
 * the toggle. The other tests hand a preset straight to the routing functions, so they need no
 * settings. The data functions hold the decision tables, and each row of them runs as a case of
 * its own.
 */
#include "App/ActivationRouting.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/ActivationRoutes.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"

#include <QTemporaryDir>
#include <QTest>

using ActivationRouting::Effect;
using ActivationRouting::Situation;

// Lets the test columns hold these types, since column values travel as QVariant. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Situation)

namespace {

// The preference key of each source's stored route.
QString routeKey(InvocationSource source) {
    // There is no default branch, so the compiler can warn when a source is added without a key
    // here.
    switch (source) {
    case InvocationSource::dockIcon:
        return QStringLiteral("activationDockIcon");
    case InvocationSource::statusBar:
        return QStringLiteral("activationStatusBar");
    case InvocationSource::hotKey:
        return QStringLiteral("activationHotKey");
    case InvocationSource::gesture:
        return QStringLiteral("activationGesture");
    }
    // Reached only by a value outside the four sources, which the cast from int in the test would
    // let through.
    return {};
}

} // namespace

// The temporary folder lives as long as the test object and collects one settings file per row of
// the first test.
class tst_ActivationRouting : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Every source, with its route stored (or not, or unreadable), in every situation: one effect.
    void activationFromASource_data() {
        // The source travels as an int and is cast back in the test, so its type needs no metatype
        // declaration.
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("storedRoute");
        QTest::addColumn<bool>("windowVisible");
        QTest::addColumn<bool>("appActive");
        QTest::addColumn<bool>("popupVisible");
        QTest::addColumn<Effect>("effect");
        // Source, stored text (null: nothing stored), the route it resolves to.
        struct Route {
            InvocationSource source;
            const char* name;
            QString stored;
            // The expected outcome of resolving the stored text; it picks the matching cases and
            // is not handed to the code under test.
            bool toPanel;
        };
        // Dock and status bar fall back to the popup, hot key and gesture to the window. Text that
        // is not understood gives the source's own fallback, and letter case counts: "PANEL" for
        // the hot key still means the window.
        const QList<Route> routes = {
            {InvocationSource::dockIcon, "dock", {}, true},
            {InvocationSource::dockIcon, "dock", QStringLiteral("mainWindow"), false},
            {InvocationSource::dockIcon, "dock", QStringLiteral("Window"), true},
            {InvocationSource::statusBar, "status", {}, true},
            {InvocationSource::statusBar, "status", QStringLiteral("mainWindow"), false},
            {InvocationSource::statusBar, "status", QStringLiteral(""), true},
            {InvocationSource::hotKey, "hotkey", {}, false},
            {InvocationSource::hotKey, "hotkey", QStringLiteral("panel"), true},
            {InvocationSource::hotKey, "hotkey", QStringLiteral("PANEL"), false},
            {InvocationSource::gesture, "gesture", {}, false},
            {InvocationSource::gesture, "gesture", QStringLiteral("panel"), true},
            {InvocationSource::gesture, "gesture", QStringLiteral("window"), false},
        };
        // Route to the popup, window visible, application active, popup visible → effect.
        struct Case {
            bool toPanel, visible, active, popup;
            Effect effect;
        };
        // With the popup as route only its own visibility decides. With the window as route the
        // popup is ignored: not visible gives show, visible but inactive gives bring to front,
        // visible and active gives hide.
        const QList<Case> cases = {
            {false, false, false, false, Effect::showMainWindow},
            {false, false, true, false, Effect::showMainWindow},
            {false, false, false, true, Effect::showMainWindow},
            {false, false, true, true, Effect::showMainWindow},
            {false, true, false, false, Effect::bringMainWindowToFront},
            {false, true, false, true, Effect::bringMainWindowToFront},
            {false, true, true, false, Effect::hideMainWindow},
            {false, true, true, true, Effect::hideMainWindow},
            {true, false, false, false, Effect::presentPanel},
            {true, true, false, false, Effect::presentPanel},
            {true, false, true, false, Effect::presentPanel},
            {true, true, true, false, Effect::presentPanel},
            {true, false, false, true, Effect::hidePanel},
            {true, true, false, true, Effect::hidePanel},
            {true, false, true, true, Effect::hidePanel},
            {true, true, true, true, Effect::hidePanel},
        };
        for (const Route& route : routes) {
            for (const Case& c : cases) {
                // Each of the 12 routes meets just the 8 cases for its own surface, which makes 96
                // rows.
                if (c.toPanel != route.toPanel)
                    continue;
                // The name must differ for each row, because the test also uses it as the file
                // name. A typical one is "dock route=default visible=0 active=0 popup=0"; a stored
                // empty text shows as "route=" with nothing after it.
                QTest::addRow("%s route=%s visible=%d active=%d popup=%d", route.name,
                              route.stored.isNull() ? "default" : qPrintable(route.stored), c.visible,
                              c.active, c.popup)
                    << int(route.source) << route.stored << c.visible << c.active << c.popup << c.effect;
            }
        }
    }
    void activationFromASource() {
        QFETCH(int, source);
        QFETCH(QString, storedRoute);
        QFETCH(bool, windowVisible);
        QFETCH(bool, appActive);
        QFETCH(bool, popupVisible);
        QFETCH(Effect, effect);
        // A file per row keeps a route stored by one row from being read by the next.
        const QString domain = m_dir.filePath(QStringLiteral("%1.json").arg(QTest::currentDataTag()));
        UserDefaults defaults(domain);
        // Null means nothing is stored, while an empty text is stored as such; isEmpty() would
        // merge the two and lose the status bar row with "".
        if (!storedRoute.isNull())
            defaults.setString(routeKey(InvocationSource::Value(source)), storedRoute);
        LauncherPreferences preferences(std::make_unique<LauncherPreferencesStore>(defaults));
        const ActivationPreset route =
            ActivationRoutes(preferences).preferredPreset(InvocationSource::Value(source));
        // The last member says the main window may be shown; the next test covers it being false.
        QCOMPARE(ActivationRouting::toggle(route, {windowVisible, appActive, popupVisible, true}), effect);
    }

    void disabledMainWindowIsNeverShown() {
        const Situation hidden{false, true, false, false};
        QCOMPARE(ActivationRouting::toggle(ActivationPreset::mainWindow, hidden), Effect::nothing);
        QCOMPARE(ActivationRouting::open(ActivationPreset::mainWindow, hidden), Effect::nothing);
        // A window still up when both surfaces were switched off can be put away.
        QCOMPARE(ActivationRouting::toggle(ActivationPreset::mainWindow, {true, true, false, false}),
                 Effect::hideMainWindow);
        // Switching the main window off does not touch the popup's route.
        QCOMPARE(ActivationRouting::toggle(ActivationPreset::panel, hidden), Effect::presentPanel);
    }

    void gestures_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<bool>("toPanel");
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<Effect>("effect");
        const Situation nothingUp{false, false, false, true};
        const Situation windowInFront{true, true, false, true};
        const Situation windowBehind{true, false, false, true};
        const Situation popupUp{false, false, true, true};
        QTest::newRow("open popup") << "open" << true << nothingUp << Effect::presentPanel;
        QTest::newRow("open popup already up") << "open" << true << popupUp << Effect::nothing;
        QTest::newRow("open window") << "open" << false << nothingUp << Effect::showMainWindow;
        QTest::newRow("open window in front") << "open" << false << windowInFront << Effect::nothing;
        // Being visible is not enough for "open" to do nothing: the application must be active
        // too.
        QTest::newRow("open window behind")
            << "open" << false << windowBehind << Effect::bringMainWindowToFront;
        QTest::newRow("close popup") << "close" << true << popupUp << Effect::hidePanel;
        // A gesture looks at its own surface, so a window in front does not count as something for
        // the popup's close to act on.
        QTest::newRow("close popup not up") << "close" << true << windowInFront << Effect::nothing;
        // Close hides a window that is behind, where toggle would bring the same window to the
        // front.
        QTest::newRow("close window") << "close" << false << windowBehind << Effect::hideMainWindow;
        QTest::newRow("close window not up") << "close" << false << popupUp << Effect::nothing;
    }
    void gestures() {
        QFETCH(QString, gesture);
        QFETCH(bool, toPanel);
        QFETCH(Situation, situation);
        const ActivationPreset route = toPanel ? ActivationPreset::panel : ActivationPreset::mainWindow;
        // QTEST fetches the expected value from the "effect" column itself. A gesture text other
        // than "open" is taken as close.
        QTEST(gesture == QLatin1String("open") ? ActivationRouting::open(route, situation)
                                               : ActivationRouting::close(route, situation),
              "effect");
    }
};

QTEST_GUILESS_MAIN(tst_ActivationRouting)
#include "tst_ActivationRouting.moc"
