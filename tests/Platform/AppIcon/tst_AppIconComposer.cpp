/*
 * The tests draw nine sample app icons onto a composed icon and probe single pixels to see what
 * was painted where. The layout is defined on a 1024 pixel canvas: a plate with a margin of 100
 * around it and a three by three grid of slots inside. The mode decides whether a plate is drawn
 * and in which shade, while the plate image is passed in separately. A composition with no usable
 * app icon, or for the default mode, gives no image at all.
 */
#include "Platform/AppIcon/AppIconComposer.h"

#include "Support/Screenshots.h"

#include <QPainter>
#include <QTest>

namespace {

// An app icon as apps draw them: a rounded square with a light disc, transparent around.
QImage appIcon(int i) {
    QImage image(427, 427, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it must be cleared before the antialiased shapes are
    // blended onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Steps of 40 degrees give indices 0 to 8 nine different hues, from 0 to 320.
    painter.setBrush(QColor::fromHsv((i * 40) % 360, 200, 225));
    painter.drawRoundedRect(QRectF(36, 36, 355, 355), 80, 80);
    // The disc is translucent but lies wholly on the opaque square, so the middle of the icon
    // stays fully opaque. The alpha check at a slot's centre depends on this.
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.drawEllipse(QRectF(140, 140, 147, 147));
    return image;
}

QList<std::optional<QImage>> nineApps() {
    QList<std::optional<QImage>> slots;
    for (int i = 0; i < 9; ++i)
        slots.append(appIcon(i));
    return slots;
}

} // namespace

class tst_AppIconComposer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void slotsRunRowByRowFromTheTopLeft_data();
    void slotsRunRowByRowFromTheTopLeft();
    void theModesDrawTheirPlates_data();
    void theModesDrawTheirPlates();
    void nothingToDrawGivesNothing();
    void aMissingPlateDrawsNone();
    void theStaticIconOfEachMode();
};

void tst_AppIconComposer::slotsRunRowByRowFromTheTopLeft_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QRectF>("rect");
    // The grid is 640 wide: the plate's 824 less a padding of 92 on both sides. It starts at 100 +
    // 92 = 192, so slot 2 begins at 192 + 2 * 213.33, about 618.67.
    const double tile = 640.0 / 3;
    QTest::newRow("0") << 0 << QRectF(192, 192, tile, tile);
    QTest::newRow("2") << 2 << QRectF(192 + 2 * tile, 192, tile, tile);
    QTest::newRow("3") << 3 << QRectF(192, 192 + tile, tile, tile);
    QTest::newRow("8") << 8 << QRectF(192 + 2 * tile, 192 + 2 * tile, tile, tile);
}

void tst_AppIconComposer::slotsRunRowByRowFromTheTopLeft() {
    QFETCH(int, slot);
    QFETCH(QRectF, rect);
    const QRectF shown = AppIconComposer::slotRect(slot);
    // A third of 640 has no exact binary value, so the positions are compared with a tolerance.
    QVERIFY(std::abs(shown.x() - rect.x()) < 1e-9 && std::abs(shown.y() - rect.y()) < 1e-9);
    QVERIFY(std::abs(shown.width() - rect.width()) < 1e-9);
    QCOMPARE(AppIconComposer::plateRect(), QRectF(100, 100, 824, 824));
    QCOMPARE(AppIconComposer::slotMetrics().padding, 92.0);
}

void tst_AppIconComposer::theModesDrawTheirPlates_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("plate");
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << "light" << true << false;
    QTest::newRow("dark") << "dark" << true << true;
    QTest::newRow("transparent") << "transparent" << false << false;
}

