/*
 * Runs the file-backed background picture library against real files: JPEG bytes are built in
 * memory, written to a temporary folder, imported, and the stored copy is read back to check its
 * size, orientation and content. An import answers through a callback, so the tests either use a
 * helper that waits for the answer or collect the answers themselves. All tests share one stored
 * file at a fixed path and one notification counter, which have to be reset before each test. The
 * last test checks that the library without storage answers at once and creates no file.
 */
#include "Features/Settings/Data/FileBackgroundImageLibrary.h"
#include "Features/Settings/Data/NoBackgroundImageLibrary.h"
#include "Host/NotificationCenter.h"
#include "Support/LogText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A JPEG file whose pixels are `image` as given.
QByteArray jpegBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.write(image);
    return bytes;
}

// An EXIF segment holding only an orientation tag, big-endian.
QByteArray exifOrientationSegment(quint16 orientation) {
    // The explicit lengths are needed because the literals contain zero bytes, at which QByteArray
    // would otherwise stop. The last four header bytes say that the first directory starts at
    // offset 8, directly after this header.
    QByteArray tiff("MM\x00\x2a\x00\x00\x00\x08", 8);
    tiff += QByteArray("\x00\x01", 2);                         // one entry
    tiff += QByteArray("\x01\x12\x00\x03\x00\x00\x00\x01", 8); // orientation, SHORT, count 1
    // Orientation 6 becomes the bytes 00 06. A SHORT fills only the first half of the four-byte
    // value field, so two padding bytes have to follow.
    tiff += char(orientation >> 8), tiff += char(orientation & 0xff);
    tiff += QByteArray("\x00\x00", 2);         // padding of the value
    tiff += QByteArray("\x00\x00\x00\x00", 4); // no next IFD
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    // A JPEG segment length counts its own two bytes but not the marker. Here the TIFF part is 26
    // bytes and the payload 32, so the length is 34, written as 00 22.
    const int length = payload.size() + 2;
    return QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + payload;
}

// The file is closed when `file` goes out of scope, so the bytes are on disk when the caller goes
// on. A failed QVERIFY leaves only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Reads the pixels as they lie in the file. A copy that kept sideways pixels and relied on an
// orientation tag would therefore show the unturned size.
QImage stored(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.read();
}

} // namespace

class tst_FileBackgroundImageLibrary : public QObject {
    Q_OBJECT

    QTemporaryDir m_sources;
    int m_notifications = 0;

    // Turns the callback into a plain answer by running the event loop until it comes. False means
    // either a reported failure or no answer within ten seconds.
    bool import(FileBackgroundImageLibrary& library, const QString& source) {
        std::optional<bool> result;
        library.importImage(source, [&](bool ok) { result = ok; });
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
            return false;
        return *result;
    }

    QString source(const QString& name, const QByteArray& bytes) {
        const QString path = m_sources.filePath(name);
        writeFile(path, bytes);
        return path;
    }

private Q_SLOTS:
    // Registered once for the whole run and not in `init`, so that one posted change raises the
    // counter by one in each test.
    void initTestCase() {
        NotificationCenter::defaultCenter().addObserver(QStringLiteral("KorvelBackgroundImageDidChange"),
                                                        this,
                                                        [this](const Notification&) { ++m_notifications; });
    }

    // The stored file outlives the library object that wrote it, so a picture left by one test
    // would otherwise be there for the next.
    void init() {
        QFile::remove(FileBackgroundImageLibrary::fileURL());
        m_notifications = 0;
    }

