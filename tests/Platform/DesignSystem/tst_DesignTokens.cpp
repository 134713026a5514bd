/*
 * Pins down the numbers behind the design tokens: corner radii and shapes, icon and folder preview
 * metrics, the start and end positions of folder items, colours, fonts and motions. The geometry
 * tests are mostly tables whose rows hold an input and the values worked out by hand. Corner
 * shapes build on the radii, and the folder item test builds on the preview metrics, so a change
 * to a basic value shows up in several tests. Colour tests pass in palettes made here and do not
 * depend on the desktop's theme.
 */
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCorner.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/AppIconMetrics.h"
#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/DisplayTraits.h"
#include "Platform/DesignSystem/FolderCellSpec.h"
#include "Platform/DesignSystem/SurfaceItem.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <cmath>

class tst_DesignTokens : public QObject {
    Q_OBJECT

    static QPalette palette(const QColor& window) {
        QPalette p;
        p.setColor(QPalette::Window, window);
        // The text colour contrasts with the window colour, as in a real theme. A window of 40,
        // 40, 40 has a lightness of about 0.16 and gets white text.
        p.setColor(QPalette::WindowText, window.lightnessF() < 0.5 ? Qt::white : Qt::black);
        return p;
    }

private Q_SLOTS:
    void cornerRadii_data() {
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("surface");
        QTest::addColumn<double>("panel");
        QTest::addColumn<double>("control");
        // Columns are side, surface, panel and control. Small surfaces stop at half the side (16
        // gives 8, 10 gives 5). A panel follows the surface up to 30 and stays there, so side 256
        // gives 35 and 30, while a control stays at 8 from side 40 on. Zero and negative sides
        // give 0.
        const double rows[][4] = {{16, 8, 8, 4},    {28, 12, 12, 6},  {40, 14, 14, 8},  {56, 17, 17, 8},
                                  {64, 18, 18, 8},  {72, 19, 19, 8},  {96, 22, 22, 8},  {128, 25, 25, 8},
                                  {180, 30, 30, 8}, {256, 35, 30, 8}, {700, 56, 30, 8}, {10, 5, 5, 4},
                                  {0, 0, 0, 0},     {-12, 0, 0, 0}};
        for (const auto& row : rows)
            QTest::addRow("side %g", row[0]) << row[0] << row[1] << row[2] << row[3];
        // NaN fails every comparison, so it needs its own row to show that it ends up as 0 and
        // does not pass through.
        QTest::addRow("NaN") << qQNaN() << 0.0 << 0.0 << 0.0;
    }
    void cornerRadii() {
        QFETCH(double, side);
        QFETCH(double, surface);
        QFETCH(double, panel);
        QFETCH(double, control);
        QCOMPARE(AppCorner::surfaceRadius(side), surface);
        QCOMPARE(AppCorner::radius(side, AppCornerRole::icon), surface);
        QCOMPARE(AppCorner::radius(side, AppCornerRole::card), surface);
        QCOMPARE(AppCorner::radius(side, AppCornerRole::panel), panel);
        QCOMPARE(AppCorner::radius(side, AppCornerRole::control), control);
    }

