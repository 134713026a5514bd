/*
 * Checks how the members of app collections are matched with installed apps and how the result is
 * cut into sections. Paths are compared in a cleaned form, so "/B.app/" and "/B.app" are one app,
 * and the resolved entries come from the catalog rather than from the stored text. The sections
 * build on the same matching: collections come first in their given order, then the apps that none
 * of them claims.
 */
#include "Features/Launcher/Application/AppCollectionMembers.h"
#include "Features/Launcher/Application/AppCollectionSections.h"

#include <QTest>

namespace {

// Far enough back that a new time stamp is later, which is how the tests see that updatedAt was
// set.
const QDateTime past = QDateTime::fromString(QStringLiteral("2024-01-01T00:00:00Z"), Qt::ISODate);

AppInfo app(const QString& path, const QString& name = QString()) {
    return AppInfo{name.isEmpty() ? path : name, IconImage(), path, {}};
}

// The id doubles as the name, so a section title can be predicted from it.
AppCollection collection(const QString& id, const QStringList& members, const QStringList& order = {}) {
    return AppCollection{id, id, members, order, past};
}

QStringList paths(const QList<AppInfo>& apps) {
    QStringList result;
    for (const AppInfo& a : apps)
        result << a.url;
    return result;
}

const QList<AppInfo> catalog{app("/A.app"), app("/B.app"), app("/C.app"), app("/D.app")};

} // namespace

class tst_AppCollectionSections : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resolve_data() {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("member order")
            << QStringList{"/C.app", "/A.app"} << QStringList{} << QStringList{"/C.app", "/A.app"};
        // Both spellings of B name one app, which keeps the place of the first; the result shows
        // the catalog's path, without the slash.
        QTest::newRow("same app twice")
            << QStringList{"/B.app/", "/A.app", "/B.app"} << QStringList{} << QStringList{"/B.app", "/A.app"};
        // The order gives C, passes over Gone, which is no member, and gives A from "/A.app/."; B
        // and D then follow in member order.
        QTest::newRow("order first, rest after") << QStringList{"/A.app", "/B.app", "/C.app", "/D.app"}
                                                 << QStringList{"/C.app", "/Gone.app", "/A.app/."}
                                                 << QStringList{"/C.app", "/A.app", "/B.app", "/D.app"};
        QTest::newRow("order entry not a member")
            << QStringList{"/A.app"} << QStringList{"/B.app"} << QStringList{"/A.app"};
        QTest::newRow("not installed skipped")
            << QStringList{"/X.app", "/D.app"} << QStringList{"/X.app"} << QStringList{"/D.app"};
        QTest::newRow("nothing installed") << QStringList{"/X.app"} << QStringList{} << QStringList{};
    }

    void resolve() {
        QFETCH(QStringList, members);
        QFETCH(QStringList, order);
        QTEST(paths(AppCollectionMembers::resolve(collection("c", members, order), catalog)), "expected");
    }

    void resolveTakesTheFirstInstalledAppOfAPath() {
        // Both paths clean to "/A.app", so the catalog holds the app twice and the earlier entry
        // has to win.
        const QList<AppInfo> twice{app("/A.app", "First"), app("/A.app/", "Second")};
        const QList<AppInfo> resolved = AppCollectionMembers::resolve(collection("c", {"/A.app"}), twice);
        QCOMPARE(resolved.size(), 1);
        QCOMPARE(resolved.first().name, QStringLiteral("First"));
    }

    void membership() {
        // "a" has B only in its order and "b" reaches it through "..", so the lookup passes over
        // "a" and stops at "b" before it gets to "c".
        const QList<AppCollection> collections{collection("a", {"/X.app"}, {"/B.app"}),
                                               collection("b", {"/Applications/../B.app/"}),
                                               collection("c", {"/B.app"})};
        QCOMPARE(AppCollectionMembers::collection(app("/B.app"), collections)->id, QStringLiteral("b"));
        QCOMPARE(AppCollectionMembers::collection(app("/Q.app"), collections), std::nullopt);
        // Listed only in an order: in no collection.
        QCOMPARE(AppCollectionMembers::collection(app("/B.app"), {collections.first()}), std::nullopt);
        // Claimed paths come from the members alone, cleaned and merged: B is in two collections
        // but appears once.
        QCOMPARE(AppCollectionMembers::claimedPaths(collections), (QSet<QString>{"/X.app", "/B.app"}));
        QCOMPARE(paths(AppCollectionMembers::unassigned(catalog, collections)),
                 (QStringList{"/A.app", "/C.app", "/D.app"}));
    }

    void removingDropsEverySpelling() {
        // A is spelled three ways, two among the members and one in the order, and a single
        // removal has to clear both lists.
        const AppCollection before = collection("c", {"/A.app", "/B.app", "/A.app/"}, {"/A.app/.", "/B.app"});
        const AppCollection after = AppCollectionMembers::removing(app("/A.app"), before);
        QCOMPARE(after.members, QStringList{"/B.app"});
        QCOMPARE(after.order, QStringList{"/B.app"});
        QVERIFY(after.updatedAt > past);
        // Removing an app that is not a member leaves the members alone but still renews the time
        // stamp.
        const AppCollection untouched = AppCollectionMembers::removing(app("/Q.app"), before);
        QCOMPARE(untouched.members, before.members);
        QVERIFY(untouched.updatedAt > past);
    }

    void buildsSectionsWithTheUnassignedLast() {
        const QList<AppCollection> collections{collection("empty", {"/X.app"}),
                                               collection("work", {"/C.app", "/A.app"}),
                                               collection("", {"/Gone.app", "/B.app"})};
        const auto sections = AppCollectionSections::build(collections, catalog);
        // "empty" has no installed app and gets no section; the other two collections and the
        // unassigned apps make three.
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[0].id, QStringLiteral("collection-work"));
        QCOMPARE(sections[0].title, QStringLiteral("work"));
        QCOMPARE(sections[0].collection, collections[1]);
        QCOMPARE(paths(sections[0].apps), (QStringList{"/C.app", "/A.app"}));
        QVERIFY(!sections[0].isUnassigned);
        // An empty id is accepted: the section id is then the bare prefix, and the title comes
        // from displayName().
        QCOMPARE(sections[1].id, QStringLiteral("collection-"));
        QCOMPARE(sections[1].title, collections[2].displayName());
        QCOMPARE(sections[2].id, QStringLiteral("unassigned"));
        QVERIFY(sections[2].isUnassigned);
        QCOMPARE(paths(sections[2].apps), QStringList{"/D.app"});
        // The last section carries a stand-alone collection without members, so its apps are found
        // only in the section's own list.
        QCOMPARE(sections[2].collection.id, QStringLiteral("unassigned"));
        QCOMPARE(sections[2].collection.name, sections[2].title);
        QVERIFY(sections[2].collection.members.isEmpty());
    }

    void buildEdgeCases() {
        // With no apps there is no section at all, not even the unassigned one.
        QVERIFY(AppCollectionSections::build({}, {}).isEmpty());
        const auto onlyUnassigned = AppCollectionSections::build({}, catalog);
        QCOMPARE(onlyUnassigned.size(), 1);
        QCOMPARE(paths(onlyUnassigned.first().apps), paths(catalog));
        const auto allAssigned = AppCollectionSections::build(
            {collection("all", {"/D.app", "/C.app", "/B.app", "/A.app"})}, catalog);
        QCOMPARE(allAssigned.size(), 1);
        QVERIFY(!allAssigned.first().isUnassigned);
    }
};

QTEST_GUILESS_MAIN(tst_AppCollectionSections)
#include "tst_AppCollectionSections.moc"