    void storesTheFileInTheDataFolder() {
        QCOMPARE(FileBackgroundImageLibrary::fileURL(),
                 qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Korvel/Background.custom.jpg"));
        FileBackgroundImageLibrary library;
        QVERIFY(!library.hasImage());
    }

    void scalesTheLongerSideDown_data() {
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("expected");
        // The longer side is limited to 2560 and the other follows in proportion: 4000 * 2560 /
        // 6000 = 1706.67, rounded to 1707. For the portrait, 1000 * 2560 / 3000 = 853.33 gives
        // 853.
        QTest::newRow("landscape") << QSize(6000, 4000) << QSize(2560, 1707);
        QTest::newRow("portrait") << QSize(1000, 3000) << QSize(853, 2560);
        QTest::newRow("small stays") << QSize(1200, 800) << QSize(1200, 800);
    }

    void scalesTheLongerSideDown() {
        QFETCH(QSize, source);
        QFETCH(QSize, expected);
        QImage image(source, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        FileBackgroundImageLibrary library;
        // `this->` is required because the fetched local `source` hides the method of the same
        // name.
        QVERIFY(import(library, this->source(QStringLiteral("picture.jpg"), jpegBytes(image))));
        QCOMPARE(library.imageURL(), FileBackgroundImageLibrary::fileURL());
        QImageReader reader(FileBackgroundImageLibrary::fileURL());
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        QCOMPARE(reader.size(), expected);
    }

    void rotatedPictureIsStoredUpright() {
        // Stored 60 x 40, left half red; orientation 6 turns it a quarter clockwise for display,
        // so upright it is 40 x 60 with red on top.
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::blue);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 30; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        QByteArray bytes = jpegBytes(image);
        // A JPEG begins with a two-byte start marker, so offset 2 puts the EXIF segment right
        // behind it, ahead of the other segments.
        bytes.insert(2, exifOrientationSegment(6));
        FileBackgroundImageLibrary library;
        QVERIFY(import(library, source(QStringLiteral("rotated.jpg"), bytes)));
        const QImage result = stored(FileBackgroundImageLibrary::fileURL());
        QCOMPARE(result.size(), QSize(40, 60));
        // The two samples lie well inside the upper and lower halves, which meet at y = 30. Limits
        // are used instead of exact colours because JPEG is lossy and the picture has been encoded
        // twice.
        QVERIFY(qRed(result.pixel(20, 10)) > 200 && qBlue(result.pixel(20, 10)) < 60);
        QVERIFY(qBlue(result.pixel(20, 50)) > 200 && qRed(result.pixel(20, 50)) < 60);
    }

    void rotatedLargePictureIsBoundedAfterTurning() {
        QImage image(6000, 4000, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QByteArray bytes = jpegBytes(image);
        bytes.insert(2, exifOrientationSegment(6));
        FileBackgroundImageLibrary library;
        QVERIFY(import(library, source(QStringLiteral("rotated-large.jpg"), bytes)));
        // Turned upright, 6000 x 4000 becomes 4000 x 6000, and the limit then gives 1707 x 2560.
        // Without the turn the result would be 2560 x 1707.
        QCOMPARE(stored(FileBackgroundImageLibrary::fileURL()).size(), QSize(1707, 2560));
    }

    void versionCountsEveryChange() {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::green);
        const QString picture = source(QStringLiteral("small.jpg"), jpegBytes(image));
        FileBackgroundImageLibrary library;
        QVERIFY(import(library, picture));
        // Importing the same picture again still counts as a change: two imports and one removal
        // make version 3 and three notifications.
        QVERIFY(import(library, picture));
        library.removeImage();
        QCOMPARE(library.version(), 3);
        QCOMPARE(m_notifications, 3);
        QVERIFY(!library.hasImage());
        QVERIFY(!QFile::exists(FileBackgroundImageLibrary::fileURL()));
        // Removing when nothing is stored raises the version as well, from 3 to 4.
        library.removeImage();
        QCOMPARE(library.version(), 4);
    }

    void importsRunOneAtATime() {
        QImage big(4000, 3000, QImage::Format_RGB32);
        big.fill(Qt::red);
        QImage small(300, 200, QImage::Format_RGB32);
        small.fill(Qt::blue);
        FileBackgroundImageLibrary library;
        QList<bool> results;
        // Both imports are requested without waiting in between, the slower one first. If they
        // overlapped, the big picture could finish last and replace the small one; the final 300 x
        // 200 shows that the later request wins.
        library.importImage(source(QStringLiteral("big.jpg"), jpegBytes(big)),
                            [&](bool ok) { results << ok; });
        library.importImage(source(QStringLiteral("small.jpg"), jpegBytes(small)),
                            [&](bool ok) { results << ok; });
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, 10000);
        QCOMPARE(results, (QList<bool>{true, true}));
        QCOMPARE(library.version(), 2);
        QCOMPARE(stored(FileBackgroundImageLibrary::fileURL()).size(), QSize(300, 200));
    }

    void notAPictureKeepsTheOldOne() {
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        FileBackgroundImageLibrary library;
        QVERIFY(import(library, source(QStringLiteral("good.jpg"), jpegBytes(image))));
        QFile file(FileBackgroundImageLibrary::fileURL());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        // Closed so that the same object can be opened again after the failed imports and read
        // from the start.
        file.close();

        QVERIFY(!import(library, source(QStringLiteral("notes.jpg"), "these are not pixels")));
        QVERIFY(!import(library, m_sources.filePath(QStringLiteral("missing.png"))));
        QCOMPARE(library.version(), 1);
        QCOMPARE(m_notifications, 1);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);

        const QString text = logText();
        // One failure line comes from the file that is no picture and one from the missing path.
        QCOMPARE(text.count(QStringLiteral("ERROR background.import: downsample failed\n")), 2);
        QVERIFY(text.contains("INFO  background.import: ok version=1\n"));
    }

    void emptyLibraryChangesNothing() {
        NoBackgroundImageLibrary& library = NoBackgroundImageLibrary::shared();
        std::optional<bool> result;
        library.importImage(source(QStringLiteral("any.jpg"), "x"), [&](bool ok) { result = ok; });
        // Compared with no turn of the event loop in between, so this library has to call the
        // completion before `importImage` returns.
        QCOMPARE(result, std::optional<bool>(false));
        library.removeImage();
        QCOMPARE(library.version(), 0);
        QVERIFY(!library.hasImage());
        QCOMPARE(library.didChangeNotification(), QStringLiteral("KorvelBackgroundImageUnavailable"));
        QVERIFY(!QFile::exists(FileBackgroundImageLibrary::fileURL()));
    }
};

QTEST_GUILESS_MAIN(tst_FileBackgroundImageLibrary)
#include "tst_FileBackgroundImageLibrary.moc"