    void cornerShapes_data() {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("explicitRadius"); // NaN: the role's radius
        QTest::addColumn<double>("radius");
        QTest::newRow("role radius") << QRectF(0, 0, 72, 72) << qQNaN() << 19.0;
        // The role's radius is taken from the shorter side: 300 × 40 gives 14, the same as a
        // surface of side 40 in the table above.
        QTest::newRow("shorter side") << QRectF(0, 0, 300, 40) << qQNaN() << 14.0;
        QTest::newRow("explicit") << QRectF(0, 0, 100, 100) << 12.0 << 12.0;
        // An explicit radius is limited to half the shorter side, here 40 / 2 = 20, which makes
        // the ends semicircles.
        QTest::newRow("capsule") << QRectF(0, 0, 120, 40) << 90.0 << 20.0;
        QTest::newRow("negative") << QRectF(0, 0, 100, 100) << -4.0 << 0.0;
        QTest::newRow("empty") << QRectF(0, 0, 0, 50) << qQNaN() << 0.0;
    }
    void cornerShapes() {
        QFETCH(QRectF, rect);
        QFETCH(double, explicitRadius);
        QFETCH(double, radius);
        // An empty optional asks for the role's radius. The table cannot hold an optional in a
        // double column, so NaN stands in for it.
        const AppCornerShape shape{AppCornerRole::card,
                                   std::isnan(explicitRadius) ? std::nullopt : std::optional(explicitRadius)};
        QCOMPARE(shape.radius(rect), radius);
        const QPainterPath path = shape.path(rect);
        // Rounding only cuts the corners away. The outline still reaches all four edges of the
        // rectangle.
        QCOMPARE(path.boundingRect(), rect);
        // A radius of 0 gives one move and four lines, without any curve elements.
        if (radius == 0) {
            // The plain rectangle: its corners are inside.
            QCOMPARE(path.elementCount(), 5);
            return;
        }
        // The corner point is cut off; the middle of each edge and the centre are inside.
        QVERIFY(!path.contains(rect.topLeft() + QPointF(0.5, 0.5)));
        QVERIFY(!path.contains(rect.bottomRight() - QPointF(0.5, 0.5)));
        QVERIFY(path.contains(rect.center()));
        QVERIFY(path.contains(QPointF(rect.center().x(), rect.top() + 0.5)));
        QVERIFY(path.contains(QPointF(rect.left() + 0.5, rect.center().y())));
    }

    // A continuous corner lies close to the circular one at its diagonal but meets the edges further
    // from the corner.
    void cornersAreContinuous() {
        const QRectF rect(0, 0, 200, 200);
        const QPainterPath path = AppCornerShape{AppCornerRole::card, 30.0}.path(rect);
        // For radius 30 this is about 8.79 along each axis. The two probes, at about 8.19 and
        // 9.39, enclose that point, so the outline has to cross the diagonal within 0.6 per axis
        // of the circular corner.
        const double diagonal = 30 * (1 - std::sqrt(0.5)); // circular corner's point on the diagonal
        QVERIFY(!path.contains(QPointF(diagonal - 0.6, diagonal - 0.6)));
        QVERIFY(path.contains(QPointF(diagonal + 0.6, diagonal + 0.6)));
        // A circular corner of radius 30 would reach the edge at x = 30; this one still curves there.
        QVERIFY(!path.contains(QPointF(30, 0.2)));
        // By x = 46 the outline is within 0.2 of the top edge, so the corner's curve has
        // practically ended there.
        QVERIFY(path.contains(QPointF(46, 0.2)));
    }

    void iconMetrics_data() {
        QTest::addColumn<double>("iconBox");
        QTest::addColumn<double>("visible");
        QTest::addColumn<double>("glass");
        QTest::addColumn<double>("tile");
        QTest::addColumn<double>("padding");
        // Three tiles span the glass without gaps, and the padding is what remains on each side:
        // (58 − 3 × 46 / 3) / 2 = 6. The same relation holds in the other rows.
        QTest::newRow("72") << 72.0 << 58.0 << 58.0 << 46.0 / 3 << 6.0;
        QTest::newRow("1030") << 1030.0 << 824.0 << 824.0 << 640.0 / 3 << 92.0;
        // The glass side does not drop below 1 and the tile not below 4, so the padding turns
        // negative: (1 − 3 × 4) / 2 = −5.5. Callers have to cope with tiles that overhang the
        // glass.
        QTest::newRow("0") << 0.0 << 0.0 << 1.0 << 4.0 << -5.5;
        QTest::newRow("halves away from zero") << 25.0 << 19.0 << 19.0 << 5.0 << 2.0; // 2.5 → 3
        QTest::newRow("tiny") << 10.0 << 8.0 << 8.0 << 4.0 << -2.0;
    }
    void iconMetrics() {
        QFETCH(double, iconBox);
        QFETCH(double, visible);
        QFETCH(double, glass);
        QFETCH(double, tile);
        QFETCH(double, padding);
        QCOMPARE(AppIconMetrics::visibleSide(iconBox), visible);
        QCOMPARE(FolderCellSpec::glassSide(iconBox), glass);
        const FolderCellSpec::PreviewMetrics metrics = FolderCellSpec::previewMetrics(iconBox);
        // Tile sides are thirds and have no exact binary form, hence a tolerance here.
        QVERIFY(std::abs(metrics.tile - tile) < 1e-9);
        QCOMPARE(metrics.spacing, 0.0);
        QVERIFY(std::abs(metrics.padding - padding) < 1e-9);
    }

