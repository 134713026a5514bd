/*
 * Checks what the drag preview reports and draws: its sizes and label, folder tiles, pickup
 * animation and repainting. Each test hands the preview its content with setProps and its place
 * with setCenter, then compares previewGeometry() with worked values. Tests that show the preview
 * create a ManualFrameLink first and step it with frames(), so the animation advances by counted
 * frames. Pixel checks grab the widget, and repaint checks read the region gathered by the parent
 * Canvas.
 */
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"

#include "Support/ManualFrameLink.h"
#include "Support/Screenshots.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QTest>

namespace {

// The icon is one flat opaque colour, so a pixel from its middle keeps that colour at any drawn
// size. The path is built from the name, so different names give different paths.
AppInfo app(const QString& name, QColor colour = Qt::red) {
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return AppInfo{name, IconImage::fromImage(image),
                   QStringLiteral("/apps/") + name + QStringLiteral(".app"), std::nullopt};
}

// The id is built from the member count, so folders of different sizes differ. Hues step by 30
// from 0: twelve members end at 330, and a thirteenth would reach 360, which QColor::fromHsv does
// not accept.
LauncherItem folderOf(int members) {
    FolderInfo folder;
    folder.id = QStringLiteral("F%1").arg(members);
    folder.name = QStringLiteral("Tools");
    for (int i = 0; i < members; ++i)
        folder.apps.append(app(QStringLiteral("M%1").arg(i), QColor::fromHsv(i * 30, 180, 220)));
    return LauncherItem::folder(folder);
}

// A parent that keeps the regions it was asked to paint.
class Canvas : public QWidget {
public:
    // Regions are united and never cleared by the class, so a test must empty this just before the
    // step it measures.
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override { painted += event->region(); }
};

} // namespace