// The sample points follow from the plate spanning 100 to 924. The point (140, 512) is on the
// plate but left of the first slot at 192; row 926 is just below the plate and row 97 just above
// it.
void tst_AppIconComposer::theModesDrawTheirPlates() {
    QFETCH(QString, mode);
    QFETCH(bool, plate);
    QFETCH(bool, dark);
    // The optional is dereferenced unchecked, so every row must name a valid raw value.
    const AppIconMode value = *AppIconMode::fromRawValue(mode);
    const std::optional<QImage> icon =
        AppIconComposer::compose(nineApps(), value, AppIconComposer::plateImage(value), 1024);
    QVERIFY(icon);
    QCOMPARE(icon->size(), QSize(1024, 1024));
    QVERIFY(icon->save(Screenshots::path(QStringLiteral("dock-icon-%1.png").arg(mode))));

    // Between the plate's edge and the first slot.
    const QColor edge = icon->pixelColor(140, 512);
    if (plate) {
        QCOMPARE(edge.alpha(), 255);
        QCOMPARE(edge.lightness() < 128, dark);
    } else {
        QCOMPARE(edge.alpha(), 0);
        // This point is near the plate's top left corner and outside every slot, so without a
        // plate nothing may be painted there.
        QCOMPARE(qAlpha(icon->pixel(120, 120)), 0);
    }
    // The shadow falls below the plate, not above it.
    if (plate)
        QVERIFY(qAlpha(icon->pixel(512, 926)) > qAlpha(icon->pixel(512, 97)));
    // Slot 4 is the middle one, centred on (512, 512). Its app icon must be opaque in every mode,
    // with or without a plate behind it.
    QCOMPARE(qAlpha(icon->pixel(AppIconComposer::slotRect(4).center().toPoint())), 255);
}

void tst_AppIconComposer::nothingToDrawGivesNothing() {
    // Nine good icons are supplied, so here it is the default mode alone that prevents a
    // composition.
    QVERIFY(!AppIconComposer::compose(nineApps(), AppIconMode::defaultIcon, std::nullopt, 1024));
    // An absent entry and a null image both count as an empty slot.
    QVERIFY(!AppIconComposer::compose({std::nullopt, QImage()}, AppIconMode::light, std::nullopt, 1024));
    QVERIFY(!AppIconComposer::compose({}, AppIconMode::dark, std::nullopt, 1024));
    // Slots past the ninth are ignored.
    QList<std::optional<QImage>> tenth(9, std::nullopt);
    // The only real icon sits at index 9, one past the last slot, so the list counts as empty.
    tenth.append(appIcon(0));
    QVERIFY(!AppIconComposer::compose(tenth, AppIconMode::light, std::nullopt, 1024));
}

void tst_AppIconComposer::aMissingPlateDrawsNone() {
    const std::optional<QImage> icon =
        AppIconComposer::compose(nineApps(), AppIconMode::light, std::nullopt, 256);
    QVERIFY(icon);
    QCOMPARE(icon->size(), QSize(256, 256));
    // At 256 pixels everything is a quarter of its size: (35, 128) corresponds to (140, 512) on
    // the full canvas, where a plate would show.
    QCOMPARE(qAlpha(icon->pixel(35, 128)), 0);
    QVERIFY(qAlpha(icon->pixel(128, 128)) > 0);
}

void tst_AppIconComposer::theStaticIconOfEachMode() {
    // No app icons are involved: the dark mode alone yields a swatch at the requested size, opaque
    // in the middle.
    const std::optional<QImage> swatch = AppIconComposer::staticIcon(AppIconMode::dark, 128, std::nullopt);
    QVERIFY(swatch);
    QCOMPARE(swatch->size(), QSize(128, 128));
    QCOMPARE(qAlpha(swatch->pixel(64, 64)), 255);
    const std::optional<QImage> own =
        AppIconComposer::staticIcon(AppIconMode::defaultIcon, 128, std::nullopt);
    QVERIFY(own && !own->isNull());
    // For the default mode the app's own icon comes back at its own size; the requested 128 is not
    // applied.
    QCOMPARE(own->size(), AppIconComposer::appIcon().size());
}

QTEST_MAIN(tst_AppIconComposer)
#include "tst_AppIconComposer.moc"
