#include "Features/Launcher/Domain/LauncherLayout.h"

#include <QTest>

class tst_LauncherLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scale_data() {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("fullscreen");
        QTest::addColumn<double>("scale");
        QTest::newRow("full-screen design size") << QSizeF(1600, 900) << true << 1.0;
        QTest::newRow("twice the design size stops at 1.5") << QSizeF(3200, 1800) << true << 1.5;
        QTest::newRow("small window") << QSizeF(422, 638) << false << 0.5;
        QTest::newRow("the tighter side counts") << QSizeF(1600, 450) << true << 0.5;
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
        const LauncherLayoutSpacing expected{1, 15, 24, 600, 40, 10, 54, 8, 10, 16};
        QCOMPARE(spacing, expected);
        QCOMPARE(spacing.gridTopInset(), 65.0);
        QCOMPARE(LauncherLayout::spacing(QSizeF(3200, 1800), true).pageGap, 192.0);
    }

    void cells_data() {
        QTest::addColumn<QSizeF>("grid");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("uniform");
        QTest::addColumn<double>("cellWidth");
        QTest::addColumn<double>("columnSpacing");
        QTest::addColumn<double>("rowSpacing");
        QTest::addColumn<double>("contentWidth");
        QTest::newRow("adaptive spreads the spare width")
            << QSizeF(1000, 800) << 7 << 5 << false << 72.0 << 82.0 << 29.0 << 996.0;
        // f = 1000 / 1272 scales every length.
        QTest::newRow("uniform keeps the spacing and scales down")
            << QSizeF(1000, 800) << 7 << 5 << true << 56.0 << 100.0 << 22.0 << 992.0;
        QTest::newRow("one column and row keep the largest spacing")
            << QSizeF(1000, 800) << 1 << 1 << false << 72.0 << 128.0 << 29.0 << 72.0;
        QTest::newRow("zero counts as one")
            << QSizeF(1000, 800) << 0 << 0 << false << 72.0 << 128.0 << 29.0 << 72.0;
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
            uniform ? LauncherLayout::CellFitting::uniform : LauncherLayout::CellFitting::adaptive);
        QTEST(cells.cellWidth, "cellWidth");
        QTEST(cells.columnSpacing, "columnSpacing");
        QTEST(cells.rowSpacing, "rowSpacing");
        QTEST(cells.contentWidth, "contentWidth");
        QCOMPARE(cells.contentPadding, 0.0);
    }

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
};

QTEST_GUILESS_MAIN(tst_LauncherLayout)
#include "tst_LauncherLayout.moc"
