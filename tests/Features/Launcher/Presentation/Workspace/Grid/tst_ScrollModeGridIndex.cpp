/*
 * Checks the mapping between a position in the scroll grid and an item, where positions count real
 * items and empty cells take none. Lists are built from a short letter notation, and each found
 * item is mapped back to its index.
 */
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeGridIndex.h"

#include "Support/GridNotation.h"

#include <QTest>

namespace {

// "A . B" gives app A, an empty cell, app B.
QList<LauncherItem> items(const QString& notation) {
    return GridNotation::grid(notation);
}

} // namespace

class tst_ScrollModeGridIndex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void mapping_data() {
        QTest::addColumn<QString>("filtered");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("item");
        QTest::newRow("no holes") << "A B C" << 1 << "B";
        QTest::newRow("holes are skipped") << ". A . . B C" << 1 << "B";
        // The list has three cells but two visible items, A at 0 and B at 1, so index 2 finds
        // nothing.
        QTest::newRow("past the end") << "A . B" << 2 << "";
        QTest::newRow("negative") << "A B" << -1 << "";
        QTest::newRow("only holes") << ". . ." << 0 << "";
    }
    void mapping() {
        QFETCH(QString, filtered);
        QFETCH(int, index);
        QFETCH(QString, item);
        const QList<LauncherItem> list = items(filtered);
        const std::optional<LauncherItem> found = ScrollModeGridIndex::item(list, index);
        QCOMPARE(found ? found->name() : QString(), item);
        if (found)
            QCOMPARE(ScrollModeGridIndex::index(list, found->id()), index);
        QCOMPARE(ScrollModeGridIndex::visibleCount(list),
                 int(ScrollModeGridIndex::visibleItems(list).size()));
    }

    void emptyCellsAndUnknownIdsHaveNoIndex() {
        const QList<LauncherItem> list = items(". A");
        // The empty cell at the front has an id of its own and is in the list, yet it yields no
        // index, just like an id the list doesn't hold.
        QVERIFY(!ScrollModeGridIndex::index(list, list.first().id()));
        QVERIFY(!ScrollModeGridIndex::index(list, QStringLiteral("app_/Applications/Z.app")));
    }
};

QTEST_MAIN(tst_ScrollModeGridIndex)
#include "tst_ScrollModeGridIndex.moc"
