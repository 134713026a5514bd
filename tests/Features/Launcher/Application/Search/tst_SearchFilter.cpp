/*
 * Checks the launcher search: which items a query finds, in which order, and how an evaluator
 * delivers the answers. A filter first builds a name index from the app list and the folders, then
 * matches the items of a grid against it, so an item without an index entry cannot be found.
 * Results are compared as lists of ids, which shows both their order and any duplicates. The last
 * two tests use the evaluator, whose answers arrive through a callback and need a running event
 * loop.
 */
#include "Features/Launcher/Application/Search/SearchFilter.h"
#include "Features/Launcher/Application/Search/SearchQueryEvaluator.h"

#include <QSet>
#include <QTest>

namespace {

AppInfo app(const QString& name) {
    // The path is derived from the name, so two calls with the same name describe the same app.
    // The tests rely on this for an app that is both on the grid and in a folder.
    return AppInfo{name, IconImage(), QStringLiteral("/Applications/") + name + QStringLiteral(".app"), {}};
}

FolderInfo folder(const QString& id, const QString& name, const QList<AppInfo>& apps) {
    return FolderInfo{id, name, apps, QDateTime::currentDateTimeUtc()};
}

QStringList ids(const QList<LauncherItem>& items) {
    QStringList result;
    for (const LauncherItem& item : items)
        result << item.id();
    return result;
}

// Must mirror the path built in app() with the prefix that item ids carry, otherwise no
// expectation matches.
QString appID(const QString& name) {
    return QStringLiteral("app_/Applications/") + name + QStringLiteral(".app");
}

// A grid of names in several scripts: Latin, Chinese, German with accents and Cyrillic, one folder.
struct Fixture {
    // Members are initialized in the order they are declared, and the items below read apps and
    // tools, so both must stay above them.
    QList<AppInfo> apps{app("Safari"),
                        app("微信"),
                        app("Wecker"),
                        app("Übersicht"),
                        app("Телеграм"),
                        app("Weixin Helper"),
                        app("Visual Studio Code"),
                        app("Photos")};
    // Safari is also on the grid itself, which gives the duplicate case. Wetter and Terminal exist
    // only inside this folder.
    FolderInfo tools = folder("f1", "Werkzeuge", {app("Wetter"), app("Terminal"), app("Safari")});
    // The index in this list is the grid position used for ranking. The hole at 2 counts, so
    // Wecker is at 3 and the folder at 4.
    QList<LauncherItem> items{LauncherItem::app(apps[0]),     LauncherItem::app(apps[1]),
                              LauncherItem::empty("empty-2"), LauncherItem::app(apps[2]),
                              LauncherItem::folder(tools),    LauncherItem::app(apps[3]),
                              LauncherItem::app(apps[4]),     LauncherItem::app(apps[5]),
                              LauncherItem::app(apps[6]),     LauncherItem::app(apps[7])};

    // The index is built anew on each call, so no test can affect another through it.
    SearchFilter filter() const {
        SearchFilter filter;
        filter.buildIndex(apps, {tools});
        return filter;
    }
};

} // namespace