class tst_LauncherDragPreviewView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizesAndLabel_data() {
        QTest::addColumn<double>("iconSize");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<bool>("showLabel");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("expectedIcon");
        QTest::addColumn<double>("expectedFont");
        QTest::addColumn<bool>("expectsLabel");
        // A size of zero or less falls back to 72 for the icon and 13 for the font.
        QTest::newRow("sizes not positive") << 0.0 << 0.0 << true << "Alpha" << 72.0 << 13.0 << true;
        QTest::newRow("negative sizes") << -4.0 << -1.0 << true << "Alpha" << 72.0 << 13.0 << true;
        QTest::newRow("given sizes") << 90.0 << 15.0 << true << "Alpha" << 90.0 << 15.0 << true;
        QTest::newRow("names off") << 60.0 << 12.0 << false << "Alpha" << 60.0 << 12.0 << false;
        // The label needs both showLabel and a name that is not empty; either one missing leaves
        // labelSize without a value.
        QTest::newRow("empty name") << 60.0 << 12.0 << true << "" << 60.0 << 12.0 << false;
    }
    void sizesAndLabel() {
        QFETCH(double, iconSize);
        QFETCH(double, fontSize);
        QFETCH(bool, showLabel);
        QFETCH(QString, name);
        QFETCH(double, expectedIcon);
        QFETCH(double, expectedFont);
        QFETCH(bool, expectsLabel);
        LauncherDragPreviewView preview;
        preview.setProps({LauncherItem::app(app(name)), iconSize, 96, showLabel, fontSize});
        preview.setCenter(QPointF(200, 150));
        const LauncherDragPreviewView::Geometry shape = preview.previewGeometry();
        QCOMPARE(shape.iconSize, expectedIcon);
        QCOMPARE(shape.labelFontSize, expectedFont);
        QCOMPARE(shape.labelSize.has_value(), expectsLabel);
        QCOMPARE(shape.center, QPointF(200, 150));
        QCOMPARE(shape.stackRect.center(), QPointF(200, 150));
        // stackRect already includes the pickup scale. Dividing by it gives the layout height, so
        // the sums below hold whatever the scale is at this moment.
        const double unscaledHeight = shape.stackRect.height() / shape.scale;
        if (expectsLabel) {
            QCOMPARE(shape.labelSize->width(), 96.0);
            const QFontMetricsF metrics(GridBitmapWarmup::labelFont(expectedFont));
            QCOMPARE(shape.labelSize->height(), std::ceil(metrics.ascent() + metrics.descent()));
            // The gap of 8 counts only with a label. Without one the stack is exactly as high as
            // the icon, for example 60 in the "names off" row.
            QCOMPARE(unscaledHeight, expectedIcon + 8 + shape.labelSize->height());
        } else {
            QCOMPARE(unscaledHeight, expectedIcon);
        }
    }

    void aFolderShowsAtMostNineTiles_data() {
        QTest::addColumn<int>("members");
        QTest::addColumn<int>("tiles");
        QTest::newRow("twelve") << 12 << 9;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("none") << 0 << 0;
    }
    void aFolderShowsAtMostNineTiles() {
        QFETCH(int, members);
        QFETCH(int, tiles);
        ManualFrameLink link;
        Canvas canvas;
        canvas.resize(240, 240);
        canvas.setAutoFillBackground(true);
        // The canvas owns the preview. It is declared after the link, so both widgets are
        // destroyed while the link still exists.
        auto* preview = new LauncherDragPreviewView(&canvas);
        preview->setProps({folderOf(members)});
        preview->setCenter(QPointF(120, 120));
        QCOMPARE(preview->previewGeometry().folderTileCount, tiles);
        if (members == 12) {
            canvas.show();
            QVERIFY(QTest::qWaitForWindowExposed(&canvas));
            link.frames(120);
            QVERIFY(canvas.grab().save(Screenshots::path(QStringLiteral("drag-preview-folder.png"))));
        }
        // The same preview takes an app after a folder, so a tile count left over from the old
        // item would show here.
        preview->setProps({LauncherItem::app(app(QStringLiteral("Alpha")))});
        QCOMPARE(preview->previewGeometry().folderTileCount, 0);
    }

    void eachShowPicksUpFromSmallerToThePickupScale() {
        ManualFrameLink link;
        Canvas canvas;
        canvas.resize(400, 300);
        auto* preview = new LauncherDragPreviewView(&canvas);
        preview->setProps({LauncherItem::app(app(QStringLiteral("Alpha")))});
        preview->setCenter(QPointF(200, 150));
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        // The preview starts at 0.85 of the pickup scale: 1.08 × 0.85 = 0.918.
        QCOMPARE(preview->previewGeometry().scale, 1.08 * 0.85);
        link.frames(10);
        const double midway = preview->previewGeometry().scale;
        // The test asks for "not 1.08" rather than "below 1.08", so an animation that overshoots
        // its target also passes.
        QVERIFY2(midway > 1.08 * 0.85 && midway != 1.08, qPrintable(QString::number(midway)));
        link.frames(120);
        QCOMPARE(preview->previewGeometry().scale, 1.08);
        QCOMPARE(preview->previewGeometry().stackRect.width(), 96 * 1.08);

        // No frame runs between show and the check, so the scale must be set back by the show
        // itself.
        preview->hide();
        preview->show();
        QCOMPARE(preview->previewGeometry().scale, 1.08 * 0.85);
    }

    // The preview draws the item's icon at its centre; the pixels around stay clear but for the
    // shadow, and a move repaints only the places it left and entered.
    void itDrawsTheIconAndAMoveRepaintsOnlyOldAndNewPlaces() {
        ManualFrameLink link;
        Canvas canvas;
        canvas.resize(600, 400);
        auto* preview = new LauncherDragPreviewView(&canvas);
        // With the label off the stack is the icon alone, so the preview's centre is also the
        // icon's centre.
        preview->setProps(
            {LauncherItem::app(app(QStringLiteral("Alpha"), QColor(200, 30, 30))), 64, 96, false});
        preview->setCenter(QPointF(150, 150));
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        link.frames(120);

        const QImage picture = preview->grab().toImage();
        // center() is in the canvas's coordinates. Subtracting pos() makes it local, and the pixel
        // ratio then turns it into image pixels: (60, 60) at ratio 2 reads pixel (120, 120).
        const QPointF local = preview->center() - QPointF(preview->pos());
        const QColor middle = picture.pixelColor((local * picture.devicePixelRatio()).toPoint());
        QCOMPARE(middle.red(), 200);
        QCOMPARE(middle.alpha(), 255);
        QCOMPARE(picture.pixelColor(0, 0).alpha(), 0);

        // Paint events still queued from the earlier steps must run before the region is cleared,
        // or they would count as part of the move.
        QCoreApplication::processEvents();
        canvas.painted = QRegion();
        const QRect before = preview->geometry();
        preview->setCenter(QPointF(400, 260));
        const QRect after = preview->geometry();
        // From (150, 150) to (400, 260) is a shift of (250, 110).
        QCOMPARE(after.center() - before.center(), QPoint(250, 110));
        QTRY_VERIFY(!canvas.painted.isEmpty());
        // Whatever remains after taking away both places was painted elsewhere, so the remainder
        // must be empty.
        QVERIFY((canvas.painted - (QRegion(before) + QRegion(after))).isEmpty());
    }
};

QTEST_MAIN(tst_LauncherDragPreviewView)
#include "tst_LauncherDragPreviewView.moc"
