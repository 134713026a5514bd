#include "Features/Settings/Public/ActivationGestureKind.h"
#include "Features/Settings/Public/AppIconMode.h"
#include "Features/Settings/Public/AppearancePreference.h"
#include "Features/Settings/Public/InvocationSource.h"
#include "Features/Settings/Public/LauncherDisplayMode.h"

#include <QTest>

// The titles of the settings' enumerations come from the built bundle's English strings table.
class tst_SettingsTitles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titlesComeFromTheMainBundle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("invocation") << InvocationSource(InvocationSource::statusBar).title()
                                    << "Menu bar icon";
        QTest::newRow("preset") << ActivationPreset(ActivationPreset::mainWindow).title() << "Main page";
        QTest::newRow("appearance") << AppearancePreference(AppearancePreference::system).title()
                                    << "Follow system appearance";
        QTest::newRow("display mode")
            << LauncherDisplayMode(LauncherDisplayMode::pop).title() << "Dock popup";
        QTest::newRow("gesture") << ActivationGestureKind(ActivationGestureKind::fourFingerTap).title()
                                 << "Four-finger tap";
        QTest::newRow("icon mode") << AppIconMode(AppIconMode::defaultIcon).title() << "Default";
    }

    void titlesComeFromTheMainBundle() {
        QFETCH(QString, title);
        QFETCH(QString, expected);
        QCOMPARE(title, expected);
    }
};

QTEST_GUILESS_MAIN(tst_SettingsTitles)
#include "tst_SettingsTitles.moc"
