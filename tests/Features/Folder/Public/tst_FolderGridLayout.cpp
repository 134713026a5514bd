/*
 * Checks the geometry of an open folder's panel, and of the glass behind a collapsed one, against
 * numbers worked out by hand. Most tests pass the same cell to metrics(), which settles rows,
 * sizes and padding for a given width, and slotCenter() then places apps from that result.
 */
#include "Features/Folder/Public/FolderGridLayout.h"

#include <QTest>

namespace {

// A cell 100 wide and 120 high with an 80 icon, gaps of 20 between columns and 10 between rows,
// and a label of font size 13 and height 14 that sits 6 below the icon. The expected values below
// are computed from these numbers.
const FolderGridLayout::CellSpec cell{100, 120, 80, 20, 10, 13, 6, 14, 0, true};

} // namespace

class tst_FolderGridLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows are rounded up, so ten apps in four columns need 3. Both the row and the column count
    // are at least 1, which keeps an empty folder one row high and avoids a division by zero
    // columns.
    void rows_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("no apps still one row") << 0 << 4 << 1;
        QTest::newRow("ten apps in four columns") << 10 << 4 << 3;
        QTest::newRow("zero columns count as one") << 3 << 0 << 3;
    }

    void rows() {
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(int, rows);
        // A width of 2000 leaves room for the full-size cell, so the height can be compared with
        // unscaled numbers.
        const FolderGridLayout::Metrics m = FolderGridLayout::metrics(cell, count, columns, 2000, 1);
        QCOMPARE(m.rows, rows);
        QCOMPARE(m.columns, qMax(columns, 1));
        QCOMPARE(m.contentHeight, rows * 120.0 + (rows - 1) * 10.0);
    }

    void wideRoomKeepsTheCell() {
        // w = 4 * 100 + 3 * 20 = 460; room = 1000 - 40 = 960; padding capped at 64.
        const FolderGridLayout::Metrics m = FolderGridLayout::metrics(cell, 10, 4, 1000, 1);
        QCOMPARE(m.cell, cell);
        QCOMPARE(m.contentWidth, 460.0);
        QCOMPARE(m.horizontalPadding, 64.0);
        QCOMPARE(m.verticalPadding, 20.0);
        QCOMPARE(m.titleHeight, 62.0);
        QCOMPARE(m.titleFontSize, 25.0);
        // 460 for the content and 64 on each side give 588.
        QCOMPARE(m.panelWidth(), 588.0);
        QCOMPARE(m.panelHeight(), 3 * 120.0 + 2 * 10.0 + 62 + 40);
    }

    void narrowRoomScalesTheWholeGrid() {
        // room = 400 - 40 = 360; f = 360 / (128 + 460).
        const FolderGridLayout::Metrics m = FolderGridLayout::metrics(cell, 4, 4, 400, 1);
        const double f = 360.0 / 588;
        // One factor applies to cell, label and padding alike, so 588 * f comes out at exactly the
        // 360 available.
        QCOMPARE(m.cell, cell.scaled(f));
        QCOMPARE(m.cell.labelFontSize, 13 * f);
        QCOMPARE(m.cell.labelHeight, 14 * f);
        QCOMPARE(m.contentWidth, 460 * f);
        QCOMPARE(m.horizontalPadding, 64 * f);
        QCOMPARE(m.panelWidth(), 360.0);
    }

    void slotCentres() {
        const FolderGridLayout::Metrics m = FolderGridLayout::metrics(cell, 10, 4, 1000, 1);
        // block = 80 + 6 + 14 = 100; y = (120 - 100) / 2 + 40 = 50 in the first row.
        QCOMPARE(FolderGridLayout::slotCenter(0, QPointF(10, 100), m), QPointF(10 + 64 + 50, 100 + 20 + 50));
        // Slot 5 in four columns is column 1, row 1. A column step is 100 + 20 = 120 and a row
        // step 120 + 10 = 130, which gives (234, 200).
        QCOMPARE(FolderGridLayout::slotCenter(5, QPointF(0, 0), m), QPointF(64 + 120 + 50, 20 + 130 + 50));
    }

    void collapsedGlass() {
        // The glass is centred on the icon, not on the cell. With a label the block is 100 high
        // and starts at 10, so the icon's centre is at 50 and the 60 glass starts at 20. Without a
        // label the icon alone is centred at 60, and the glass starts at 30.
        const QRectF rect = FolderGridLayout::collapsedGlassRect(QRectF(0, 0, 100, 120), 60, 80, 6, 14, true);
        QCOMPARE(rect, QRectF(20, 20, 60, 60));
        const QRectF noLabel =
            FolderGridLayout::collapsedGlassRect(QRectF(0, 0, 100, 120), 60, 80, 6, 14, false);
        QCOMPARE(noLabel, QRectF(20, 30, 60, 60));
    }
};

QTEST_GUILESS_MAIN(tst_FolderGridLayout)
#include "tst_FolderGridLayout.moc"
