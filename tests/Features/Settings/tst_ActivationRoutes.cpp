/*
 * Checks how stored strings map to the preset an invocation source opens, and what a change writes
 * back. The tests share one JSON path in a temporary folder: they seed the file or leave it
 * absent, build defaults, preferences and routes over it in that order, then ask the routes or
 * read the file again.
 */
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/ActivationRoutes.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

class tst_ActivationRoutes : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString domainPath() const { return m_dir.filePath(QStringLiteral("domain.json")); }

    QJsonObject readDomainFile() const {
        QFile file(domainPath());
        // A file not yet written reads as an empty object.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    void writeDomainFile(const QByteArray& bytes) {
        QFile file(domainPath());
        // A failing check leaves just this helper, though Qt Test still marks the test as failed.
        // The destructor closes the file, so the bytes are written out before the caller goes on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    void init() { QFile::remove(domainPath()); }

    void freshSettingsRouteEachSourceToItsDefault() {
        UserDefaults defaults(domainPath());
        LauncherPreferences preferences(std::make_unique<LauncherPreferencesStore>(defaults));
        const ActivationRoutes routes(preferences);
        QCOMPARE(routes.preferredPreset(InvocationSource::dockIcon), ActivationPreset::panel);
        QCOMPARE(routes.preferredPreset(InvocationSource::statusBar), ActivationPreset::panel);
        QCOMPARE(routes.preset(InvocationSource::hotKey), ActivationPreset::mainWindow);
        QCOMPARE(routes.preset(InvocationSource::gesture), ActivationPreset::mainWindow);
        QVERIFY(ActivationPreset(ActivationPreset::panel).target() == ActivationPreset::Target::dockPopup);
        QVERIFY(ActivationPreset(ActivationPreset::mainWindow).target() ==
                ActivationPreset::Target::mainWindow);
    }

    void storedStringsThatNameNoPresetGiveTheSourceDefault() {
        // The unknown "window", the empty text and the wrongly cased "MainWindow" fall back to
        // their source's default. "panel" is valid and wins over the gesture's default of
        // mainWindow, so a good value survives beside bad ones.
        writeDomainFile(R"({"activationHotKey": "window", "activationDockIcon": "",
            "activationGesture": "panel", "activationStatusBar": "MainWindow"})");
        UserDefaults defaults(domainPath());
        LauncherPreferences preferences(std::make_unique<LauncherPreferencesStore>(defaults));
        const ActivationRoutes routes(preferences);
        QCOMPARE(routes.preset(InvocationSource::hotKey), ActivationPreset::mainWindow);
        QCOMPARE(routes.preset(InvocationSource::dockIcon), ActivationPreset::panel);
        QCOMPARE(routes.preset(InvocationSource::gesture), ActivationPreset::panel);
        QCOMPARE(routes.preset(InvocationSource::statusBar), ActivationPreset::panel);
    }

    void setPresetWritesOnlyTheSourcesKey() {
        UserDefaults defaults(domainPath());
        LauncherPreferences preferences(std::make_unique<LauncherPreferencesStore>(defaults));
        ActivationRoutes routes(preferences);
        // Puts an unrelated key into the file first, so the comparison shows that setPreset() adds
        // its own key and touches no other. The file is read without waiting, so writes have to
        // reach it at once.
        preferences.setGridRows(6);
        const QJsonObject before = readDomainFile();

        routes.setPreset(ActivationPreset::mainWindow, InvocationSource::statusBar);

        QJsonObject expected = before;
        expected.insert(QStringLiteral("activationStatusBar"), QStringLiteral("mainWindow"));
        QCOMPARE(readDomainFile(), expected);
        QCOMPARE(routes.preset(InvocationSource::statusBar), ActivationPreset::mainWindow);
        QCOMPARE(routes.preset(InvocationSource::dockIcon), ActivationPreset::panel);
    }
};

QTEST_GUILESS_MAIN(tst_ActivationRoutes)
#include "tst_ActivationRoutes.moc"
