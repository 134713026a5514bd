/*
 * Checks the folder's geometry as plain numbers, without showing a window. The fixed inputs come
 * from grid() for the panel and content() for the flight. Layout metrics computed from a cell spec
 * give the panel rectangle, and together with the folder's glass rectangle they give each item's
 * start and end point. Flight tests pass content() and its label boxes to frame() at progress 0,
 * 0.5 and 1. The last tests cover the small tiles on the closed folder's plate.
 */
#include "Features/Launcher/Presentation/Folder/FolderContainerView.h"
#include "Features/Launcher/Presentation/Folder/FolderFlightGeometry.h"
#include "Features/Launcher/Presentation/Folder/FolderGridMetricsCache.h"
#include "Features/Launcher/Presentation/Folder/FolderPanelGeometry.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/FolderCellSpec.h"
#include "Platform/DesignSystem/SurfaceItem.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"

#include <QTest>

#include <cmath>

namespace {

// Six columns of 120-point cells 20 apart, as the launcher grid publishes them.
LauncherGridMetrics::Values grid() {
    // Six columns and five gaps make a content width of 6 × 120 + 5 × 20 = 820. Icon, gap and
    // label make a block of 80 + 8 + 18 = 106 inside the 130-high cell. Many expected values below
    // rest on these two sums.
    LauncherGridMetrics::Values values;
    values.columnWidth = 120;
    values.appHeight = 130;
    values.iconSize = 80;
    values.columnSpacing = 20;
    values.rowSpacing = 16;
    values.labelFontSize = 13;
    values.labelGap = 8;
    values.labelHeight = 18;
    values.contentPadding = 4;
    values.columns = 6;
    values.scale = 1;
    return values;
}

// An absolute tolerance, for values that come out of divisions and powers and need not match to
// the last bit.
bool near(double a, double b) {
    return std::abs(a - b) < 1e-6;
}

bool near(const QRectF& a, const QRectF& b) {
    return near(a.x(), b.x()) && near(a.y(), b.y()) && near(a.width(), b.width()) &&
           near(a.height(), b.height());
}

// All items start at one point and end 10 apart, so a frame's positions are easy to work out by
// hand.
FolderFlightLayerContent content(int count, bool fullscreen = false) {
    FolderFlightLayerContent c;
    for (int i = 0; i < count; ++i) {
        FolderFlightLayerItem item;
        item.id = item.key = QStringLiteral("/Apps/%1.app").arg(i);
        item.collapsed = QPointF(100, 100);
        item.expanded = QPointF(500 + 10 * i, 300);
        item.previewTile = 16;
        // The first nine items stand for the tiles visible on the closed folder; later ones have
        // no tile to start from and must fade in.
        item.isPreviewSlot = i < 9;
        item.pointSize = 80;
        item.labelText = QStringLiteral("App");
        item.labelFontSize = 13;
        c.items.append(item);
    }
    c.collapsedGlass = QRectF(80, 80, 64, 64);
    c.expandedGlass = QRectF(200, 200, 800, 400);
    // The corner radius is 0.26 of the glass side, here 16.64.
    c.collapsedRadius = 64 * 0.26;
    c.expandedRadius = 30;
    c.targetIcon = 80;
    c.labelSize = QSizeF(120, 18);
    c.labelGap = 8;
    c.isFullscreen = fullscreen;
    return c;
}

} // namespace

