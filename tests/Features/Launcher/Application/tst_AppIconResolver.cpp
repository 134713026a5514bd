/*
 * Checks which apps are picked for one section, given a section id, the collections, the hidden
 * paths, the path of the own bundle and a limit. A table of rows feeds one test function, which
 * keeps the catalog and the own path fixed. An unknown or absent id falls back to the first
 * collection, and with no collections the result is empty.
 */
#include "Features/Launcher/Application/AppIconResolver.h"

#include <QTest>

namespace {

AppInfo app(const QString& name) {
    return {name, {}, QStringLiteral("/Apps/%1.app").arg(name), std::nullopt};
}

QStringList names(const QList<AppInfo>& apps) {
    QStringList result;
    for (const AppInfo& app : apps)
        result.append(app.name);
    return result;
}

const QList<AppInfo> catalog{app("A"), app("B"), app("C"), app("D"), app("E"), app("Self")};

QList<AppCollection> collections() {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Self with its trailing slash and Gone, which is not in the catalog, are there to be dropped;
    // C and A remain, in member order.
    return {{"work", "Work", {"/Apps/C.app", "/Apps/A.app", "/Apps/Self.app/", "/Apps/Gone.app"}, {}, now},
            {"play", "Play", {"/Apps/B.app"}, {}, now}};
}

} // namespace

class tst_AppIconResolver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sectionApps_data();
    void sectionApps();
};

void tst_AppIconResolver::sectionApps_data() {
    QTest::addColumn<std::optional<QString>>("id");
    QTest::addColumn<QList<AppCollection>>("given");
    QTest::addColumn<QSet<QString>>("hidden");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expected");
    const QSet<QString> none;
    // Qt Test checks the type of each cell against its column, so a bare std::nullopt would not
    // fit a std::optional<QString> column.
    const std::optional<QString> noID;
    QTest::newRow("a collection, the own bundle left out in any spelling")
        << std::optional<QString>("work") << collections() << none << 9 << QStringList{"C", "A"};
    QTest::newRow("another collection")
        << std::optional<QString>("play") << collections() << none << 9 << QStringList{"B"};
    QTest::newRow("an id that names none: the first")
        << std::optional<QString>("gone") << collections() << none << 9 << QStringList{"C", "A"};
    QTest::newRow("no id: the first") << noID << collections() << none << 9 << QStringList{"C", "A"};
    // "work" claims C, A and Self and "play" claims B, which leaves D and E.
    QTest::newRow("the apps in no collection")
        << std::optional<QString>("unassigned") << collections() << none << 9 << QStringList{"D", "E"};
    // Hidden paths are compared as they stand: "/Apps/D.app" hides D, but "/Apps/E.app/" with its
    // slash does not match E.
    QTest::newRow("hidden paths as the apps carry them")
        << std::optional<QString>("unassigned") << collections()
        << QSet<QString>{"/Apps/D.app", "/Apps/E.app/"} << 9 << QStringList{"E"};
    QTest::newRow("limited") << std::optional<QString>("work") << collections() << none << 1
                             << QStringList{"C"};
    QTest::newRow("no collections") << std::optional<QString>("work") << QList<AppCollection>{} << none << 9
                                    << QStringList{};
}

void tst_AppIconResolver::sectionApps() {
    QFETCH(std::optional<QString>, id);
    QFETCH(QList<AppCollection>, given);
    QFETCH(QSet<QString>, hidden);
    QFETCH(int, limit);
    QFETCH(QStringList, expected);
    const std::optional<QString> self = QStringLiteral("/Apps/Self.app");
    QCOMPARE(names(AppIconResolver::sectionApps(id, given, catalog, hidden, self, limit)), expected);
}

QTEST_GUILESS_MAIN(tst_AppIconResolver)
#include "tst_AppIconResolver.moc"
