/*
 * Checks the arithmetic behind the launcher grid: how far the design size is scaled, which
 * spacings follow, how large cells and gaps become, and how far the rows are moved to sit in the
 * middle. Each slot ending in _data fills a table, and the slot of the same name without that
 * ending runs once per row. The grid area test joins the steps: it takes the insets off the
 * height, gives the rest to cells, then hands those cells to centeringOffset.
 */
#include "Features/Launcher/Domain/LauncherLayout.h"

#include <QTest>

class tst_LauncherLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The scale is the smaller of the two ratios of size to design size, so 1600 by 450 in full
    // screen gives min(1600 / 1600, 450 / 900) = 0.5. A window is measured against its own,
    // smaller design size, where 422 / 844 is 0.5.
    void scale_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("fullscreen");
        // QFETCH insists on the exact column type, so the values streamed into this column must be
        // doubles; a bare 1 would be an int.
        QTest::addColumn<double>("scale");
        QTest::newRow("full-screen design size") << QSizeF(1600, 900) << true << 1.0;
        QTest::newRow("twice the design size stops at 1.5") << QSizeF(3200, 1800) << true << 1.5;
        QTest::newRow("small window") << QSizeF(422, 638) << false << 0.5;
        QTest::newRow("the tighter side counts") << QSizeF(1600, 450) << true << 0.5;
        // An empty size must not scale everything to zero. The result is as if each side were 1: 1
        // / 844 is less than 1 / 638.
        QTest::newRow("no size at all") << QSizeF(0, 0) << false << 1.0 / 844;
    }

    void scale() {
        QFETCH(QSizeF, size);
        QFETCH(bool, fullscreen);
        QFETCH(double, scale);
        QCOMPARE(LauncherLayout::scale(size, fullscreen), scale);
    }

    void windowSpacingAtScaleOne() {
        const LauncherLayoutSpacing spacing = LauncherLayout::spacing(QSizeF(844, 638), false);
        // The values are matched to the fields by position only, so a change in the field order
        // changes what this list means.
        const LauncherLayoutSpacing expected{1, 15, 24, 600, 40, 10, 54, 8, 10, 16};
        QCOMPARE(spacing, expected);
        QCOMPARE(spacing.gridTopInset(), 65.0);
        QCOMPARE(LauncherLayout::spacing(QSizeF(3200, 1800), true).pageGap, 192.0);
    }

    // A full-screen cell is 72 wide, with gaps of at most 128 between columns and 29 between rows,
    // so seven columns want 7 * 72 + 6 * 128 = 1272. Uniform fitting multiplies by 1000 / 1272 and
    // rounds down: 56.6 to 56, 100.6 to 100 and 22.8 to 22. The content width is then summed from
    // the rounded lengths, 7 * 56 + 6 * 100 = 992.
    void cells_data() {
        QTest::addColumn<QSizeF>("grid");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("uniform");
        QTest::addColumn<double>("cellWidth");
        QTest::addColumn<double>("columnSpacing");
        QTest::addColumn<double>("rowSpacing");
        QTest::addColumn<double>("contentWidth");
        // The cells stay 72 wide and the gaps take the rest: (1000 - 504) / 6 is 82.67, rounded
        // down to 82, which makes 504 + 6 * 82 = 996.
        QTest::newRow("standard spreads the spare width")
            << QSizeF(1000, 800) << 7 << 5 << false << 72.0 << 82.0 << 29.0 << 996.0;
        // f = 1000 / 1272 scales every length.
        QTest::newRow("uniform keeps the spacing and scales down")
            << QSizeF(1000, 800) << 7 << 5 << true << 56.0 << 100.0 << 22.0 << 992.0;
        // One column has no gap to divide the spare width by, so the spacing has to be the maximum
        // and not the result of a division by zero.
        QTest::newRow("one column and row keep the largest spacing")
            << QSizeF(1000, 800) << 1 << 1 << false << 72.0 << 128.0 << 29.0 << 72.0;
        QTest::newRow("zero counts as one")
            << QSizeF(1000, 800) << 0 << 0 << false << 72.0 << 128.0 << 29.0 << 72.0;
        // Five cells of 72 need 360, so the factor is 300 / 360. It takes 72 to 60 and the row gap
        // from 29 to 24.17, rounded down to 24.
        QTest::newRow("overflowing cells lose their gaps")
            << QSizeF(300, 800) << 5 << 2 << false << 60.0 << 0.0 << 24.0 << 300.0;
    }

    void cells() {
        QFETCH(QSizeF, grid);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, uniform);
        const LauncherLayoutCells cells = LauncherLayout::cells(
            grid, columns, rows, true, 1,
            uniform ? LauncherLayout::CellFitting::uniform : LauncherLayout::CellFitting::standard);
        // QTEST fetches the expected value from the named column itself, so these columns need no
        // QFETCH.
        QTEST(cells.cellWidth, "cellWidth");
        QTEST(cells.columnSpacing, "columnSpacing");
        QTEST(cells.rowSpacing, "rowSpacing");
        QTEST(cells.contentWidth, "contentWidth");
        QCOMPARE(cells.contentPadding, 0.0);
    }

    // Here 14 * f is about 11.006: the label height drops to 11 while the font size keeps the
    // fraction.
    void cellsRoundLengthsButNotTheFont() {
        const LauncherLayoutCells cells =
            LauncherLayout::cells(QSizeF(1000, 800), 7, 5, true, 1, LauncherLayout::CellFitting::uniform);
        const double f = 1000.0 / 1272;
        QCOMPARE(cells.iconSize, std::floor(90 * f));
        QCOMPARE(cells.labelHeight, std::floor(14 * f));
        QCOMPARE(cells.labelFontSize, 14 * f);
        QCOMPARE(cells.iconLabelGap, std::floor(4 * f));
        QCOMPARE(LauncherLayoutCells().labelFontSize, 14.0);
    }

    // The grid area's cases: the area's height less the two insets is the grid height.
    void gridAreaMetrics_data() {
        QTest::addColumn<QSizeF>("area");
        QTest::addColumn<double>("topInset");
        QTest::addColumn<double>("bottomInset");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("uniform");
        // cellWidth, cellHeight, iconSize, labelHeight, labelFontSize, iconLabelGap, columnSpacing,
        // rowSpacing, contentWidth, centering offset; a negative value is not checked.
        QTest::addColumn<QList<double>>("expected");
        // The grid height is 650. Five rows of 116 leave 70 for four gaps, so 17.5 becomes 17, and
        // the offset is (650 - 580 - 68) / 2 = 1.
        QTest::newRow("full screen, standard: the row gap shrinks to fit")
            << QSizeF(1600, 770) << 80.0 << 40.0 << true << 7 << 5 << false
            << QList<double>{72, 116, 90, 14, 14, 4, 128, 17, 1272, 1};
        QTest::newRow("full screen, uniform: everything scales by 650 / 696")
            << QSizeF(1600, 770) << 80.0 << 40.0 << true << 7 << 5 << true
            << QList<double>{67, 108, 84, 13, 14 * 650.0 / 696, 3, 119, 27, 1183, 1};
        // Five window rows of 100 need 500 but only 400 is there, which gives the factor 0.8 and
        // leaves nothing for row gaps. The width is still ample, so columns keep a gap: 7 * 48 + 6
        // * 43 = 594.
        QTest::newRow("window, standard: no row gap and f = 0.8")
            << QSizeF(900, 500) << 60.0 << 40.0 << false << 7 << 5 << false
            << QList<double>{48, 80, 59, 10, 10.4, 4, 43, 0, 594, 0};
        QTest::newRow("window, one column and one row")
            << QSizeF(1200, 700) << 60.0 << 40.0 << false << 1 << 1 << false
            << QList<double>{60, 100, -1, -1, -1, -1, -1, -1, 60, 250};
        // Both directions overflow, 420 against 300 and 500 against 100, and the smaller factor,
        // 100 / 500, is used for both.
        QTest::newRow("a very small area loses both gaps and scales by 0.2")
            << QSizeF(300, 200) << 60.0 << 40.0 << false << 7 << 5 << false
            << QList<double>{12, 20, 14, 2, 2.6, -1, 0, 0, -1, -1};
    }

    void gridAreaMetrics() {
        QFETCH(QSizeF, area);
        QFETCH(double, topInset);
        QFETCH(double, bottomInset);
        QFETCH(bool, fullscreen);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(bool, uniform);
        QFETCH(QList<double>, expected);
        // Insets larger than the area would give a negative height; it is held at 1 or more.
        const double gridHeight = std::max(area.height() - topInset - bottomInset, 1.0);
        const LauncherLayoutCells cells = LauncherLayout::cells(
            QSizeF(area.width(), gridHeight), columns, rows, fullscreen, 1,
            uniform ? LauncherLayout::CellFitting::uniform : LauncherLayout::CellFitting::standard);
        const QList<double> actual{
            cells.cellWidth,     cells.cellHeight,
            cells.iconSize,      cells.labelHeight,
            cells.labelFontSize, cells.iconLabelGap,
            cells.columnSpacing, cells.rowSpacing,
            cells.contentWidth,  LauncherLayout::centeringOffset(gridHeight, rows, cells)};
        // The order of actual must match that of expected, as the index is the only link between
        // them. The tolerance allows for values such as 14 * 650 / 696 that have no exact double.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            if (expected[i] >= 0)
                QVERIFY2(
                    qAbs(actual[i] - expected[i]) < 1e-9,
                    qPrintable(
                        QStringLiteral("value %1: %2, expected %3").arg(i).arg(actual[i]).arg(expected[i])));
        }
    }

    void centeringOffsetIsNeverNegative() {
        // Three rows take 3 * 100 + 2 * 10 = 320, so a height of 340 leaves 20, half of it above.
        LauncherLayoutCells cells;
        cells.cellHeight = 100;
        cells.rowSpacing = 10;
        QCOMPARE(LauncherLayout::centeringOffset(50, 3, cells), 0.0);
        // Comparisons with NaN are false, so a clamp with its operands the other way round could
        // let NaN through.
        QCOMPARE(LauncherLayout::centeringOffset(qQNaN(), 3, cells), 0.0);
        QCOMPARE(LauncherLayout::centeringOffset(320, 3, cells), 0.0);
        QCOMPARE(LauncherLayout::centeringOffset(340, 3, cells), 10.0);
    }
};

QTEST_GUILESS_MAIN(tst_LauncherLayout)
#include "tst_LauncherLayout.moc"
