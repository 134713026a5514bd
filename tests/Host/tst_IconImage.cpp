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
        const QImage decoded = icon.image(32);
        QCOMPARE(decoded.size(), QSize(64, 64));
        QCOMPARE(decoded.pixelColor(10, 10), QColor(Qt::red));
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
        out.setByteOrder(QDataStream::LittleEndian);
        out << quint16(0) << quint16(1) << quint16(pngs.size());
        quint32 offset = 6 + 16 * pngs.size();
        for (int i = 0; i < pngs.size(); ++i) {
            const quint8 side = i == 0 ? 16 : 64;
            out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32)
                << quint32(pngs[i].size()) << offset;
            offset += pngs[i].size();
        }
        for (const QByteArray& png : pngs)
            out.writeRawData(png.constData(), int(png.size()));
        const QString path = dir.filePath(QStringLiteral("two.ico"));
        QFile ico(path);
        if (!ico.open(QIODevice::WriteOnly))
            return {};
        ico.write(file);
        return path;
    }

    void decodesTheNearestRepresentation_data() {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("decodedSide");
        QTest::newRow("smaller than both") << 8 << 16;
        QTest::newRow("exactly the small one") << 16 << 16;
        QTest::newRow("between takes the larger") << 20 << 64;
        QTest::newRow("larger than both takes the largest") << 512 << 64;
    }

    void decodesTheNearestRepresentation() {
        QFETCH(int, asked);
        QFETCH(int, decodedSide);
        const IconImage icon = IconImage::fromFile(writeTwoSizeIco());
        QCOMPARE(icon.size(), QSize(64, 64));
        QCOMPARE(icon.image(asked).width(), decodedSide);
    }

    void copiesShareIdentityAndSeparateIconsDoNot() {
        const QString path = writePng(QStringLiteral("same.png"), 8, Qt::blue);
        const IconImage first = IconImage::fromFile(path);
        const IconImage copy = first;
        QCOMPARE(copy, first);
        QCOMPARE(copy.cacheKey(), first.cacheKey());
        QVERIFY(!(IconImage::fromFile(path) == first));
        QVERIFY(IconImage().isNull());
        QCOMPARE(IconImage().cacheKey(), quint64(0));
    }

    void unreadableSourcesHaveNoSize() {
        const IconImage missing = IconImage::fromFile(dir.filePath(QStringLiteral("missing.png")));
        QVERIFY(!missing.isNull());
        QVERIFY(missing.size().isEmpty());
        QVERIFY(missing.image(64).isNull());

        const QString garbage = dir.filePath(QStringLiteral("garbage.png"));
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG\r\n\x1a\n not really");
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
        QCOMPARE(icon.image(512), image);
        QVERIFY(icon.sourcePath().isEmpty());
    }

    void concurrentReadersDecodeOnce() {
        const IconImage icon = IconImage::fromFile(writePng(QStringLiteral("shared.png"), 128, Qt::yellow));
        std::vector<qint64> keys(16);
        std::vector<std::thread> readers;
        for (qint64& key : keys)
            readers.emplace_back([icon, &key] { key = icon.image(128).cacheKey(); });
        for (std::thread& reader : readers)
            reader.join();
        for (qint64 key : keys)
            QCOMPARE(key, keys.front());
    }
};

QTEST_GUILESS_MAIN(tst_IconImage)
#include "tst_IconImage.moc"
