/*
 * Covers the icon bitmap cache: the pixel size it draws at, the requests it refuses, the
 * representation it draws from, how it evicts, and how it is warmed in the background. Requests
 * give a source, a key, a size in points and a scale; the bitmap is stored under the key and its
 * size, so one key can own several entries. Sources are made in memory or written as small icon
 * files. The tests share one rasterizer, which is emptied before each of them.
 */
#include "Platform/IconRendering/IconRasterizer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Encodes a square of one colour as PNG bytes, so that a pixel of the drawn bitmap tells which
// representation it came from.
QByteArray png(int side, QColor color) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Lengths in an .icns file are stored with the most significant byte first, whatever the machine's
// own order: 264 becomes 00 00 01 08.
QByteArray bigEndian32(quint32 value) {
    QByteArray bytes(4, 0);
    qToBigEndian(value, bytes.data());
    return bytes;
}

// An .icns file with one PNG representation per (type, side, colour), in the order given.
QString writeIcns(const QString& dir, const QList<std::tuple<QByteArray, int, QColor>>& reps) {
    QByteArray body;
    for (const auto& [type, side, color] : reps) {
        const QByteArray data = png(side, color);
        // An element is a four-byte type, a length and the data. The length counts its own 8
        // header bytes too, so 100 bytes of PNG are written as 108.
        body += type + bigEndian32(quint32(data.size() + 8)) + data;
    }
    const QString path = dir + QStringLiteral("/AppIcon.icns");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // The file header has the same shape as an element, and its length likewise includes the 8
    // bytes of the header.
    file.write("icns" + bigEndian32(quint32(body.size() + 8)) + body);
    return path;
}

IconImage solid(int side, QColor color = Qt::red) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return IconImage::fromImage(image);
}

} // namespace

class tst_IconRasterizer : public QObject {
    Q_OBJECT

    IconRasterizer& rasterizer = IconRasterizer::shared();

private Q_SLOTS:
    // The rasterizer is shared across tests, and the exact entry counts below hold only when each
    // test starts from an empty cache.
    void init() { rasterizer.clear(); }

