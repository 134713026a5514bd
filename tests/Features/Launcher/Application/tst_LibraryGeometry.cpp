/*
 * Checks the arithmetic and grouping behind the library page without showing any window.
 * LibraryMetrics turns icon size, width and preferred columns into sizes, LibraryCardFlowLayout
 * turns fixed sizes into card frames, and LibraryComposer sorts apps into sections filtered by a
 * search. The three are tested apart: the layout tests pass their own round numbers, not values
 * taken from the metrics.
 */
#include "Features/Launcher/Application/LibraryCardFlowLayout.h"
#include "Features/Launcher/Application/LibraryComposer.h"
#include "Features/Launcher/Application/LibraryMetrics.h"

#include <QTest>

namespace {

// The url is derived from the name, so app("Safari") gets "/Safari.app", the form that the
// collection and the hidden list in composer() refer to.
AppInfo app(const QString& name) {
    return AppInfo{name, IconImage(), QLatin1Char('/') + name + ".app", {}};
}

// Flattens a snapshot to one "id:name,name" string per section, so that a single list comparison
// covers the order of sections and of apps. An empty section would still show, as "id:".
QStringList sectionSummary(const LibrarySnapshot& snapshot) {
    QStringList result;
    for (const auto& section : snapshot.sections) {
        QStringList names;
        for (const AppInfo& a : section.apps)
            names << a.name;
        result << section.id + QLatin1Char(':') + names.join(QLatin1Char(','));
    }
    return result;
}

} // namespace

