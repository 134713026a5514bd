/*
 * Checks the three ways of planning a move: next to another grid item, to a numbered slot, and
 * among a plain list of apps. The grids are written and compared as short text, where a letter is
 * an app and a dot an empty cell. The two grid moves return an optional that is empty when nothing
 * would change, while the app move returns the list itself, changed or not.
 */
#include "Features/Launcher/Domain/LauncherReorderPlan.h"

#include "Support/GridNotation.h"

#include <QTest>

using namespace GridNotation;

namespace {

// The fallback builds the id an app of that name has in the test grids. It lets a test ask for an
// app that is not in the list, such as Q, or find an id without having the list at hand.
QString cellId(const QList<LauncherItem>& items, const QString& name) {
    for (const LauncherItem& item : items)
        if (item.name() == name)
            return item.id();
    return QStringLiteral("app_/Applications/%1.app").arg(name);
}

} // namespace

class tst_LauncherReorderPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The index to is the place in the finished list, after the dragged item has been taken out.
    // Putting A before C in A B C D gives B A C D, so A ends at 1, not at C's old index 2.
    void moveDelta_data() {
        QTest::addColumn<QString>("dragging");
        QTest::addColumn<QString>("over");
        QTest::addColumn<bool>("after");
        QTest::addColumn<QString>("expected"); // empty: no result
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("forward, before") << "A"
                                         << "C" << false << "B A C D" << 0 << 1;
        QTest::newRow("forward, after") << "A"
                                        << "C" << true << "B C A D" << 0 << 2;
        QTest::newRow("backward to the front") << "D"
                                               << "A" << false << "D A B C" << 3 << 0;
        // B already stands just before C, so the move would change nothing and there is no result.
        // The zeros are placeholders that the test does not read.
        QTest::newRow("already before the target") << "B"
                                                   << "C" << false << "" << 0 << 0;
        QTest::newRow("after the last") << "A"
                                        << "D" << true << "B C D A" << 0 << 3;
        QTest::newRow("unknown id") << "Q"
                                    << "C" << false << "" << 0 << 0;
        QTest::newRow("over itself") << "A"
                                     << "A" << false << "" << 0 << 0;
    }

    void moveDelta() {
        QFETCH(QString, dragging);
        QFETCH(QString, over);
        QFETCH(bool, after);
        QFETCH(QString, expected);
        const QList<LauncherItem> items = grid("A B C D");
        const auto result =
            LauncherReorderPlan::moveDelta(items, cellId(items, dragging), cellId(items, over), after);
        QCOMPARE(result.has_value(), !expected.isEmpty());
        // An expected empty result ends the row here, before anything is read from the optional.
        if (!result)
            return;
        QFETCH(int, from);
        QFETCH(int, to);
        QCOMPARE(describe(result->items), expected);
        QCOMPARE(result->from, from);
        QCOMPARE(result->to, to);
    }

    // Slots count the cells before the move. In A B . C, slot 2 is the dot; taking A out shifts
    // the dot to 1, and A goes in before it. Moving backward shifts nothing ahead of the slot, so
    // A lands on the slot itself.
    void moveToSlot_data() {
        QTest::addColumn<QString>("items");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("expected");
        QTest::newRow("forward lands before the slot's cell") << "A B . C" << 2 << "B A . C";
        QTest::newRow("backward lands on the slot") << "B . C A" << 1 << "B A . C";
        QTest::newRow("beyond the end goes last") << "A B . C" << 99 << "B . C A";
        QTest::newRow("negative goes first") << "B . C A" << -4 << "A B . C";
        QTest::newRow("same place") << "A B" << 0 << "";
        QTest::newRow("empty list") << "" << 0 << "";
    }

    void moveToSlot() {
        QFETCH(QString, items);
        QFETCH(int, slot);
        QFETCH(QString, expected);
        // The empty list makes cellId use its fallback, which must equal the id grid gives to A.
        const auto result = LauncherReorderPlan::moveToSlot(grid(items), cellId({}, "A"), slot);
        QCOMPARE(result.has_value(), !expected.isEmpty());
        if (result)
            QCOMPARE(describe(result->items), expected);
    }

    void moveApps() {
        const QList<AppInfo> members = apps("A B C");
        QCOMPARE(describe(LauncherReorderPlan::moveApps(members, app("A").url, app("C").url, true)),
                 QStringLiteral("B C A"));
        QCOMPARE(describe(LauncherReorderPlan::moveApps(members, app("A").url, app("A").url, false)),
                 QStringLiteral("A B C"));
        // An unknown app leaves the order as it was, just like a drop on itself or in the place it
        // already has.
        QCOMPARE(describe(LauncherReorderPlan::moveApps(members, app("Q").url, app("A").url, false)),
                 QStringLiteral("A B C"));
        QCOMPARE(describe(LauncherReorderPlan::moveApps(members, app("A").url, app("B").url, false)),
                 QStringLiteral("A B C"));
    }
};

QTEST_GUILESS_MAIN(tst_LauncherReorderPlan)
#include "tst_LauncherReorderPlan.moc"