class tst_FolderGeometry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void panelMetrics_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("padding");
        QTest::newRow("room to spare") << 1000.0 << 1.0 << 64.0;
        // The natural panel is 820 + 2 × 64 = 948 wide. With 700 available it may take 660,
        // leaving 40 in all at the sides, so the factor is 660 / 948, about 0.696. With 1000
        // available 948 fits and nothing shrinks.
        QTest::newRow("too narrow: everything shrinks") << 700.0 << 660.0 / 948 << 64 * 660.0 / 948;
    }
    void panelMetrics() {
        QFETCH(double, width);
        QFETCH(double, factor);
        QFETCH(double, padding);
        const FolderGridLayout::CellSpec cell = FolderPanelGeometry::cellSpec(grid(), true);
        QCOMPARE(cell.cellWidth, 120.0);
        QCOMPARE(cell.cellHeight, 130.0);
        // Eight apps in six columns need two rows.
        const FolderGridLayout::Metrics m = FolderGridLayout::metrics(cell, 8, 6, width, 1);
        QVERIFY(near(m.contentWidth, 820 * factor));
        QVERIFY(near(m.horizontalPadding, padding));
        QVERIFY(near(m.cell.cellWidth, 120 * factor));
        QVERIFY(near(m.cell.labelFontSize, 13 * factor));
        // The vertical padding stays at 20 in both rows of data; the width factor acts on the
        // content, the side padding, the cells and the label font.
        QCOMPARE(m.verticalPadding, 20.0);
        QCOMPARE(m.rows, 2);
        if (factor != 1)
            QVERIFY(near(m.panelWidth(), 660));
        // 64 × 660 / 948 rounds to 44.56.
        QVERIFY(near(std::round(padding * 100) / 100, factor == 1 ? 64 : 44.56));
    }

    // The chrome follows the layout scale: a 1.5 layout scale makes margins and title 1.5 times as big.
    void panelChromeFollowsTheLayoutScale() {
        const FolderGridLayout::Metrics m =
            FolderGridLayout::metrics(FolderPanelGeometry::cellSpec(grid(), true), 3, 6, 2000, 1.5);
        // At scale 1 these are 20, 25, 62 and 64. The width of 2000 leaves plenty of room, so no
        // shrinking mixes with the scale.
        QCOMPARE(m.verticalPadding, 30.0);
        QCOMPARE(m.titleFontSize, 37.5);
        QCOMPARE(m.titleHeight, 93.0);
        QCOMPARE(m.horizontalPadding, 96.0);
    }

    void anEmptyFolderHasOneRow() {
        const FolderGridLayout::Metrics m =
            FolderGridLayout::metrics(FolderPanelGeometry::cellSpec(grid(), true), 0, 6, 1000, 1);
        // Zero apps still count as one row, so the panel keeps the height of a cell: 130 + 62 for
        // the title + 2 × 20 of padding = 232.
        QCOMPARE(m.rows, 1);
        QCOMPARE(m.panelHeight(), 130.0 + 62 + 40);
    }

    void panelAndGlassRectangles() {
        const FolderGridLayout::Metrics m =
            FolderGridLayout::metrics(FolderPanelGeometry::cellSpec(grid(), true), 8, 6, 1000, 1);
        // The panel is centred in the overlay: (1000 − 948) / 2 = 26 across and (700 − 378) / 2 =
        // 161 down.
        const QRectF panel = FolderPanelGeometry::panelRect(QSizeF(1000, 700), m);
        // 948 × (2 × 130 + 16 + 62 + 40) = 948 × 378
        QCOMPARE(panel, QRectF(26, 161, 948, 378));
        // The glass leaves out the title strip: it starts 62 lower, at 223, and is 378 − 62 = 316
        // high.
        QCOMPARE(FolderPanelGeometry::expandedGlassRect(panel, m), QRectF(26, 223, 948, 316));
        // Taller than the overlay: still centred, past both edges.
        const FolderGridLayout::Metrics tall =
            FolderGridLayout::metrics(FolderPanelGeometry::cellSpec(grid(), true), 60, 6, 1000, 1);
        const QRectF high = FolderPanelGeometry::panelRect(QSizeF(1000, 700), tall);
        // Sixty apps make ten rows: 10 × 130 + 9 × 16 + 62 + 40 = 1546, so the top lies at (700 −
        // 1546) / 2 = −423.
        QVERIFY(high.top() < 0);
        QCOMPARE(high.center(), QPointF(500, 350));
    }

    void theCacheComputesOnlyWhenTheKeyChanges() {
        FolderGridMetricsCache cache;
        const FolderGridMetricsCache::Key key{8, 6, 1000, 1, FolderPanelGeometry::cellSpec(grid(), true)};
        const FolderGridLayout::Metrics first = cache.metrics(key);
        // The repeated key must be answered from the stored result, which the count of 1 proves.
        QCOMPARE(cache.metrics(key), first);
        QCOMPARE(cache.computeCount(), 1);
        FolderGridMetricsCache::Key wider = key;
        wider.availableWidth = 700;
        QVERIFY(cache.metrics(wider).contentWidth < first.contentWidth);
        QCOMPARE(cache.computeCount(), 2);
        FolderGridMetricsCache::Key noLabels = wider;
        // The cell spec is part of the key, so changing a single field inside it forces a new
        // computation.
        noLabels.cell.showsLabel = false;
        cache.metrics(noLabels);
        QCOMPARE(cache.computeCount(), 3);
    }

    void folderGlassSourceRect() {
        // Without a cell frame, or with one of zero width, there is no source rectangle at all,
        // and callers must handle the empty result.
        QVERIFY(!FolderPanelGeometry::folderGlassSourceRect(std::nullopt, 80, 8, 18, true));
        QVERIFY(!FolderPanelGeometry::folderGlassSourceRect(QRectF(10, 10, 0, 130), 80, 8, 18, true));
        // Icon 80: r = 8, glass 64; with names the block is 106 high, 12 from the cell top.
        const std::optional<QRectF> labelled =
            FolderPanelGeometry::folderGlassSourceRect(QRectF(100, 200, 120, 130), 80, 8, 18, true);
        // Across, the cell's centre is 160 and half the glass is 32, giving 128. Down, 200 + 12 +
        // 8 gives 220.
        QCOMPARE(*labelled, QRectF(128, 220, 64, 64));
        const std::optional<QRectF> bare =
            FolderPanelGeometry::folderGlassSourceRect(QRectF(100, 200, 120, 130), 80, 8, 18, false);
        // Without names only the 80-high icon is centred, 25 from the cell top instead of 12, so
        // the glass sits 13 lower.
        QCOMPARE(bare->top() - labelled->top(), 13.0);
        QCOMPARE(FolderPanelGeometry::collapsedRadius(*labelled), 64 * 0.26);
    }

    void theTenthAppStartsAtTheGlassCentre() {
        QList<SurfaceTile> tiles;
        for (int i = 0; i < 12; ++i)
            tiles.append({QStringLiteral("/Apps/%1.app").arg(i), QStringLiteral("App %1").arg(i), {}});
        const FolderGridLayout::Metrics m =
            FolderGridLayout::metrics(FolderPanelGeometry::cellSpec(grid(), true), 12, 6, 1000, 1);
        const QRectF panel = FolderPanelGeometry::panelRect(QSizeF(1000, 700), m);
        const QRectF glass(128, 220, 64, 64);
        const QList<SurfaceItem> items = SurfaceItem::make(tiles, m, glass, panel, 80);
        // Index 9 is the tenth app, the first without a tile on the folder; it and those after it
        // start from the middle of the glass.
        QCOMPARE(items[9].collapsed, glass.center());
        QCOMPARE(items[11].collapsed, glass.center());
        // The ninth app still has a tile of its own, in the last slot, so it starts away from the
        // centre.
        QVERIFY(items[8].collapsed != glass.center());
        // The first app's icon: padding 64, the block (106) centred in the 130-point cell.
        QCOMPARE(items[0].expanded, QPointF(panel.left() + 64 + 60, panel.top() + 62 + 20 + 12 + 40));
    }

    void flightAtStart() {
        const FolderFlightLayerContent c = content(12);
        const FolderFlightFrame f =
            FolderFlightGeometry::frame(c, FolderFlightGeometry::labelBoxes(c), 0, true);
        QCOMPARE(f.glass, c.collapsedGlass);
        QCOMPARE(f.glassRadius, c.collapsedRadius);
        QCOMPARE(f.glassOpacity, 1.0);
        QCOMPARE(f.scrimOpacity, 0.0);
        // A tile of 16 centred on (100, 100) starts at 92.
        QCOMPARE(f.items[0].icon, QRectF(92, 92, 16, 16));
        QCOMPARE(f.items[0].iconOpacity, 1.0);
        // The tenth item is invisible at the start, while the nine with tiles begin fully opaque
        // in place of the folder's own tiles.
        QCOMPARE(f.items[9].iconOpacity, 0.0);
        QCOMPARE(f.items[0].labelOpacity, 0.0);
    }

    void flightHalfway() {
        const FolderFlightLayerContent c = content(12);
        const FolderFlightFrame f =
            FolderFlightGeometry::frame(c, FolderFlightGeometry::labelBoxes(c), 0.5, true);
        // The glass follows this eased value, 1 − (1 − p)^2.2, and so is already 78% of the way at
        // half progress. The icons and the scrim below use plain progress.
        const double e = 1 - std::pow(0.5, 2.2);
        QVERIFY(std::abs(e - 0.7824) < 1e-4);
        QVERIFY(near(f.glass, QRectF(80 + 120 * e, 80 + 120 * e, 64 + 736 * e, 64 + 336 * e)));
        // The scrim reaches 0.5 at full progress, so half of that is due here.
        QCOMPARE(f.scrimOpacity, 0.25);
        // Halfway along the line and halfway in size: 16 → 80 gives 48.
        QCOMPARE(f.items[0].icon, QRectF(300 - 24, 200 - 24, 48, 48));
        QVERIFY(std::abs(f.items[9].iconOpacity - 0.636) < 0.001);
        // Labels come in later than icons: the tenth icon is already more than half visible, its
        // label not at all.
        QCOMPARE(f.items[9].labelOpacity, 0.0);
    }

    void flightAtRest_data() {
        QTest::addColumn<bool>("coversPanel");
        QTest::addColumn<double>("iconOpacity");
        QTest::newRow("the flight still covers the panel") << true << 1.0;
        QTest::newRow("the panel's grid is mounted") << false << 0.0;
    }
    // At rest the flight must look the same as the panel it hands over to. Its icons and labels
    // stay opaque until the panel's grid is mounted, then drop to 0 so nothing is drawn twice.
    void flightAtRest() {
        QFETCH(bool, coversPanel);
        QFETCH(double, iconOpacity);
        const FolderFlightLayerContent c = content(12);
        const FolderFlightFrame f =
            FolderFlightGeometry::frame(c, FolderFlightGeometry::labelBoxes(c), 1, coversPanel);
        QCOMPARE(f.glass, c.expandedGlass);
        QCOMPARE(f.glassRadius, 30.0);
        // The flight's glass is gone at rest whether or not the grid is mounted; only the items
        // depend on coversPanel.
        QCOMPARE(f.glassOpacity, 0.0);
        QCOMPARE(f.scrimOpacity, 0.5);
        for (const FolderFlightFrame::Item& item : f.items) {
            QCOMPARE(item.iconOpacity, iconOpacity);
            QCOMPARE(item.labelOpacity, iconOpacity);
        }
        // The icon arrives at 80 wide around (500, 300), so its corner is at (460, 260).
        QCOMPARE(f.items[0].icon, QRectF(460, 260, 80, 80));
        // The label stands under the arrived icon: 300 + 40 + 8 + 9.
        QCOMPARE(f.items[0].label.center(), QPointF(500, 357));
    }

    void aLongLabelGetsAWiderBox() {
        FolderFlightLayerContent c = content(2);
        c.items[1].labelText = QStringLiteral("A very long application name indeed");
        const QList<QSizeF> boxes = FolderFlightGeometry::labelBoxes(c);
        const QFont font = AppTypography::label(13, QFont::DemiBold);
        const double textWidth = FolderLabelRasterizer::measure(*c.items[1].labelText, font).width();
        // The case only means something if the text is wider than the normal 120 box in the font
        // in use, so this is checked first.
        QVERIFY(textWidth > 120);
        // A wide label gets its measured width rounded up plus 8. A short one such as "App" keeps
        // the label width of 120 as a minimum.
        QCOMPARE(boxes[1].width(), std::ceil(textWidth) + 8);
        QCOMPARE(boxes[0].width(), 120.0);
        const FolderFlightFrame f = FolderFlightGeometry::frame(c, boxes, 1, true);
        QCOMPARE(f.items[1].label.width(), std::ceil(textWidth) + 8);
    }

    void fullScreenHasNoScrim() {
        const FolderFlightLayerContent c = content(3, true);
        // The same frame at progress 1 has a scrim of 0.5 when not in full screen.
        QCOMPARE(FolderFlightGeometry::frame(c, FolderFlightGeometry::labelBoxes(c), 1, true).scrimOpacity,
                 0.0);
    }

    void folderTileSlots_data() {
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("slots");
        QTest::newRow("twelve apps show the first nine") << 12 << 9;
        QTest::newRow("two apps fill the top row's first two slots") << 2 << 2;
        QTest::newRow("an empty folder is the bare plate") << 0 << 0;
    }
    void folderTileSlots() {
        QFETCH(int, tiles);
        QFETCH(int, slots);
        const QRectF bounds(0, 0, 100, 100);
        // The arguments after the tile count are the icon size, the radius ratio and the scale of
        // the glass.
        const FolderContainerView::Geometry g = FolderContainerView::geometry(bounds, tiles, 80, 0.26, 1);
        QCOMPARE(g.slots.size(), slots);
        const FolderCellSpec::PreviewMetrics preview = FolderCellSpec::previewMetrics(80);
        // Glass 64 centred in the box: (18, 18).
        QCOMPARE(g.plate, QRectF(18, 18, 64, 64));
        if (slots >= 2) {
            QCOMPARE(g.slots[0].topLeft(), QPointF(18 + preview.padding, 18 + preview.padding));
            // Slots run left to right, one tile and one spacing apart, with the same top along a
            // row.
            QCOMPARE(g.slots[1].left(), g.slots[0].left() + preview.tile + preview.spacing);
            QCOMPARE(g.slots[1].top(), g.slots[0].top());
        }
        // With all nine slots filled, the last tile leaves the same padding at the right as the
        // first does at the left, so the tiles sit evenly in the plate.
        if (slots == 9)
            QVERIFY(near(g.slots[8].right() + preview.padding, g.plate.right()));
    }

    void glassScaleGrowsOnlyThePlate() {
        const QRectF bounds(0, 0, 100, 100);
        const FolderContainerView::Geometry normal = FolderContainerView::geometry(bounds, 9, 80, 0.26, 1);
        const FolderContainerView::Geometry grown = FolderContainerView::geometry(bounds, 9, 80, 0.26, 1.25);
        // The glass side grows from 64 to 64 × 1.25 = 80 and starts at (100 − 80) / 2 = 10, so the
        // centre does not move.
        QCOMPARE(grown.plate, QRectF(10, 10, 80, 80));
        QCOMPARE(grown.plate.center(), normal.plate.center());
        // The radius follows the grown side, 20.8 instead of 16.64, which keeps the shape of the
        // corners.
        QCOMPARE(grown.plateRadius, 80 * 0.26);
        QCOMPARE(grown.slots, normal.slots);
    }
};

QTEST_MAIN(tst_FolderGeometry)
#include "tst_FolderGeometry.moc"