class tst_LibraryGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void columnsAndCell_data() {
        QTest::addColumn<double>("iconSize");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<double>("cell");
        QTest::newRow("400 points, 4 fit") << 80.0 << 400.0 << 4 << 4 << 11.0;
        QTest::newRow("200 points, 2 fit") << 80.0 << 200.0 << 4 << 2 << 9.0;
        // Width wins over the preference: the lower limit of 2 columns applies to the preferred
        // number, not to the result.
        QTest::newRow("below 192 points, 1") << 80.0 << 191.0 << 4 << 1 << 27.0;
        QTest::newRow("preference 1 counts as 2") << 80.0 << 2000.0 << 1 << 2 << 56.0;
        QTest::newRow("preference 0 counts as 2") << 80.0 << 2000.0 << 0 << 2 << 56.0;
        QTest::newRow("preference 9 capped at 6") << 80.0 << 2000.0 << 9 << 6 << 56.0;
        // At 2000 points there is room to spare, so the icon size decides the cell: 80 gives 56,
        // while 40 and 120 run into the limits. The limit of 36 gives way when width is short, as
        // the cells of 11 and 9 above show.
        QTest::newRow("small icon raised to 36") << 40.0 << 2000.0 << 4 << 4 << 36.0;
        QTest::newRow("large icon lowered to 75") << 120.0 << 2000.0 << 4 << 4 << 75.0;
        QTest::newRow("cell never below 8") << 80.0 << 60.0 << 4 << 1 << 8.0;
    }

    void columnsAndCell() {
        QFETCH(double, iconSize);
        QFETCH(double, width);
        QFETCH(int, columns);
        const LibraryMetrics metrics(iconSize, width, columns);
        QTEST(metrics.columnCount, "columnCount");
        QTEST(metrics.cell, "cell");
        QCOMPARE(metrics.pagePadding, 24.0);
    }

    void derivedSizes() {
        const LibraryMetrics metrics(80, 2000, 4);
        QCOMPARE(metrics.cell, 56.0);
        // A side is two cells, 2 x 56 = 112.
        QCOMPARE(metrics.side(), 112.0);
        QCOMPARE(metrics.cardWidth(), 256.0);
        QCOMPARE(metrics.cardHeight(), 284.0);
        QCOMPARE(metrics.expandedWidth(), 1072.0);
        QCOMPARE(metrics.expandedColumnCount(), 8);
        // The collapse tile: no apps still take one row; as many apps as columns take two.
        QCOMPARE(metrics.expandedHeight(0), 144.0);
        // A negative count is treated like 0. With 7 apps the tile is the eighth item and still
        // fits the 8 columns; an eighth app pushes it into a second row, which adds 128.
        QCOMPARE(metrics.expandedHeight(-3), 144.0);
        QCOMPARE(metrics.expandedHeight(7), 144.0);
        QCOMPARE(metrics.expandedHeight(8), 272.0);
        QCOMPARE(metrics.expandedBlockHeight(8), 300.0);
        // visible(112) = 112 - 2 x 11 = 90, so 45; visible(45) = 45 - 2 x round(4.5) = 35.
        QCOMPARE(metrics.miniCell(), 45.0);
        QCOMPARE(metrics.miniVisibleSide(), 35.0);
    }

    void flowLayout_data() {
        QTest::addColumn<std::optional<int>>("expanded");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<QRectF>>("frames");
        QTest::addColumn<double>("height");
        // The frames follow from the sizes in flowLayout(): a full row is 3 x 100 + 2 x 10 = 320
        // wide, so in 400 it starts at (400 - 320) / 2 = 40, and the next row is 128 + 16 = 144
        // lower.
        const QSizeF card(100, 128);
        const QRectF block(40, 144, 320, 200);
        QTest::newRow("none") << std::optional<int>() << 0 << QList<QRectF>{} << 0.0;
        QTest::newRow("open last row, centred as a full row")
            << std::optional<int>() << 4
            << QList<QRectF>{{{40, 0}, card}, {{150, 0}, card}, {{260, 0}, card}, {{40, 144}, card}} << 272.0;
        QTest::newRow("full rows") << std::optional<int>() << 3
                                   << QList<QRectF>{{{40, 0}, card}, {{150, 0}, card}, {{260, 0}, card}}
                                   << 128.0;
        // The expanded item takes a row of its own: card 0 stays alone above it, and cards 2 and 3
        // go on below at 144 + 200 + 16 = 360. The height is then 360 + 128 = 488, with no gap
        // after the last row.
        QTest::newRow("expanded closes the row early")
            << std::optional<int>(1) << 4
            << QList<QRectF>{{{40, 0}, card}, block, {{40, 360}, card}, {{150, 360}, card}} << 488.0;
        QTest::newRow("expanded last")
            << std::optional<int>(1) << 2 << QList<QRectF>{{{40, 0}, card}, block} << 344.0;
        QTest::newRow("expanded first")
            << std::optional<int>(0) << 1 << QList<QRectF>{{40, 0, 320, 200}} << 200.0;
    }

    void flowLayout() {
        QFETCH(std::optional<int>, expanded);
        QFETCH(int, count);
        const LibraryCardFlowLayout layout{100, 128, 10, 16, 3, expanded, 320, 200};
        const auto result = layout.layout(400, count);
        QTEST(result.frames, "frames");
        QCOMPARE(result.contentSize.width(), 400.0);
        QTEST(result.contentSize.height(), "height");
    }

    // Centring a 320 wide row in 200 would start it at -60, and the 500 wide block further left
    // still. Both start at 0 instead, and the block keeps its full width.
    void narrowWidthStartsAtTheLeftEdge() {
        const LibraryCardFlowLayout layout{100, 128, 10, 16, 3, 2, 500, 50};
        const auto result = layout.layout(200, 3);
        QCOMPARE(result.frames.at(0).topLeft(), QPointF(0, 0));
        QCOMPARE(result.frames.at(2), QRectF(0, 144, 500, 50));
    }

    void composer_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no search") << ""
                                   << QStringList{"collection-web:Safari,Firefox", "unassigned:Notes,Mail"};
        QTest::newRow("only spaces") << "  \n"
                                     << QStringList{"collection-web:Safari,Firefox", "unassigned:Notes,Mail"};
        // The search text is trimmed and matched anywhere in the name. A section left without a
        // match is dropped, so "unassigned" is absent here.
        QTest::newRow("case-insensitive") << " SAF " << QStringList{"collection-web:Safari"};
        QTest::newRow("unassigned only") << "ote" << QStringList{"unassigned:Notes"};
        // Each url made by app() contains ".app" but none of the names does, so a match on paths
        // would show up here.
        QTest::newRow("names only, not paths") << ".app" << QStringList{};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }

    void composer() {
        QFETCH(QString, search);
        // Secret is in the collection and in the hidden list, and hiding wins: no row expects it,
        // in either section. The collection names Firefox before Safari, yet Safari is expected
        // first.
        const QList<AppInfo> apps{app("Safari"), app("Notes"), app("Firefox"), app("Mail"), app("Secret")};
        const QList<AppCollection> collections{
            AppCollection{"web", "Web", {"/Firefox.app", "/Safari.app", "/Secret.app"}, {"/Safari.app"}, {}}};
        const LibrarySnapshot snapshot = LibraryComposer::make(apps, {"/Secret.app"}, collections, search);
        QTEST(sectionSummary(snapshot), "expected");
    }
};

QTEST_GUILESS_MAIN(tst_LibraryGeometry)
#include "tst_LibraryGeometry.moc"