    void pixelSizeFollowsPointsAndScale_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixels");
        QTest::newRow("retina") << 28.0 << 2.0 << 56;
        QTest::newRow("rounded down") << 28.3 << 1.0 << 28;
        QTest::newRow("half away from zero") << 28.5 << 1.0 << 29;
        // A scale under 1 is raised to 1 before multiplying, so 64 points stay 64 pixels and do
        // not become 32.
        QTest::newRow("scale below one counts as one") << 64.0 << 0.5 << 64;
        // 0.3 would round to 0 pixels; the result is raised to 1 so that a positive size still
        // yields a bitmap.
        QTest::newRow("never zero") << 0.3 << 1.0 << 1;
    }
    void pixelSizeFollowsPointsAndScale() {
        QFETCH(double, points);
        QFETCH(double, scale);
        QFETCH(int, pixels);
        const QImage image = rasterizer.rasterized(solid(128), QStringLiteral("/A.app"), points, scale);
        QCOMPARE(image.size(), QSize(pixels, pixels));
        // The lookup takes the unrounded points and the raw scale, so it has to derive the same
        // pixel size as the drawing call did.
        QVERIFY(rasterizer.cached(QStringLiteral("/A.app"), points, scale));
    }

    void nothingIsCachedWithoutAPositiveSizeOrSource_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("nullSource");
        QTest::newRow("zero points") << 0.0 << false;
        QTest::newRow("negative points") << -4.0 << false;
        QTest::newRow("source without size") << 32.0 << true;
    }
    void nothingIsCachedWithoutAPositiveSizeOrSource() {
        QFETCH(double, points);
        QFETCH(bool, nullSource);
        // The missing file gives a source without a size, while the 40 pixel square is valid, so
        // in the other rows the points alone cause the refusal.
        const IconImage source =
            nullSource ? IconImage::fromFile(QStringLiteral("/nonexistent.icns")) : solid(40);
        const QImage image = rasterizer.rasterized(source, QStringLiteral("/A.app"), points, 1);
        QCOMPARE(image.isNull(), nullSource); // the source itself
        // The source comes back at its own 40 pixels, unscaled, because there is no usable size to
        // draw at.
        if (!nullSource)
            QCOMPARE(image.size(), QSize(40, 40));
        QVERIFY(!rasterizer.cached(QStringLiteral("/A.app"), points, 1));
        QCOMPARE(rasterizer.cachedCount(), 0);
    }

    void refusesAbsurdBitmapSizes() {
        // 100000 points at scale 2 would be a bitmap of 200000 pixels a side. The source is tiny,
        // so the refusal rests on the requested size.
        rasterizer.rasterized(solid(16), QStringLiteral("/A.app"), 100000, 2);
        QCOMPARE(rasterizer.cachedCount(), 0);
    }

    void refusesSourcesOfAbsurdSizeWithoutDecodingThem() {
        // A PNG header claiming 20000 x 20000 pixels, with no image data behind it.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Huge.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200004e2000004e200806000000e37046390000000b49"
                                "444154789c63604005000010000139bd8f650000000049454e44ae426082"));
        file.close();
        const IconImage icon = IconImage::fromFile(file.fileName());
        // The size is known from the header alone, which lets the rasterizer turn the source down
        // before any pixels are allocated.
        QCOMPARE(icon.size(), QSize(20000, 20000));
        // The request itself is modest, 128 pixels a side, so here it is the source's size that
        // leads to the null image.
        QVERIFY(rasterizer.rasterized(icon, QStringLiteral("/Huge.app"), 64, 2).isNull());
        QCOMPARE(rasterizer.cachedCount(), 0);
    }

    // The smallest representation at least the bitmap's size, the first of equal ones; the largest
    // when none is large enough. Sizing the icon reads the representations' types, not their pixels.
    void drawsFromTheSmallestRepresentationLargeEnough_data() {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<QColor>("representation");
        // 16 pixels are covered by all the representations, and the 32 pixel red one is the
        // smallest of them.
        QTest::newRow("a small tile") << 16 << QColor(Qt::red);
        QTest::newRow("exactly one") << 64 << QColor(Qt::green);
        // 64 is too small for 100 pixels, so the next one up, 1024, is used.
        QTest::newRow("between") << 100 << QColor(Qt::blue);
        QTest::newRow("beyond the largest") << 2048 << QColor(Qt::blue);
    }
    void drawsFromTheSmallestRepresentationLargeEnough() {
        QFETCH(int, pixels);
        QFETCH(QColor, representation);
        QTemporaryDir dir;
        // Blue and yellow have the same type and side, so a yellow result would mean that the
        // later of two equals was chosen.
        const QString path = writeIcns(dir.path(), {{"icp5", 32, Qt::red},
                                                    {"icp6", 64, Qt::green},
                                                    {"ic10", 1024, Qt::blue},
                                                    {"ic10", 1024, Qt::yellow}});
        const IconImage icon = IconImage::fromFile(path);
        QCOMPARE(icon.size(), QSize(1024, 1024));
        const QImage drawn = rasterizer.rasterized(icon, QStringLiteral("/B.app"), pixels, 1);
        QCOMPARE(drawn.size(), QSize(pixels, pixels));
        // The centre is sampled because scaling can blend the colours near an edge.
        QCOMPARE(drawn.pixelColor(pixels / 2, pixels / 2), representation);
    }

    void invalidateDropsEverySizeOfAKey() {
        rasterizer.rasterized(solid(128), QStringLiteral("/A.app"), 28, 2);
        rasterizer.rasterized(solid(128), QStringLiteral("/A.app"), 64, 2);
        rasterizer.rasterized(solid(128), QStringLiteral("/Other.app"), 64, 2);
        // A key that begins with another key and its separator is another key.
        rasterizer.rasterized(solid(128), QStringLiteral("/A.app#2.app"), 64, 2);
        // Two sizes of the first key and one of each other key make four.
        QCOMPARE(rasterizer.cachedCount(), 4);
        rasterizer.invalidate(QStringLiteral("/A.app"));
        QVERIFY(!rasterizer.cached(QStringLiteral("/A.app"), 28, 2));
        QVERIFY(!rasterizer.cached(QStringLiteral("/A.app"), 64, 2));
        QVERIFY(rasterizer.cached(QStringLiteral("/Other.app"), 64, 2));
        QVERIFY(rasterizer.cached(QStringLiteral("/A.app#2.app"), 64, 2));
        // Invalidating a key that was never drawn is harmless and leaves the two remaining entries
        // in place.
        rasterizer.invalidate(QStringLiteral("/Never.app"));
        QCOMPARE(rasterizer.cachedCount(), 2);
    }

    // Thousands of apps drawn one after another leave the newest bitmaps in the cache, not an empty
    // cache, and an invalidation still finds a key drawn long ago.
    void manyKeysKeepTheNewestBitmaps() {
        const IconImage icon = solid(4);
        // Has to exceed the cache's count limit, or nothing would be evicted and the count check
        // below would fail.
        constexpr int keys = 2100;
        for (int i = 0; i < keys; ++i)
            rasterizer.rasterized(icon, QStringLiteral("/%1.app").arg(i), 1, 1);
        QCOMPARE(rasterizer.cachedCount(), IconRasterizer::countLimit);
        // Keys run from 0 to 2099, so with the newest countLimit of them kept, 2100 - countLimit
        // is the oldest survivor. Finding it shows that eviction went no further than needed.
        QVERIFY(rasterizer.cached(QStringLiteral("/%1.app").arg(keys - IconRasterizer::countLimit), 1, 1));
        QVERIFY(rasterizer.cached(QStringLiteral("/%1.app").arg(keys - 1), 1, 1));
        rasterizer.invalidate(QStringLiteral("/%1.app").arg(keys - 1));
        QVERIFY(!rasterizer.cached(QStringLiteral("/%1.app").arg(keys - 1), 1, 1));
    }

    void costLimitBoundsTheCache() {
        const IconImage icon = solid(8);
        // 1024 pixels square costs 4 MiB: six fit in 24 MiB.
        for (int i = 0; i < 8; ++i)
            rasterizer.rasterized(icon, QStringLiteral("/%1.app").arg(i), 512, 2);
        // Eight bitmaps of 4 MiB would take 32 MiB, so two have to go to get back to 24.
        QCOMPARE(rasterizer.cachedCount(), 6);
        // The last one drawn stays and the first one drawn goes, which shows that room is made
        // from the old end.
        QVERIFY(rasterizer.cached(QStringLiteral("/7.app"), 512, 2));
        QVERIFY(!rasterizer.cached(QStringLiteral("/0.app"), 512, 2));
    }

    void warmUpDeduplicatesByEntryAndFillsTheCache() {
        bool emptyDone = false;
        // With nothing to draw, the completion runs before the call returns, so it is checked
        // without waiting.
        rasterizer.warmInBackground({}, [&] { emptyDone = true; });
        QVERIFY(emptyDone);

        const IconImage icon = solid(256);
        const QString key = QStringLiteral("/Folder member.app");
        int completions = 0;
        // The same entry twice is drawn once; the full-size icon of the same app is still warmed.
        rasterizer.warmInBackground({{icon, key, 20, 2}, {icon, key, 20, 2}, {icon, key, 60, 2}},
                                    [&] { ++completions; });
        // The wait keeps the event loop running, so a completion posted to this thread can arrive.
        // It is expected once for the batch, not once per request.
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 10000);
        QVERIFY(rasterizer.cached(key, 20, 2));
        QVERIFY(rasterizer.cached(key, 60, 2));
        // Three requests leave two entries, the 40 and the 120 pixel bitmaps.
        QCOMPARE(rasterizer.cachedCount(), 2);
    }

    void warmUpStopsAtItsShareOfTheCache_data() {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("drawn");
        QTest::newRow("small bitmaps: half the entries") << 1.0 << 400 << int(IconRasterizer::warmCountLimit);
        // 1024 pixels square costs 4 MiB: three fit in half of 24 MiB.
        QTest::newRow("large bitmaps: half the cost") << 512.0 << 8 << 3;
        // 20 bitmaps of 2 pixels a side stay below both shares, so the whole batch is drawn.
        QTest::newRow("within both") << 1.0 << 20 << 20;
    }

    void warmUpStopsAtItsShareOfTheCache() {
        QFETCH(double, points);
        QFETCH(int, requests);
        QList<IconRasterizer::WarmRequest> batch;
        for (int i = 0; i < requests; ++i)
            batch.append({solid(8), QStringLiteral("/%1.app").arg(i), points, 2});
        // Draws are measured as a difference, so those made by earlier rows do not count. Counting
        // draws also reveals bitmaps that were drawn and then evicted, which cachedCount() would
        // hide.
        const quint64 before = rasterizer.drawCount();
        bool done = false;
        rasterizer.warmInBackground(batch, [&] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        // Compares with the "drawn" column of the current data row.
        QTEST(int(rasterizer.drawCount() - before), "drawn");
        // Nearest first: the requests kept are the first ones.
        QVERIFY(rasterizer.cached(QStringLiteral("/0.app"), points, 2));
    }
};

QTEST_MAIN(tst_IconRasterizer)
#include "tst_IconRasterizer.moc"
