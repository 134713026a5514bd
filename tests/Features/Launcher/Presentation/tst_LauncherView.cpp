#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPagedHost.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurfaceModel.h"
#include "Support/HubFixture.h"
#include "Support/Screenshots.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

// The launcher's content: the library page alone by default, the grid's placeholder text when the
// settings switch the grid on.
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
        view.setDisplayTraits({DisplayTraits::Surface::window});
        view.resize(640, 400);
        view.show();
        // By default only the library page is on: its cards, without hidden apps.
        // Work holds Mail; the apps in no collection are Atlas alone, Notes being hidden.
        QVERIFY(view.libraryHost().isVisible());
        const auto& sections = view.libraryHost().model().sections();
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(0).title, QStringLiteral("Work"));
        QCOMPARE(sections.at(1).apps.size(), 1);
        QVERIFY(view.placeholderLines().isEmpty());
        QVERIFY(view.grab().save(Screenshots::path(QStringLiteral("LauncherView-library.png"))));
        launcher.preferences.setShowsAppGrid(true);
        QVERIFY(!view.libraryHost().isVisible());
        QCOMPARE(view.placeholderLines(), (QStringList{"Atlas", "Mail"}));
        launcher.preferences.setShowsAppGrid(false);
        launcher.preferences.setShowsAppLibrary(false);
        QVERIFY(!view.libraryHost().isVisible());
        QVERIFY(view.placeholderLines().isEmpty());
    }
};

QTEST_MAIN(tst_LauncherView)
#include "tst_LauncherView.moc"
