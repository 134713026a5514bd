/*
 * Builds launcher values directly and compares their identity, JSON form, computed widths and sort
 * order with literal expected results. A slot ending in _data fills a table, and Qt Test runs the
 * slot of the same base name once per row, with QFETCH reading the columns by name. The cases
 * share no members, so they don't depend on each other's order. The ordering cases build on one
 * another: first comparison under an explicit locale, then the mapping from a POSIX name to a
 * locale, and last a sort that takes its locale from the process environment, which that case
 * saves and puts back.
 */
#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppNameOrder.h"
#include "Features/Launcher/Public/BackgroundStyle.h"
#include "Features/Launcher/Public/DockContainerMetrics.h"
#include "Features/Launcher/Public/LauncherItem.h"
#include "Features/Launcher/Public/LauncherNavigationMode.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTest>

#include <thread>

namespace {

// Leaves the icon default-built and, unless a third argument is given, the bundle identifier
// absent, so a test names only the fields that matter to it.
AppInfo app(const QString& name, const QString& path, std::optional<QString> bundleId = std::nullopt) {
    return AppInfo{name, IconImage(), path, std::move(bundleId)};
}

} // namespace

class tst_ModelTypes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two values with the same path are the same app even when their names differ. The hash has to
    // follow the same rule, or the set below could keep both values instead of collapsing them to
    // one.
    void appsAreIdentifiedByTheirPath() {
        const AppInfo a = app(QStringLiteral("Mail"), QStringLiteral("/Applications/Mail.app"));
        const AppInfo renamed = app(QStringLiteral("Post"), QStringLiteral("/Applications/Mail.app"));
        QCOMPARE(a, renamed);
        QCOMPARE(qHash(a), qHash(renamed));
        QCOMPARE(QSet<AppInfo>({a, renamed}).size(), 1);
        QVERIFY(!(a == app(QStringLiteral("Mail"), QStringLiteral("/Applications/Mail2.app"))));
        QCOMPARE(a.id(), QStringLiteral("/Applications/Mail.app"));
    }

    // The dot after "com.apple" is part of the match: "com.applesauce" starts with the same nine
    // characters but does not count. An app with no identifier is not a system app either.
    void systemAppsAreMarkedByTheirIdentifier() {
        QVERIFY(app({}, QStringLiteral("/a"), QStringLiteral("com.apple.mail")).isAppleSystemApp());
        QVERIFY(!app({}, QStringLiteral("/a"), QStringLiteral("com.applesauce")).isAppleSystemApp());
        QVERIFY(!app({}, QStringLiteral("/a")).isAppleSystemApp());
    }

    // An item's id is a prefix for its kind followed by the payload's own id. The folder here
    // deliberately has the app's path as its id, so "app_/A.app" and "folder_/A.app" differ by
    // prefix alone, and the two items must still compare unequal. App items inherit equality by
    // path, which is why the renamed app matches.
    void itemIdsAndEquality() {
        const AppInfo a = app(QStringLiteral("A"), QStringLiteral("/A.app"));
        const FolderInfo f{QStringLiteral("/A.app"), QStringLiteral("F"), {a}, QDateTime()};
        QCOMPARE(LauncherItem::app(a).id(), QStringLiteral("app_/A.app"));
        QCOMPARE(LauncherItem::folder(f).id(), QStringLiteral("folder_/A.app"));
        QCOMPARE(LauncherItem::empty(QStringLiteral("3")).id(), QStringLiteral("empty_3"));
        QCOMPARE(LauncherItem::empty(QStringLiteral("empty-3")),
                 LauncherItem::empty(QStringLiteral("empty-3")));
        QVERIFY(!(LauncherItem::app(a) == LauncherItem::folder(f)));
        QVERIFY(!(LauncherItem::empty(QStringLiteral("1")) == LauncherItem::empty(QStringLiteral("2"))));
        QCOMPARE(LauncherItem::app(a),
                 LauncherItem::app(app(QStringLiteral("Renamed"), QStringLiteral("/A.app"))));
        QCOMPARE(LauncherItem::empty(QStringLiteral("x")).name(), QString());
        QCOMPARE(LauncherItem::folder(f).name(), QStringLiteral("F"));
    }

    // Candidates for a comparison that may avoid building the id string. They cover what a
    // prefix-then-payload check could get wrong: a prefix with nothing after it, a payload alone,
    // the right payload behind another kind's prefix, and an id with one extra character.
    void hasIdAgreesWithId_data() {
        QTest::addColumn<QString>("candidate");
        QTest::newRow("app id") << "app_/A.app";
        QTest::newRow("folder id") << "folder_F";
        QTest::newRow("empty id") << "empty_empty-3";
        QTest::newRow("prefix only") << "app_";
        QTest::newRow("payload without prefix") << "/A.app";
        QTest::newRow("other case's prefix") << "folder_/A.app";
        QTest::newRow("longer") << "app_/A.app/";
    }

    // The expected value comes from id() itself, so the test states agreement rather than a fixed
    // answer. With three items and seven candidates, each row also checks that items other than
    // the matching one say no.
    void hasIdAgreesWithId() {
        QFETCH(QString, candidate);
        const QList<LauncherItem> items{LauncherItem::app(app(QStringLiteral("A"), QStringLiteral("/A.app"))),
                                        LauncherItem::folder(FolderInfo{QStringLiteral("F"), {}, {}, {}}),
                                        LauncherItem::empty(QStringLiteral("empty-3"))};
        for (const LauncherItem& item : items)
            QCOMPARE(item.hasId(candidate), item.id() == candidate);
    }

    // Kinds without artwork of their own still return a real image, one pixel with alpha 0,
    // instead of a null one. Comparing the folder's icon with the empty cell's shows that both
    // give an equal value.
    void foldersAndEmptyCellsShareOneTransparentIcon() {
        const IconImage icon = LauncherItem::empty(QStringLiteral("x")).icon();
        QCOMPARE(icon.size(), QSize(1, 1));
        QCOMPARE(icon.image(1).pixelColor(0, 0).alpha(), 0);
        QCOMPARE(LauncherItem::folder(FolderInfo{}).icon(), icon);
    }

    // The token is copied out in the same statement because the item it comes from is a temporary.
    // "moving-" has 7 characters, hence mid(7), and the remaining 36 are 32 hex digits plus 4
    // hyphens, so the UUID is written without braces. Comparing with toUpper() rules out
    // lower-case hex digits.
    void newEmptyTokensAreUpperCaseUuids() {
        const QString token = *LauncherItem::emptyWithNewToken(QStringLiteral("moving-")).emptyToken();
        QVERIFY(token.startsWith(QLatin1String("moving-")));
        const QString uuid = token.mid(7);
        QCOMPARE(uuid.size(), 36);
        QCOMPARE(uuid, uuid.toUpper());
        QVERIFY(!QUuid::fromString(uuid).isNull());
    }

    // Only createdAt differs between the first pair, by 100 seconds, and they stay equal. Swapping
    // the two members is enough to make folders unequal, so a reordering inside a folder is
    // visible to code that compares old and new values.
    void folderEqualityComparesMembersInOrderButNotTheDate() {
        const AppInfo a = app(QStringLiteral("A"), QStringLiteral("/A.app"));
        const AppInfo b = app(QStringLiteral("B"), QStringLiteral("/B.app"));
        const FolderInfo ab{
            QStringLiteral("f"), QStringLiteral("F"), {a, b}, QDateTime::fromSecsSinceEpoch(0)};
        FolderInfo later = ab;
        later.createdAt = QDateTime::fromSecsSinceEpoch(100);
        QCOMPARE(ab, later);
        FolderInfo ba = ab;
        ba.apps = {b, a};
        QVERIFY(!(ab == ba));
    }

    // Only the id is required. Other fields may be missing or null and then take defaults, with
    // the date falling back to the time passed in by the caller. A value that is present but has
    // the wrong type, or a date that can't be parsed, rejects the whole collection instead of
    // falling back. In the rejected rows the last three columns are placeholders that are never
    // read.
    void collectionDecoding_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<bool>("dateIsNow");

        QTest::newRow("only id") << QByteArray(R"({"id":"c"})") << true << QString() << QStringList() << true;
        QTest::newRow("nulls count as missing")
            << QByteArray(R"({"id":"c","name":null,"members":null,"order":null,"updatedAt":null})") << true
            << QString() << QStringList() << true;
        QTest::newRow("full")
            << QByteArray(
                   R"({"id":"c","name":"Work","members":["/A.app"],"order":[],"updatedAt":"2024-05-01T10:00:00Z"})")
            << true << QStringLiteral("Work") << QStringList{QStringLiteral("/A.app")} << false;
        QTest::newRow("no id") << QByteArray(R"({"name":"x"})") << false << QString() << QStringList()
                               << false;
        QTest::newRow("members is a string")
            << QByteArray(R"({"id":"c","members":"/A.app"})") << false << QString() << QStringList() << false;
        QTest::newRow("member of wrong type")
            << QByteArray(R"({"id":"c","members":[1]})") << false << QString() << QStringList() << false;
        QTest::newRow("date that does not parse") << QByteArray(R"({"id":"c","updatedAt":"yesterday"})")
                                                  << false << QString() << QStringList() << false;
        QTest::newRow("name of wrong type")
            << QByteArray(R"({"id":"c","name":3})") << false << QString() << QStringList() << false;
    }

    void collectionDecoding() {
        QFETCH(QByteArray, text);
        QFETCH(bool, decodes);
        // A fixed time keeps the fallback check exact: a missing date must equal this value, while
        // the "full" row's date in May 2024 must not.
        const QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
        const auto collection = AppCollection::fromJson(QJsonDocument::fromJson(text).object(),
                                                        AppCollection::DateCoding::iso8601(), now);
        QCOMPARE(collection.has_value(), decodes);
        // Leaves before the dereferences below, which would be undefined on an empty optional.
        if (!decodes)
            return;
        QFETCH(QString, name);
        QFETCH(QStringList, members);
        QFETCH(bool, dateIsNow);
        QCOMPARE(collection->id, QStringLiteral("c"));
        QCOMPARE(collection->name, name);
        QCOMPARE(collection->members, members);
        QCOMPARE(collection->updatedAt == now, dateIsNow);
    }

    // Unlike a folder, a collection includes its date in equality, as the one-second change at the
    // end shows, so the round trip also proves that the date survives. The time is a whole number
    // of seconds: 1,700,000,000 seconds after the epoch is written as 2023-11-14T22:13:20Z.
    void collectionRoundTripsThroughJson() {
        const AppCollection c{QStringLiteral("c"),
                              QStringLiteral("Work"),
                              {QStringLiteral("/A.app")},
                              {QStringLiteral("/A.app")},
                              QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};
        const QJsonObject object = c.toJson(AppCollection::DateCoding::iso8601());
        // QJsonObject returns its keys in sorted order, so this list is alphabetical whatever
        // order they were inserted in.
        QCOMPARE(object.keys(), (QStringList{"id", "members", "name", "order", "updatedAt"}));
        QCOMPARE(object.value("updatedAt").toString(), QStringLiteral("2023-11-14T22:13:20Z"));
        QCOMPARE(AppCollection::fromJson(object, AppCollection::DateCoding::iso8601()), c);
        AppCollection touched = c;
        touched.updatedAt = touched.updatedAt.addSecs(1);
        QVERIFY(!(touched == c));
    }

    // The fallback applies to an empty name only. A single space is a name like any other and is
    // shown untrimmed.
    void collectionDisplayName() {
        AppCollection c;
        QCOMPARE(c.displayName(), QStringLiteral("Untitled"));
        c.name = QStringLiteral(" ");
        QCOMPARE(c.displayName(), QStringLiteral(" "));
    }

    // The rows fit page = columns * cell + 4 * (columns - 1). For 10 columns that is 724 + 36 =
    // 760. For 8 columns a 760-wide page would need cells of 91.5, so the cell stops at 78 and the
    // page shrinks to 624 + 28 = 652. For 20 it would need 34.2, so the cell stops at 50 and the
    // page grows to 1000 + 76 = 1076. Column counts below 2 are raised to 2 first, giving 156 + 4
    // = 160.
    void dockPageWidths_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cell");
        QTest::addColumn<double>("page");
        QTest::newRow("negative counts as 2") << -3 << 78.0 << 160.0;
        QTest::newRow("1 counts as 2") << 1 << 78.0 << 160.0;
        QTest::newRow("8 clamps to 78") << 8 << 78.0 << 652.0;
        QTest::newRow("10 unclamped") << 10 << 72.4 << 760.0;
        QTest::newRow("20 clamps to 50") << 20 << 50.0 << 1076.0;
    }

    void dockPageWidths() {
        QFETCH(int, columns);
        QFETCH(double, cell);
        QFETCH(double, page);
        // QCOMPARE on doubles allows a tiny relative error, so 72.4 needn't match to the last bit.
        QCOMPARE(DockContainerMetrics::cellWidth(columns), cell);
        QCOMPARE(DockContainerMetrics::pageWidth(columns), page);
    }

    // Parsing is case-sensitive and gives an empty optional for unknown text, with no default case
    // chosen. Callers therefore have to pick their own fallback for a stored value that is not
    // recognised.
    void enumerationsReadOnlyExactRawValues() {
        QCOMPARE(BackgroundStyle::fromRawValue(u"system"),
                 std::optional<BackgroundStyle>(BackgroundStyle::system));
        QVERIFY(!BackgroundStyle::fromRawValue(u"Glass"));
        QCOMPARE(BackgroundStyle(BackgroundStyle::custom).rawValue(), QStringLiteral("custom"));
        QCOMPARE(BackgroundStyle::allCases().size(), 3);
        QCOMPARE(LauncherNavigationMode::fromRawValue(u"scroll"),
                 std::optional<LauncherNavigationMode>(LauncherNavigationMode::scroll));
        QVERIFY(!LauncherNavigationMode::fromRawValue(u"paged"));
        QCOMPARE(LauncherNavigationMode(LauncherNavigationMode::pagination).id(),
                 QStringLiteral("pagination"));
    }

    // "Mail" at /2 and "mail" at /4 compare equal when case is ignored, so only a stable sort
    // guarantees that /2 stays ahead. Paths are compared instead of names because they tell those
    // two apart.
    void nameOrderIsCaseInsensitiveAndStable() {
        QList<AppInfo> apps{app(QStringLiteral("notes"), QStringLiteral("/1")),
                            app(QStringLiteral("Mail"), QStringLiteral("/2")),
                            app(QStringLiteral("calendar"), QStringLiteral("/3")),
                            app(QStringLiteral("mail"), QStringLiteral("/4"))};
        AppNameOrder::sort(apps);
        QStringList paths;
        for (const AppInfo& a : apps)
            paths << a.url;
        QCOMPARE(paths, (QStringList{"/3", "/2", "/4", "/1"}));
    }

    // In each row the first name must sort before the second under the given locale. An empty
    // locale selects the root collation, and a locale that can't be matched behaves the same way.
    void nameCollation_data() {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Accented letters sort beside their base letter, not after Z.
        QTest::newRow("root: é beside e") << QByteArray() << "Téléchargements"
                                          << "Torrent";
        QTest::newRow("root: Ü beside U") << QByteArray() << "Über"
                                          << "XTerm";
        QTest::newRow("root: case ignored") << QByteArray() << "apple"
                                            << "Banana";
        QTest::newRow("German: Ü beside U") << QByteArray("de_DE") << "Über"
                                            << "XTerm";
        // Swedish sorts Ü as Y, after X.
        QTest::newRow("Swedish: Ü as Y") << QByteArray("sv_SE") << "XTerm"
                                         << "Über";
        QTest::newRow("unknown locale: the root") << QByteArray("xx_YY") << "Éditeur"
                                                  << "Fichiers";
    }
    // Checking both directions catches a comparison that gives the same sign whichever way round
    // it is called. The last check needs exactly 0 for names differing in case alone, which a
    // stable sort relies on to keep their order.
    void nameCollation() {
        QFETCH(QByteArray, locale);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(AppNameOrder::compare(first, second, locale) < 0);
        QVERIFY(AppNameOrder::compare(second, first, locale) > 0);
        QCOMPARE(AppNameOrder::compare(first.toUpper(), first, locale), 0);
    }

    // Everything from the first "." or "@" is cut off, so "sr_RS.UTF-8@latin" becomes "sr_RS". "C"
    // and "POSIX", with or without a codeset as in "C.UTF-8", map to the empty name, which is the
    // root collation in the comparison above.
    void collationLocaleOfAPosixName_data() {
        QTest::addColumn<QByteArray>("posix");
        QTest::addColumn<QByteArray>("icu");
        QTest::newRow("C") << QByteArray("C") << QByteArray();
        QTest::newRow("C.UTF-8") << QByteArray("C.UTF-8") << QByteArray();
        QTest::newRow("POSIX") << QByteArray("POSIX") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("codeset") << QByteArray("fr_FR.UTF-8") << QByteArray("fr_FR");
        QTest::newRow("modifier") << QByteArray("de_DE@euro") << QByteArray("de_DE");
        QTest::newRow("both") << QByteArray("sr_RS.UTF-8@latin") << QByteArray("sr_RS");
    }
    void collationLocaleOfAPosixName() {
        QFETCH(QByteArray, posix);
        QFETCH(QByteArray, icu);
        QCOMPARE(AppNameOrder::collationLocale(posix), icu);
    }

    // The process's collator follows LC_ALL, then LC_COLLATE, then LANG; under C it is the root
    // collation, not the code-point order. Each thread builds its collator once, so each case sorts
    // on a thread of its own.
    void sortFollowsTheEnvironmentsCollation_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcCollate");
        QTest::addColumn<QStringList>("sorted");
        // Plain code-point order would give Torrent, Téléchargements, XTerm, Über, so this row
        // tells the root collation apart from it in both pairs.
        QTest::newRow("C") << QByteArray("C") << QByteArray()
                           << QStringList{"Téléchargements", "Torrent", "Über", "XTerm"};
        // LC_ALL is set to an empty string here, and the lookup has to treat that as unset and go
        // on to LC_COLLATE.
        QTest::newRow("Swedish collation") << QByteArray() << QByteArray("sv_SE.UTF-8")
                                           << QStringList{"Téléchargements", "Torrent", "XTerm", "Über"};
    }
    void sortFollowsTheEnvironmentsCollation() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcCollate);
        QFETCH(QStringList, sorted);
        // The environment belongs to the whole process, so the old values are kept and restored
        // for whatever runs next.
        const QByteArray savedAll = qgetenv("LC_ALL");
        const QByteArray savedCollate = qgetenv("LC_COLLATE");
        qputenv("LC_ALL", lcAll);
        qputenv("LC_COLLATE", lcCollate);
        QList<AppInfo> apps;
        for (const char* name : {"XTerm", "Über", "Torrent", "Téléchargements"})
            apps.append(app(QString::fromUtf8(name), QStringLiteral("/") + QString::fromUtf8(name)));
        // The variables must be set before this thread starts, since its collator is built during
        // the sort. Joining at once makes it fine to read the list afterwards and to change the
        // environment again.
        std::thread([&apps] { AppNameOrder::sort(apps); }).join();
        // Restored before the comparison, because a failing QCOMPARE returns from the function and
        // would skip these lines.
        qputenv("LC_ALL", savedAll);
        qputenv("LC_COLLATE", savedCollate);
        QStringList names;
        for (const AppInfo& a : apps)
            names << a.name;
        QCOMPARE(names, sorted);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ModelTypes)
#include "tst_ModelTypes.moc"
