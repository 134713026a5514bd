#include "Features/Launcher/Presentation/LauncherView.h"
#include "Support/HubFixture.h"
#include "Support/Screenshots.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// The launcher's content until the grid and the library page are drawn: the surface the settings
// switch on, as text.
class tst_LauncherView : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    static AppInfo app(const QString& name) {
        return AppInfo{name, IconImage(), QStringLiteral("/Apps/%1.app").arg(name), std::nullopt};
    }

private Q_SLOTS:
    void showsTheSwitchedOnSurface() {
        HubFixture launcher(m_dir.filePath(QStringLiteral("Data.store")));
        launcher.hub.state().setApps(
            {app(QStringLiteral("Atlas")), app(QStringLiteral("Mail")), app(QStringLiteral("Notes"))});
        launcher.hub.state().setLibraryCollections({{QStringLiteral("c1"),
                                                     QStringLiteral("Work"),
                                                     {QStringLiteral("/Apps/Mail.app")},
                                                     {},
                                                     QDateTime::currentDateTimeUtc()}});
        launcher.preferences.setHiddenAppPaths({QStringLiteral("/Apps/Notes.app")});
        LauncherView view(launcher.hub);
        // By default only the library page is on: its sections, without hidden apps.
        // Work holds Mail; the apps in no collection are Atlas alone, Notes being hidden.
        QCOMPARE(view.placeholderLines().size(), 2);
        QCOMPARE(view.placeholderLines().at(0), QStringLiteral("Work (1)"));
        QVERIFY(view.placeholderLines().at(1).endsWith(QStringLiteral(" (1)")));
        view.setDisplayTraits({DisplayTraits::Surface::window});
        view.resize(640, 400);
        QVERIFY(view.grab().save(Screenshots::path(QStringLiteral("LauncherView-library.png"))));
        launcher.preferences.setShowsAppGrid(true);
        QCOMPARE(view.placeholderLines(), (QStringList{"Atlas", "Mail"}));
        launcher.preferences.setShowsAppGrid(false);
        launcher.preferences.setShowsAppLibrary(false);
        QVERIFY(view.placeholderLines().isEmpty());
    }
};

QTEST_MAIN(tst_LauncherView)
#include "tst_LauncherView.moc"
