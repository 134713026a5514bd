// The README names settings the way the settings file spells them: a user who follows it must get
// what it says. Every name in double quotes written in lower camel case ("showsAppGrid") is taken
// for a settings key, wherever it stands in the README.
#include "Features/Settings/Public/LauncherPreferenceKey.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

class tst_ReadmeSettingsKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyQuotedKeyIsOneTheProgramReads() {
        QFile readme(QStringLiteral(KORVEL_SOURCE_DIR "/README.md"));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        QSet<QString> keys;
        for (const LauncherPreferenceKey& key : LauncherPreferenceKey::allCases())
            keys.insert(key.rawValue());
        const QRegularExpression quoted(QStringLiteral("\"([a-z][a-z0-9]*[A-Z][A-Za-z0-9]*)\""));
        QStringList named;
        for (const QRegularExpressionMatch& match : quoted.globalMatch(text)) {
            named.append(match.captured(1));
            QVERIFY2(keys.contains(match.captured(1)),
                     qPrintable(match.captured(1) + QStringLiteral(" is no settings key")));
        }
        // The README does name settings: the test reads what it should.
        QVERIFY(named.contains(QStringLiteral("showsAppGrid")));
        QVERIFY(named.contains(QStringLiteral("keyboardNavigationEnabled")));
        QVERIFY(named.contains(QStringLiteral("hotKeyKeyCode")));
    }
};

QTEST_GUILESS_MAIN(tst_ReadmeSettingsKeys)
#include "tst_ReadmeSettingsKeys.moc"