class tst_SearchFilter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void ranks_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        // "we": Wecker and Werkzeuge (1, positions 3 and 4), the folder's Wetter (1, at 4),
        // Weixin Helper (1, at 7), then 微信 by its pinyin (3, at 1).
        QTest::newRow("prefix across scripts") << "  WE \n"
                                               << QStringList{appID("Wecker"), "folder_f1", appID("Wetter"),
                                                              appID("Weixin Helper"), appID("微信")};
        // The initials of the two characters match. Weixin Helper does not, since its own initials
        // are w and h.
        QTest::newRow("pinyin initials") << "wx" << QStringList{appID("微信")};
        // A match at the start of the name itself ranks before one by pinyin, although 微信 stands
        // earlier on the grid.
        QTest::newRow("pinyin full") << "weixin" << QStringList{appID("Weixin Helper"), appID("微信")};
        QTest::newRow("hanzi") << "信" << QStringList{appID("微信")};
        QTest::newRow("german without umlaut") << "uber" << QStringList{appID("Übersicht")};
        QTest::newRow("german with umlaut") << "über" << QStringList{appID("Übersicht")};
        QTest::newRow("cyrillic in latin") << "telegr" << QStringList{appID("Телеграм")};
        QTest::newRow("cyrillic typed") << "граМ" << QStringList{appID("Телеграм")};
        // Both members sit at the folder's position: Terminal begins with the query (1), Wetter
        // holds it inside (4).
        QTest::newRow("prefix before inside") << "ter" << QStringList{appID("Terminal"), appID("Wetter")};
        // The initials of the three words are v, s and c, and a query may match from inside them,
        // not only from the first.
        QTest::newRow("initials inside") << "sc" << QStringList{appID("Visual Studio Code")};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }

    void ranks() {
        QFETCH(QString, query);
        const Fixture fixture;
        // The empty braces pass no hidden check, so nothing is left out.
        QTEST(ids(fixture.filter().filter(fixture.items, query, {})), "expected");
    }

    void blankQueryReturnsTheWholeGrid() {
        const Fixture fixture;
        // Nothing is filtered or ranked for a blank query: the hole stays in place and folder
        // members are not listed on their own.
        for (const QString& query : {QString(), QStringLiteral("   "), QStringLiteral("\n\t ")})
            QCOMPARE(ids(fixture.filter().filter(fixture.items, query, {})), ids(fixture.items));
    }

    void memberAlreadyOnTheGridIsFoundOnce() {
        // Safari is on the grid at 0 and in the folder at 4: one result, at the grid's position.
        const Fixture fixture;
        QCOMPARE(ids(fixture.filter().filter(fixture.items, QStringLiteral("safari"), {})),
                 QStringList{appID("Safari")});
    }

    void hiddenAppsAreNeverFound() {
        const Fixture fixture;
        // The check is asked about app paths. The last entry resembles a path for the folder's
        // name but has no effect, so the folder is still found while its member Wetter is not.
        const QSet<QString> hidden{fixture.apps[2].url, QStringLiteral("/Applications/Wetter.app"),
                                   QStringLiteral("/Applications/Werkzeuge")};
        const auto hiddenCheck = [hidden](const QString& path) { return hidden.contains(path); };
        QCOMPARE(ids(fixture.filter().filter(fixture.items, QStringLiteral("we"), hiddenCheck)),
                 (QStringList{"folder_f1", appID("Weixin Helper"), appID("微信")}));
    }

    void indexEntriesComeFromTheAppListFirst() {
        // An app both on its own and in a folder keeps its own entry's name.
        AppInfo renamedInFolder = app("Safari");
        // Only the name changes; the path stays that of Safari, and the path is the key of the app
        // index.
        renamedInFolder.name = QStringLiteral("Browser");
        SearchFilter filter;
        filter.buildIndex({app("Safari")}, {folder("f", "F", {renamedInFolder, app("Notes")})});
        QCOMPARE(filter.appNameIndex().value(renamedInFolder.url).lower, QStringLiteral("safari"));
        QCOMPARE(filter.appNameIndex().value(QStringLiteral("/Applications/Notes.app")).lower,
                 QStringLiteral("notes"));
        QCOMPARE(filter.folderNameIndex().value(QStringLiteral("f")).lower, QStringLiteral("f"));
        const QList<LauncherItem> grid{LauncherItem::folder(folder("f", "F", {renamedInFolder}))};
        // The grid item is named Browser, yet only the indexed name Safari matches, because items
        // are looked up by path and their own names are not searched.
        QCOMPARE(ids(filter.filter(grid, QStringLiteral("brow"), {})), QStringList{});
        QCOMPARE(ids(filter.filter(grid, QStringLiteral("saf"), {})), QStringList{appID("Safari")});
    }

    void itemsOutsideTheIndexNeverMatch() {
        const Fixture fixture;
        // The first filter has no index at all. The second has one, but Sonos is not in it,
        // although its name begins with the query.
        QVERIFY(SearchFilter().filter(fixture.items, QStringLiteral("s"), {}).isEmpty());
        QCOMPARE(ids(fixture.filter().filter({LauncherItem::app(app("Sonos"))}, QStringLiteral("s"), {})),
                 QStringList{});
    }

    void evaluatorAnswersEveryRequestInOrder() {
        const Fixture fixture;
        SearchQueryEvaluator evaluator;
        QList<QStringList> results;
        evaluator.onFilteredItems = [&](const QList<LauncherItem>& items) { results << ids(items); };
        // This request comes before the index is built and must be answered with an empty list,
        // not with the later index.
        evaluator.filter(fixture.items, QStringLiteral("saf"), {});
        evaluator.buildIndex(fixture.apps, {fixture.tools});
        evaluator.filter(fixture.items, QStringLiteral("saf"), {});
        // A newer request does not replace the one before it: both are answered, in the order they
        // were made.
        evaluator.filter(fixture.items, QStringLiteral("wx"), {});
        // The immediate variant returns its result directly and adds nothing to the callback
        // results, so three are expected below.
        QCOMPARE(ids(evaluator.filterNow(fixture.items, QStringLiteral("uber"), {})),
                 QStringList{appID("Übersicht")});
        // Keeps the event loop running until the answers are in, for at most 10 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 3, 10000);
        QCOMPARE(results, (QList<QStringList>{{}, {appID("Safari")}, {appID("微信")}}));
    }

    void resultsForAGoneEvaluatorAreDropped() {
        const Fixture fixture;
        int calls = 0;
        {
            // The inner scope destroys the evaluator while its request may still be open. The
            // counter lives outside because the callback refers to it.
            SearchQueryEvaluator evaluator;
            evaluator.onFilteredItems = [&](const QList<LauncherItem>&) { ++calls; };
            evaluator.filter(fixture.items, QStringLiteral("s"), {});
        }
        // Gives an answer still waiting in the event queue its chance to arrive; without this the
        // count would be 0 in any case.
        QCoreApplication::processEvents();
        QCOMPARE(calls, 0);
    }
};

// The event loop used by the evaluator tests needs the QCoreApplication that this macro creates.
QTEST_GUILESS_MAIN(tst_SearchFilter)
#include "tst_SearchFilter.moc"
