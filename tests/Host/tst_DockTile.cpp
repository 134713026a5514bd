#include "Host/DockTile.h"

#include <QGuiApplication>
#include <QTest>

namespace {

QImage square(int side, QColor color) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

} // namespace

// The program's icon as the desktop gets it: at window icon sizes, and changed only when it changes.
class tst_DockTile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A 1024-pixel composition reaches the window manager at 16 to 128 pixels, never larger.
    void windowIconsStopAtTheLargestSide_data() {
        QTest::addColumn<int>("side");
        QTest::addColumn<QList<QSize>>("sizes");
        const QList<QSize> all{{128, 128}, {16, 16}, {32, 32}, {48, 48}, {64, 64}};
        QTest::newRow("1024") << 1024 << all;
        QTest::newRow("128") << 128 << all;
        QTest::newRow("48") << 48 << QList<QSize>{{48, 48}, {16, 16}, {32, 32}};
    }
    void windowIconsStopAtTheLargestSide() {
        QFETCH(int, side);
        QFETCH(QList<QSize>, sizes);
        const QIcon icon = DockTile::windowIcon(square(side, Qt::red));
        QCOMPARE(icon.availableSizes(), sizes);
        QCOMPARE(icon.pixmap(QSize(128, 128)).toImage().pixelColor(10, 10), QColor(Qt::red));
        QVERIFY(DockTile::windowIcon(QImage()).isNull());
    }

    // The program's icon comes later than the windows and yields to an applied one; applying the
    // icon shown already leaves the windows' icon as it is.
    void theProgramIconYieldsToAnAppliedOne() {
        DockTile tile;
        const QImage composed = square(1024, Qt::blue);
        tile.applyIcon(composed);
        const qint64 applied = QGuiApplication::windowIcon().cacheKey();
        tile.setProgramIcon(square(512, Qt::green));
        QCOMPARE(QGuiApplication::windowIcon().cacheKey(), applied);
        tile.applyIcon(composed);
        QCOMPARE(QGuiApplication::windowIcon().cacheKey(), applied);
        tile.applyIcon(std::nullopt);
        QCOMPARE(QGuiApplication::windowIcon().pixmap(QSize(16, 16)).toImage().pixelColor(8, 8),
                 QColor(Qt::green));
    }
};

QTEST_MAIN(tst_DockTile)
#include "tst_DockTile.moc"
