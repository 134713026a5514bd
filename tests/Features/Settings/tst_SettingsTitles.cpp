#include "Features/Settings/Public/ActivationGestureKind.h"
#include "Features/Settings/Public/AppIconMode.h"
#include "Features/Settings/Public/AppearancePreference.h"
#include "Features/Settings/Public/InvocationSource.h"
#include "Features/Settings/Public/LauncherDisplayMode.h"

#include <QFile>
#include <QTest>

// The titles of the settings' enumerations come from the built bundle's English strings table.
class tst_SettingsTitles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void titlesComeFromTheMainBundle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");
        QTest::newRow("invocation") << InvocationSource(InvocationSource::statusBar).title() << "Tray icon";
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

    // The texts name what they act on on this desktop: the tray icon, the panels, the file
    // manager, the touchpad, a second start; shortcuts are written out ("Super+Alt+Space").
    void noTextNamesWhatThisDesktopLacks_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("en") << "en"
                            << QStringList{"menu bar", "Dock icon", "Finder", "trackpad", "⌘", "⌥", "⌃", "⇧"};
        QTest::newRow("zh-Hans") << "zh-Hans"
                                 << QStringList{"菜单栏", "程序坞图标", "访达", "触控板", "⌘", "⌥", "⌃", "⇧"};
    }
    void noTextNamesWhatThisDesktopLacks() {
        QFETCH(QString, language);
        QFETCH(QStringList, words);
        QFile file(QStringLiteral(KORVEL_TEST_BUNDLE_DIR "/Contents/Resources/%1.lproj/Localizable.strings")
                       .arg(language));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 100);
        // The keys stay as they are; the texts after them are what the user reads.
        for (const QString& line : lines) {
            const QString text = line.section(QStringLiteral("\" = \""), 1);
            for (const QString& word : words)
                QVERIFY2(!text.contains(word, Qt::CaseInsensitive), qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(tst_SettingsTitles)
#include "tst_SettingsTitles.moc"