    // Each item has a centre in the collapsed folder icon and one in the open grid. The layout
    // uses different values for nearly every measure, so that mixing up two of them changes the
    // result.
    void surfaceItems() {
        QList<SurfaceTile> tiles;
        for (int i = 0; i < 12; ++i)
            tiles.append({QStringLiteral("/Apps/%1.app").arg(i), QStringLiteral("App %1").arg(i), {}});
        FolderGridLayout::Metrics layout;
        layout.columns = 4;
        layout.cell.cellWidth = 100;
        layout.cell.cellHeight = 120;
        layout.cell.iconSize = 72;
        layout.cell.columnSpacing = 10;
        layout.cell.rowSpacing = 20;
        layout.cell.labelGap = 8;
        layout.cell.labelHeight = 16;
        layout.horizontalPadding = 30;
        layout.verticalPadding = 24;
        layout.titleHeight = 50;
        const QRectF collapsed(200, 300, 58, 58);
        const QRectF expanded(1000, 500, 500, 400);
        const QList<SurfaceItem> items = SurfaceItem::make(tiles, layout, collapsed, expanded, 72);
        QCOMPARE(items.size(), 12);

        // The first nine items fill a 3 × 3 preview row by row. Item 5 is in column 5 % 3 = 2 and
        // row 5 / 3 = 1, so its centre lies two and a half tiles across and one and a half down
        // from the padding.
        const double tile = 46.0 / 3;
        QCOMPARE(items[0].collapsed, QPointF(200 + 6 + tile / 2, 300 + 6 + tile / 2));
        QCOMPARE(items[5].collapsed, QPointF(200 + 6 + 2 * tile + tile / 2, 300 + 6 + tile + tile / 2));
        QCOMPARE(items[8].collapsed, QPointF(200 + 6 + 2.5 * tile, 300 + 6 + 2.5 * tile));
        // Items past the ninth have no preview slot and collapse into the middle of the folder
        // icon.
        for (int i = 9; i < 12; ++i) {
            QCOMPARE(items[i].collapsed, collapsed.center());
            QVERIFY(!items[i].isPreviewSlot);
        }
        QVERIFY(items[8].isPreviewSlot);
        QCOMPARE(items[3].previewTile, tile);

        // Grid slots: origin (1030, 574); the icon sits (120 − 96) / 2 below the cell top.
        QCOMPARE(items[0].expanded, QPointF(1030 + 50, 574 + 12 + 36));
        // In four columns item 6 is in column 2, row 1. Columns repeat every 100 + 10 and rows
        // every 120 + 20. The 96 above is icon, gap and label, 72 + 8 + 16, and the final 36 is
        // half the icon.
        QCOMPARE(items[6].expanded, QPointF(1030 + 2 * 110 + 50, 574 + 140 + 12 + 36));
        QCOMPARE(items[6].id(), QStringLiteral("/Apps/6.app"));
        QCOMPARE(items[6].name(), QStringLiteral("App 6"));

        layout.columns = 0; // treated as one column
        layout.cell.showsLabel = false;
        const QList<SurfaceItem> column = SurfaceItem::make(tiles.mid(0, 2), layout, collapsed, expanded, 72);
        // In a single column item 1 moves to the second row. Without a label only the icon is
        // centred in the cell, so it starts (120 − 72) / 2 = 24 below the top.
        QCOMPARE(column[1].expanded, QPointF(1030 + 50, 574 + 140 + 24 + 36));
    }

