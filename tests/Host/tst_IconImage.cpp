/*
 * Checks that an icon made from a file takes its size and pixels from that file, decoded for the
 * side asked, and that one made from an image hands that image back. The tests write PNG, JPEG,
 * SVG and ICO files filled with one colour and sample a pixel, so the colour tells which source
 * was decoded. Sources that cannot be decoded must give a null image without blocking. All tests
 * share one temporary folder, so writing to a name used before replaces the earlier file.
 */
#include "Host/IconImage.h"

#include <QBuffer>
#include <QDataStream>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

#include <sys/stat.h>

class tst_IconImage : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Returns an empty path if saving fails; the caller then fails at its next check on the icon
    // or on the path.
    QString writePng(const QString& name, int side, QColor colour) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = dir.filePath(name);
        if (!image.save(path, "PNG"))
            return {};
        return path;
    }

private Q_SLOTS:
    void sizeIsKnownAndImageDecodedFromTheFile() {
        const QString path = writePng(QStringLiteral("icon.png"), 64, Qt::red);
        const IconImage icon = IconImage::fromFile(path);
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.sourcePath(), path);
        const QImage decoded = icon.image(64);
        QCOMPARE(decoded.size(), QSize(64, 64));
        QCOMPARE(decoded.pixelColor(10, 10), QColor(Qt::red));
    }

    // A large icon drawn small is scaled while it is decoded, never handed out whole; asked larger
    // than it is, it comes at its own size.
    void decodesAtTheSizeAsked_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("side");
        QTest::newRow("png smaller") << "png" << 64 << 64;
        QTest::newRow("png larger") << "png" << 2048 << 1024;
        QTest::newRow("jpeg smaller") << "jpg" << 100 << 100;
        QTest::newRow("svg smaller") << "svg" << 40 << 40;
        // The drawing declares 256 by 256 but has no fixed pixels, so it is rendered at the full
        // 600, whereas the PNG of 1024 stays at 1024 when 2048 is asked.
        QTest::newRow("svg larger than it says") << "svg" << 600 << 600;
    }

    void decodesAtTheSizeAsked() {
        QFETCH(QString, format);
        QFETCH(int, asked);
        QFETCH(int, side);
        const QString path = dir.filePath(QStringLiteral("large.") + format);
        if (format == QLatin1String("svg")) {
            // Flushed and closed at the end of this block, before the icon is read.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\">"
                       "<rect width=\"256\" height=\"256\" fill=\"#ff0000\"/></svg>");
        } else {
            // A format without alpha, since JPEG cannot store any; save() picks the encoder from
            // the file's suffix.
            QImage image(1024, 1024, QImage::Format_RGB32);
            image.fill(Qt::red);
            QVERIFY(image.save(path));
        }
        const QImage decoded = IconImage::fromFile(path).image(asked);
        QCOMPARE(decoded.size(), QSize(side, side));
        // JPEG is lossy.
        QVERIFY(decoded.pixelColor(side / 2, side / 2).red() > 240);
    }

    // Every image asked for is decoded anew from the file: an icon keeps no pixels of its own.
    void keepsNoDecodedPixels() {
        const QString path = writePng(QStringLiteral("changing.png"), 32, Qt::red);
        const IconImage icon = IconImage::fromFile(path);
        QCOMPARE(icon.image(32).pixelColor(4, 4), QColor(Qt::red));
        // Replaces the file under the same path while the icon lives on. The same object must then
        // give blue, which a cached red image would prevent.
        QVERIFY(!writePng(QStringLiteral("changing.png"), 32, Qt::blue).isEmpty());
        QCOMPARE(icon.image(32).pixelColor(4, 4), QColor(Qt::blue));
    }

    // An .ico file with a 16 and a 64 pixel representation, each an embedded PNG.
    QString writeTwoSizeIco() {
        QList<QByteArray> pngs;
        for (auto [side, colour] : {std::pair{16, QColor(Qt::red)}, std::pair{64, QColor(Qt::blue)}}) {
            QImage image(side, side, QImage::Format_ARGB32);
            image.fill(colour);
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            pngs << buffer.data();
        }
        QByteArray file;
        QDataStream out(&file, QIODevice::WriteOnly);
        // QDataStream writes big-endian unless told otherwise, while the ICO format is
        // little-endian.
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint16(0) << quint16(1) << quint16(pngs.size());
        // Image data starts after the 6-byte header and one 16-byte entry per image: 6 + 16 * 2 =
        // 38. The second image follows at 38 plus the length of the first, which is why the offset
        // grows in the loop.
        quint32 offset = 6 + 16 * pngs.size();
        for (int i = 0; i < pngs.size(); ++i) {
            const quint8 side = i == 0 ? 16 : 64;
            out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
                << quint32(pngs[i].size()) << offset;
            offset += pngs[i].size();
        }
        // Raw writing is needed because streaming a QByteArray with << would put its length in
        // front, and the offsets would no longer fit.
        for (const QByteArray& png : pngs)
            out.writeRawData(png.constData(), int(png.size()));
        const QString path = dir.filePath(QStringLiteral("two.ico"));
        QFile ico(path);
        if (!ico.open(QIODevice::WriteOnly))
            return {};
        ico.write(file);
        return path;
    }

    // The side alone would not tell which representation was used, but the colour does. Asked for
    // 20, the result must be blue, the 64-pixel image scaled down; the 16-pixel one enlarged to 20
    // would be red.
    void decodesTheNearestRepresentation_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("decodedSide");
        QTest::addColumn<QColor>("representation");
        QTest::newRow("smaller than both") << 8 << 8 << QColor(Qt::red);
        QTest::newRow("exactly the small one") << 16 << 16 << QColor(Qt::red);
        QTest::newRow("between takes the larger") << 20 << 20 << QColor(Qt::blue);
        QTest::newRow("larger than both takes the largest") << 512 << 64 << QColor(Qt::blue);
    }

    void decodesTheNearestRepresentation() {
        QFETCH(int, asked);
        QFETCH(int, decodedSide);
        QFETCH(QColor, representation);
        const IconImage icon = IconImage::fromFile(writeTwoSizeIco());
        // With several representations, the size reported is that of the largest.
        QCOMPARE(icon.size(), QSize(64, 64));
        const QImage decoded = icon.image(asked);
        QCOMPARE(decoded.width(), decodedSide);
        QCOMPARE(decoded.pixelColor(decodedSide / 2, decodedSide / 2), representation);
    }

    void copiesShareIdentityAndSeparateIconsDoNot() {
        const QString path = writePng(QStringLiteral("same.png"), 8, Qt::blue);
        const IconImage first = IconImage::fromFile(path);
        const IconImage copy = first;
        QCOMPARE(copy, first);
        QCOMPARE(copy.cacheKey(), first.cacheKey());
        // Equality follows identity, not content: loading the same path twice gives two different
        // icons, while a copy equals its source and has the same key.
        QVERIFY(!(IconImage::fromFile(path) == first));
        QVERIFY(IconImage().isNull());
        QCOMPARE(IconImage().cacheKey(), quint64(0));
    }

    void unreadableSourcesHaveNoSize() {
        const IconImage missing = IconImage::fromFile(dir.filePath(QStringLiteral("missing.png")));
        // Null means that an icon has no source at all. One made from a path is not null even if
        // nothing is there; the failure shows in its empty size and null image.
        QVERIFY(!missing.isNull());
        QVERIFY(missing.size().isEmpty());
        QVERIFY(missing.image(64).isNull());

        const QString garbage = dir.filePath(QStringLiteral("garbage.png"));
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Starts with the genuine PNG signature, so the file is recognised as PNG and fails only
        // when it is decoded.
        file.write("\x89PNG\r\n\x1a\n not really");
        // Closed by hand, as the QFile lives until the end of the function and the bytes must be
        // on disk before the icon reads them.
        file.close();
        QVERIFY(IconImage::fromFile(garbage).image(64).isNull());

        // An icon path from another program's bundle may name a FIFO (open() would block) or a
        // device (reading would not end).
        const QString fifo = dir.filePath(QStringLiteral("fifo.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString zero = dir.filePath(QStringLiteral("zero.icns"));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), zero));
        for (const QString& path : {fifo, zero}) {
            const IconImage icon = IconImage::fromFile(path);
            QVERIFY(icon.size().isEmpty());
            QVERIFY(icon.image(64).isNull());
        }
    }

    void anImageSourceNeedsNoFile() {
        QImage image(3, 5, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::green);
        const IconImage icon = IconImage::fromImage(image);
        QCOMPARE(icon.size(), QSize(3, 5));
        // An image source is returned as it is: 3 by 5 pixels, not enlarged to the 512 asked for.
        QCOMPARE(icon.image(512), image);
        QVERIFY(icon.sourcePath().isEmpty());
    }

    void concurrentReadersEachGetTheImage() {
        const IconImage icon = IconImage::fromFile(writePng(QStringLiteral("shared.png"), 128, Qt::yellow));
        // Sized before the threads start, so the references to its elements stay valid and each
        // thread writes to an element of its own without a lock.
        std::vector<QImage> images(16);
        std::vector<std::thread> readers;
        // The icon is captured by value, so the 16 threads read at once through copies that share
        // one identity.
        for (QImage& image : images)
            readers.emplace_back([icon, &image] { image = icon.image(64); });
        // All threads are joined before the first check: a failing QCOMPARE returns at once, and
        // destroying a thread that is still joinable would end the program. Joining also makes the
        // images they wrote visible here.
        for (std::thread& reader : readers)
            reader.join();
        for (const QImage& image : images) {
            QCOMPARE(image.size(), QSize(64, 64));
            QCOMPARE(image.pixelColor(32, 32), QColor(Qt::yellow));
        }
    }
};

QTEST_GUILESS_MAIN(tst_IconImage)
#include "tst_IconImage.moc"
