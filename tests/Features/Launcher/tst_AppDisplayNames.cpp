/*
 * Checks how user-chosen app names are loaded, applied to apps and written back, using a real
 * UserDefaults over a JSON file in a temporary directory. Each test first seeds the defaults, then
 * builds an AppDisplayNameStore on them, directly or inside an AppDisplayNames that owns it.
 * Results are checked both through the returned values and by reading the file back separately.
 * All tests use the same file path, so it is removed after every run to keep one case from seeing
 * another's names.
 */
#include "Features/Launcher/Application/AppDisplayNames.h"
#include "Features/Launcher/Data/AppDisplayNameStore.h"
#include "Host/UserDefaults.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The bundle identifier is always filled in, so that a test can notice when resolving a name
// removes it.
AppInfo app(const QString& name, const QString& path) {
    return AppInfo{name, IconImage(), path, QStringLiteral("com.example.") + name};
}

// Reads the file itself instead of asking UserDefaults, so it sees what has really reached the
// disk. An unreadable file, a missing key and an empty dictionary all give the same empty object.
QJsonObject storedOverrides(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(in.readAll()).object().value(AppDisplayNameStore::defaultsKey).toObject();
}

} // namespace

class tst_AppDisplayNames : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString domainFile() const { return m_dir.filePath(QStringLiteral("domain.json")); }

private Q_SLOTS:
    // Qt Test calls this after each test function and after each data row, including failed ones.
    void cleanup() { QFile::remove(domainFile()); }

    // Stored paths are matched after normalising, so a trailing slash or a "." segment still finds
    // /Apps/Foo.app. The identifier is dropped only when the override really changes the name:
    // "Bar" for Foo clears it, while an override of "Foo" leaves the app as it was.
    void resolve_data() {
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<bool>("keepsIdentifier");
        QTest::newRow("override differs") << "/Apps/Foo.app"
                                          << "Bar"
                                          << "Bar" << false;
        QTest::newRow("override equals name") << "/Apps/Foo.app"
                                              << "Foo"
                                              << "Foo" << true;
        QTest::newRow("stored with trailing slash") << "/Apps/Foo.app/"
                                                    << "Bar"
                                                    << "Bar" << false;
        QTest::newRow("stored with dot segment") << "/Apps/./Foo.app"
                                                 << "Bar"
                                                 << "Bar" << false;
        QTest::newRow("other app") << "/Apps/Other.app"
                                   << "Bar"
                                   << "Foo" << true;
    }

    void resolve() {
        QFETCH(QString, storedPath);
        QFETCH(QString, storedName);
        QFETCH(QString, expectedName);
        QFETCH(bool, keepsIdentifier);
        UserDefaults defaults(domainFile());
        // Stored before the store is built, so that the override is already there when it loads.
        defaults.setDictionary(AppDisplayNameStore::defaultsKey, QJsonObject{{storedPath, storedName}});
        AppDisplayNames names(std::make_unique<AppDisplayNameStore>(defaults));

        // The second app has no override and must come back in second place with its name intact,
        // which shows that an override reaches only the app with its path.
        const AppInfo original = app(QStringLiteral("Foo"), QStringLiteral("/Apps/Foo.app"));
        const QList<AppInfo> resolved =
            names.resolve(QList<AppInfo>{original, app(QStringLiteral("Z"), QStringLiteral("/Apps/Z.app"))});
        QCOMPARE(resolved.size(), 2);
        QCOMPARE(resolved[0].name, expectedName);
        QCOMPARE(resolved[0].url, original.url);
        QCOMPARE(resolved[0].bundleIdentifier.has_value(), keepsIdentifier);
        QCOMPARE(resolved[1].name, QStringLiteral("Z"));
    }

    // Loading trims names, drops those left blank and normalises the path keys, so three stored
    // entries become two. This cleaning happens in memory only.
    void loadingDropsBlankNamesAndRejectsWrongTypes() {
        UserDefaults defaults(domainFile());
        defaults.setDictionary(
            AppDisplayNameStore::defaultsKey,
            QJsonObject{{"/A.app", "  Alpha \n"}, {"/B.app", "   "}, {"/C.app/", "Gamma"}});
        AppDisplayNameStore store(defaults);
        const QHash<QString, QString> expected{{"/A.app", "Alpha"}, {"/C.app", "Gamma"}};
        QCOMPARE(store.overrides(), expected);
        // Loading does not rewrite what is stored.
        QCOMPARE(storedOverrides(domainFile()).size(), 3);

        // One value of the wrong type discards the whole dictionary: the valid "Alpha" entry is
        // lost along with the number. A plain string in place of the dictionary likewise loads as
        // no overrides.
        defaults.setDictionary(AppDisplayNameStore::defaultsKey,
                               QJsonObject{{"/A.app", "Alpha"}, {"/B.app", 3}});
        QVERIFY(AppDisplayNameStore(defaults).overrides().isEmpty());
        defaults.setString(AppDisplayNameStore::defaultsKey, QStringLiteral("nonsense"));
        QVERIFY(AppDisplayNameStore(defaults).overrides().isEmpty());
    }

    // A change writes out the full cleaned set, not just the entry that changed. The first call
    // adds /C.app, and the same write drops the blank /B.app and stores /A.app/ under its
    // normalised key.
    void settingAndRemovingWritesTheWholeDictionary() {
        UserDefaults defaults(domainFile());
        defaults.setDictionary(AppDisplayNameStore::defaultsKey,
                               QJsonObject{{"/B.app", "   "}, {"/A.app/", "Old"}});
        AppDisplayNames names(std::make_unique<AppDisplayNameStore>(defaults));

        names.setNameOverride(QStringLiteral("  New  "), QStringLiteral("/C.app"));
        QCOMPARE(storedOverrides(domainFile()), (QJsonObject{{"/A.app", "Old"}, {"/C.app", "New"}}));

        // The trailing slash leads to the existing /A.app entry, so it is replaced and no second
        // one appears. A blank name removes an override just as std::nullopt does below.
        names.setNameOverride(QStringLiteral("Renamed"), QStringLiteral("/A.app/"));
        names.setNameOverride(QStringLiteral(" "), QStringLiteral("/C.app"));
        QCOMPARE(storedOverrides(domainFile()), (QJsonObject{{"/A.app", "Renamed"}}));

        names.setNameOverride(std::nullopt, QStringLiteral("/A.app"));
        QCOMPARE(storedOverrides(domainFile()), QJsonObject());
        // With the override gone, the app's own name shows through again.
        QCOMPARE(names.resolve(app(QStringLiteral("Foo"), QStringLiteral("/A.app"))).name,
                 QStringLiteral("Foo"));
    }
};

QTEST_GUILESS_MAIN(tst_AppDisplayNames)
#include "tst_AppDisplayNames.moc"
