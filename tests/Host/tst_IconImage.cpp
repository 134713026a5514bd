#include "Host/IconImage.h"

#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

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