    void displayTraits() {
        QVERIFY(DisplayTraits{}.isFullscreen());
        QVERIFY(!DisplayTraits{DisplayTraits::Surface::pop}.isFullscreen());
        // Each surface has to survive the trip to its raw text and back.
        for (auto surface : {DisplayTraits::Surface::fullscreen, DisplayTraits::Surface::window,
                             DisplayTraits::Surface::pop})
            QCOMPARE(DisplayTraits::surfaceFromRawValue(DisplayTraits::rawValue(surface)), surface);
        QCOMPARE(DisplayTraits::rawValue(DisplayTraits::Surface::window), QStringLiteral("window"));
        // Matching is case-sensitive, and unknown text gives no surface rather than a default one.
        QVERIFY(!DisplayTraits::surfaceFromRawValue(u"Window"));
        QVERIFY(!DisplayTraits::surfaceFromRawValue(u""));
    }

    void namedColoursFollowTheAppearance() {
        const QPalette light = palette(QColor(236, 236, 236));
        const QPalette dark = palette(QColor(40, 40, 40));
        QVERIFY(!AppColor::isDark(light));
        QVERIFY(AppColor::isDark(dark));
        QCOMPARE(AppColor::destructive(light), QColor(255, 59, 48));
        QCOMPARE(AppColor::destructive(dark), QColor(255, 69, 58));
        // The canvas is only held to a light or dark range, so its exact shade can be tuned
        // without touching this test.
        QVERIFY(AppColor::canvas(light).lightness() > 200);
        QVERIFY(AppColor::canvas(dark).lightness() < 60);
        QCOMPARE(AppColor::canvas(light), AppColor::named(u"Colors/Background/Canvas", light));
        QCOMPARE(AppColor::textPrimary(dark), QColor(Qt::white));
        QVERIFY(AppColor::textSecondary(dark).alphaF() < 1);
        // Secondary text is translucent and tertiary text fainter still. That order of opacity is
        // the rule, not the exact values.
        QVERIFY(AppColor::textTertiary(dark).alphaF() < AppColor::textSecondary(dark).alphaF());
    }

    void anUnknownColourIsGreyUnlessDeveloping() {
        QCOMPARE(AppColor::named(u"Colors/Nope"), QColor(128, 128, 128));
        // The variable is read on each lookup and not cached, since the result changes within one
        // process. Only "1" selects the loud magenta: "yes" gives grey again.
        qputenv("KORVEL_DEV", "1");
        QCOMPARE(AppColor::named(u"Colors/Nope"), QColor(255, 0, 255));
        qputenv("KORVEL_DEV", "yes");
        QCOMPARE(AppColor::named(u"Colors/Nope"), QColor(128, 128, 128));
        // The environment belongs to the whole process, so the variable is removed before other
        // tests run.
        qunsetenv("KORVEL_DEV");
    }

    // The tokens are sized in logical pixels, whatever the logical DPI turns Qt's points into.
    void typography() {
        const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
        // Undoes the conversion to points. At 96 dpi a 13 pixel font has 13 × 72 / 96 = 9.75
        // points, and 9.75 × 96 / 72 is 13 again.
        const auto pixels = [dpi](const QFont& font) { return font.pointSizeF() * dpi / 72; };
        QCOMPARE(pixels(AppTypography::body()), 13.0);
        QCOMPARE(pixels(AppTypography::caption()), 11.0);
        QCOMPARE(pixels(AppTypography::title()), 15.0);
        QCOMPARE(pixels(AppTypography::label(9.5)), 9.5);
        QCOMPARE(QFontInfo(AppTypography::body()).pixelSize(), 13);
        QCOMPARE(AppTypography::title().weight(), QFont::DemiBold);
        QCOMPARE(AppTypography::label(20, QFont::Bold).weight(), QFont::Bold);
    }

    void motions() {
        QVERIFY(AppMotion::selection.isSpring());
        QVERIFY(std::abs(AppMotion::selection.springCurve().stiffness() - 503.5512449535385) < 1e-9);
        QCOMPARE(AppMotion::dim.duration(), 0.28);
        QCOMPARE(AppMotion::overlayDismiss.timingCurve(), BezierCurve::easeIn());
        QCOMPARE(AppMotion::easeStandard.timingCurve(), BezierCurve::easeInOut());
    }
};

// Fonts and the primary screen need a GUI application, so the guiless main would not do here.
QTEST_MAIN(tst_DesignTokens)
#include "tst_DesignTokens.moc"
