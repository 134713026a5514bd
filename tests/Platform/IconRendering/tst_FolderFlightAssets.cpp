/*
 * Tests that the assets for folder items are put together from bitmaps already held in two shared
 * caches, one for icons and one for labels. A test primes a cache, calls make() with matching
 * size, scale and cell measures, and looks at the optional bitmaps on the resulting items. A hit
 * depends on those arguments agreeing, so the helpers and the priming calls have to change
 * together.
 */
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/IconRendering/FolderFlightAssetsBox.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTest>

class tst_FolderFlightAssets : public QObject {
    Q_OBJECT

    FolderGridLayout::CellSpec cell() {
        // The width, label height and font size repeat what the tests pass to label(): an 80 by 16
        // box at size 12. If one side changes alone, the lookup misses and the label stays empty.
        FolderGridLayout::CellSpec spec;
        spec.cellWidth = 80;
        spec.labelHeight = 16;
        spec.labelFontSize = 12;
        spec.showsLabel = true;
        return spec;
    }

    // The font the folder's cells draw their names with, whose cached labels the flight reuses.
    QFont labelFont() { return AppTypography::label(12, QFont::DemiBold); }

    // Folder items as the flight gets them; only the tiles matter here.
    static QList<SurfaceItem> items(const QList<std::pair<QString, QString>>& members) {
        QList<SurfaceItem> result;
        for (const auto& [id, name] : members) {
            SurfaceItem item;
            item.tile = {id, name, {}};
            result.append(item);
        }
        return result;
    }

private Q_SLOTS:
    void init() {
        // Both caches are shared by the whole process, so bitmaps left by one test could satisfy
        // lookups in the next.
        IconRasterizer::shared().clear();
        FolderLabelRasterizer::shared().clear();
    }

    void collectsOnlyWhatIsCached() {
        QImage pixels(64, 64, QImage::Format_ARGB32_Premultiplied);
        pixels.fill(Qt::blue);
        IconRasterizer::shared().rasterized(IconImage::fromImage(pixels), QStringLiteral("/A.app"), 60, 2);
        const QColor color = QGuiApplication::palette().color(QPalette::WindowText);
        FolderLabelRasterizer::shared().label(QStringLiteral("Alpha"), labelFont(), color, {80, 16}, 2);

        const auto assets =
            FolderFlightAssets::make(items({{QStringLiteral("/A.app"), QStringLiteral("Alpha")},
                                            {QStringLiteral("/B.app"), QStringLiteral("Beta")}}),
                                     60, cell(), 2);
        QCOMPARE(assets.items.size(), 2);
        QCOMPARE(assets.items[0].id, QStringLiteral("/A.app"));
        QVERIFY(assets.items[0].expanded);
        // 60 points at scale 2 make 120 pixels.
        QCOMPARE(assets.items[0].expanded->width(), 120);
        QVERIFY(assets.items[0].label);
        QVERIFY(!assets.items[1].expanded); // never rasterized at this size
        QVERIFY(!assets.items[1].label);
        // The one entry is Alpha's, drawn above; Beta's miss added none.
        QCOMPARE(FolderLabelRasterizer::shared().cachedCount(), 1); // nothing was drawn
    }

    void labelsAreLeftOutWhenHiddenOrUnnamed() {
        const QColor color = QGuiApplication::palette().color(QPalette::WindowText);
        FolderLabelRasterizer::shared().label(QStringLiteral("Alpha"), labelFont(), color, {80, 16}, 1);
        FolderGridLayout::CellSpec hidden = cell();
        // Alpha's label is already in the cache, so its absence below comes from the flag and not
        // from a miss.
        hidden.showsLabel = false;
        QVERIFY(!FolderFlightAssets::make(items({{QStringLiteral("/A.app"), QStringLiteral("Alpha")}}), 60,
                                          hidden, 1)
                     .items[0]
                     .label);
        QVERIFY(!FolderFlightAssets::make(items({{QStringLiteral("/A.app"), QString()}}), 60, cell(), 1)
                     .items[0]
                     .label);
        QVERIFY(FolderFlightAssets::make({}, 60, cell(), 1).items.isEmpty());

        FolderFlightAssetsBox box;
        QVERIFY(box.assets.items.isEmpty());
    }
};

QTEST_MAIN(tst_FolderFlightAssets)
#include "tst_FolderFlightAssets.moc"
