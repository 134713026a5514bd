/*
 * Checks BackgroundImageBlurRenderer from its parts, the kernel size and the box blur, up to whole
 * renders, both direct with renderNow and queued with render. Most pictures are bands of colour
 * written to a temporary folder, and the pixels next to a band edge tell whether it was blurred.
 * Decoders that count their calls show when a decoded picture is reused. Queued results arrive
 * through the event loop, which the QTRY_ macros keep running while they wait.
 */
#include "Platform/Media/BackgroundImageBlurRenderer.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <sys/stat.h>

#include <atomic>
#include <cmath>

namespace {

// A 2048 x 1024 picture of coloured bands, so a blur visibly mixes neighbours.
QString writePicture(const QString& folder, const QString& name = QStringLiteral("picture.png")) {
    QImage image(2048, 1024, QImage::Format_RGB32);
    QPainter painter(&image);
    // In the thumbnail, half as large, a band is 64 pixels wide. The first edge lies between x =
    // 63 and x = 64, where the tests look.
    for (int band = 0; band < 16; ++band)
        painter.fillRect(QRect(band * 128, 0, 128, 1024), QColor::fromHsv(band * 22, 200, 230));
    painter.end();
    const QString path = QDir(folder).filePath(name);
    image.save(path);
    return path;
}

// A BMP header announcing 60000 x 60000 pixels of 32 bits: 14 GB once decoded.
QByteArray hugeBitmapHeader() {
    QByteArray data(54, '\0');
    // BMP fields are little-endian on every host, hence the conversion.
    auto put16 = [&](int offset, quint16 value) { qToLittleEndian(value, data.data() + offset); };
    auto put32 = [&](int offset, quint32 value) { qToLittleEndian(value, data.data() + offset); };
    data[0] = 'B';
    data[1] = 'M';
    // The size given here is the true one, 70 bytes. Only width and height promise far more than
    // the file holds.
    put32(2, 54 + 16);
    put32(10, 54);
    put32(14, 40);
    put32(18, 60000);
    put32(22, 60000);
    put16(26, 1);
    put16(28, 32);
    return data + QByteArray(16, '\x7f');
}

// One pass of a box of `side` over a line, its ends extended, in exact arithmetic.
std::vector<double> boxLine(const std::vector<double>& line, int side) {
    const int n = int(line.size());
    std::vector<double> out(line.size());
    for (int x = 0; x < n; ++x) {
        double sum = 0;
        // Takes side / 2 neighbours on both sides, so side has to be odd: 3 gives x - 1 to x + 1,
        // three values. Clamping the index repeats the end values beyond the line.
        for (int i = x - side / 2; i <= x + side / 2; ++i)
            sum += line[std::size_t(std::clamp(i, 0, n - 1))];
        out[std::size_t(x)] = sum / side;
    }
    return out;
}

} // namespace

class tst_BackgroundImageBlurRenderer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kernelSideFollowsTheBlur_data();
    void kernelSideFollowsTheBlur();
    void aBlurTooSmallToShowGivesTheThumbnail();
    void aNewBlurReusesTheDecodedPicture();
    void invalidatingDecodesAgain();
    void aDotSpreadsAsThreeBoxPasses();
    void badFilesGiveNothing_data();
    void badFilesGiveNothing();
    void queuedRenderAnswersOnTheMainThread();
};

void tst_BackgroundImageBlurRenderer::kernelSideFollowsTheBlur_data() {
    QTest::addColumn<double>("blur");
    QTest::addColumn<int>("side");
    // Sides other than 0 are odd, so that the box has a middle pixel, and 0 stands for no blur.
    QTest::newRow("1") << 1.0 << 33;
    QTest::newRow("0.5") << 0.5 << 17;
    QTest::newRow("0.25") << 0.25 << 9;
    QTest::newRow("0.1") << 0.1 << 3;
    QTest::newRow("0.0139: sigma under 0.5") << 0.0139 << 0;
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("above 1 is clamped") << 4.0 << 33;
    QTest::newRow("below 0 is clamped") << -1.0 << 0;
    // NaN compares false with both bounds and would pass through an ordinary clamp, so it needs a
    // row of its own.
    QTest::newRow("not a number") << std::nan("") << 0;
}

void tst_BackgroundImageBlurRenderer::kernelSideFollowsTheBlur() {
    QFETCH(double, blur);
    QFETCH(int, side);
    QCOMPARE(BackgroundImageBlurRenderer::kernelSide(BackgroundImageBlurRenderer::sigma(blur, 1024)), side);
}

void tst_BackgroundImageBlurRenderer::aBlurTooSmallToShowGivesTheThumbnail() {
    QTemporaryDir folder;
    BackgroundImageBlurRenderer renderer;
    const std::optional<QImage> image = renderer.renderNow(writePicture(folder.path()), 0);
    QVERIFY(image);
    // 2048 x 1024 scaled to a longer side of 1024, proportions kept.
    QCOMPARE(image->size(), QSize(1024, 512));
    QCOMPARE(image->format(), QImage::Format_ARGB32_Premultiplied);
    // Unblurred: a band edge stays sharp.
    QCOMPARE(image->pixel(63, 256), QColor::fromHsv(0, 200, 230).rgb());
    QCOMPARE(image->pixel(64, 256), QColor::fromHsv(22, 200, 230).rgb());
}

void tst_BackgroundImageBlurRenderer::aNewBlurReusesTheDecodedPicture() {
    QTemporaryDir folder;
    const QString path = writePicture(folder.path());
    int decodes = 0;
    // Counts the calls and leaves the work to the real decoder, so the pictures are the same as
    // without it.
    BackgroundImageBlurRenderer renderer([&decodes](const QString& file, int maxPixelSize) {
        ++decodes;
        return BackgroundImageBlurRenderer::decodeThumbnail(file, maxPixelSize);
    });
    bool fresh = false;
    // fresh is set to tell whether this render had to decode the file. The second one, with
    // another blur, finds the picture already there.
    const std::optional<QImage> half = renderer.renderNow(path, 0.5, &fresh);
    QVERIFY(fresh);
    const std::optional<QImage> full = renderer.renderNow(path, 1, &fresh);
    QVERIFY(!fresh);
    QCOMPARE(decodes, 1);
    QVERIFY(half && full);
    // The first result is still what it was: the second render did not write into it.
    QVERIFY(half->pixel(70, 256) != full->pixel(70, 256));
    // Just before the edge the first band's plain colour is gone, so the blur also worked on the
    // reused picture.
    QVERIFY(full->pixel(63, 256) != QColor::fromHsv(0, 200, 230).rgb());
}

void tst_BackgroundImageBlurRenderer::invalidatingDecodesAgain() {
    QTemporaryDir folder;
    const QString path = writePicture(folder.path());
    // Atomic, since a queued render may decode on another thread.
    std::atomic<int> decodes = 0;
    BackgroundImageBlurRenderer renderer([&decodes](const QString& file, int maxPixelSize) {
        ++decodes;
        return BackgroundImageBlurRenderer::decodeThumbnail(file, maxPixelSize);
    });
    QObject context;
    int results = 0;
    auto count = [&results](const std::optional<QImage>& image) { results += image ? 1 : 0; };
    // The first render decodes, the second must decode again after invalidate(), and the third
    // reuses that picture with another blur: three results from two decodes. The count is the same
    // whether invalidate() comes before or after the first decode has finished.
    renderer.render(path, 0.5, &context, {}, count);
    renderer.invalidate();
    renderer.render(path, 0.5, &context, {}, count);
    renderer.render(path, 0.7, &context, {}, count);
    // Waiting for the third result also makes sure that no decode is still to come when they are
    // counted.
    QTRY_COMPARE(results, 3);
    QCOMPARE(decodes.load(), 2);
}

void tst_BackgroundImageBlurRenderer::aDotSpreadsAsThreeBoxPasses() {
    const int side = 41;
    const int kernel = 3;
    QImage dot(side, side, QImage::Format_ARGB32_Premultiplied);
    dot.fill(Qt::black);
    // One white pixel in the middle. Three passes of side 3 reach 3 pixels, so the borders play no
    // part.
    dot.setPixel(side / 2, side / 2, qRgb(255, 255, 255));
    QImage pass;
    QImage result;
    std::vector<quint32> scratch;
    // pass and result are handed in without a size, so boxBlur has to set them up itself.
    BackgroundImageBlurRenderer::boxBlur(dot, kernel, pass, result, scratch);

    // Rows and columns are blurred independently, so one line is enough to work out the picture: a
    // pixel is the product of its column's and its row's weight. Three passes turn the 1 into 1,
    // 3, 6, 7, 6, 3, 1, over 27. The middle pixel should be 255 x 7/27 x 7/27, about 17.1.
    std::vector<double> line(std::size_t(side), 0);
    line[std::size_t(side / 2)] = 1;
    for (int i = 0; i < 3; ++i)
        line = boxLine(line, kernel);
    double sum = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const QRgb pixel = result.pixel(x, y);
            QCOMPARE(qAlpha(pixel), 255);
            const double expected = 255 * line[std::size_t(x)] * line[std::size_t(y)];
            // Every one of the six one-way passes rounds once.
            QVERIFY2(std::abs(qRed(pixel) - expected) <= 3,
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            sum += qRed(pixel);
        }
    }
    // The light is spread over 7 x 7 pixels and kept, up to the rounding of each pass.
    QCOMPARE(qRed(result.pixel(side / 2 + 4, side / 2)), 0);
    // 49 pixels, each off by 3 at most.
    QVERIFY2(std::abs(sum - 255) <= 49 * 3, qPrintable(QString::number(sum)));
    // About 17.1 against 14.7 in exact arithmetic: the middle stays the brightest.
    QVERIFY(qRed(result.pixel(side / 2, side / 2)) > qRed(result.pixel(side / 2 + 1, side / 2)));
}

void tst_BackgroundImageBlurRenderer::badFilesGiveNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("corrupt") << "corrupt";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("huge") << "huge";
    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("device") << "device";
    QTest::newRow("remote") << "remote";
}

void tst_BackgroundImageBlurRenderer::badFilesGiveNothing() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    // Nothing is created for "missing": the path simply does not exist.
    QString path = folder.filePath(kind);
    auto write = [&path](const QByteArray& data) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    if (kind == "empty") {
        write({});
    } else if (kind == "corrupt") {
        // A correct PNG signature with rubbish after it: the format is recognised, and it is the
        // decoding that has to fail.
        write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(4096, 'x'));
    } else if (kind == "truncated") {
        QFile whole(writePicture(folder.path()));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        // The whole picture has a file name of its own, so its first third can go to path while it
        // is being read.
        write(whole.read(whole.size() / 3));
    } else if (kind == "huge") {
        write(hugeBitmapHeader());
    } else if (kind == "folder") {
        QVERIFY(QDir(folder.path()).mkdir(kind));
    } else if (kind == "fifo") {
        // Opening a FIFO to read waits for a writer, and none comes: the file type has to be
        // noticed before that, or the test hangs.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == "device") {
        // Reading from this device never reaches an end.
        path = QStringLiteral("/dev/zero");
    } else if (kind == "remote") {
        path = QStringLiteral("https://example.com/picture.png");
    }
    BackgroundImageBlurRenderer renderer;
    // The result is an empty optional for all kinds, never a blank picture.
    QVERIFY(!renderer.renderNow(path, 0.5));
}

void tst_BackgroundImageBlurRenderer::queuedRenderAnswersOnTheMainThread() {
    QTemporaryDir folder;
    const QString path = writePicture(folder.path());
    BackgroundImageBlurRenderer renderer;
    QObject context;
    std::optional<QImage> thumbnail;
    std::optional<QImage> result;
    bool onMainThread = false;
    // The first callback gets the unblurred thumbnail, the second the finished picture or nothing.
    // Both write to locals of this test, which therefore waits for the result before it returns.
    renderer.render(
        path, 1, &context, [&](QImage image) { thumbnail = image; },
        [&](std::optional<QImage> image) {
            onMainThread = QThread::currentThread() == qApp->thread();
            result = std::move(image);
        });
    QTRY_VERIFY(result.has_value());
    QVERIFY(onMainThread);
    // Checked right after the result has come: the thumbnail must have been delivered by then.
    QVERIFY(thumbnail);
    QCOMPARE(thumbnail->size(), QSize(1024, 512));
    QCOMPARE(result->size(), QSize(1024, 512));
    // Blurred: the band edge is softened.
    QVERIFY(result->pixel(64, 256) != thumbnail->pixel(64, 256));
}

QTEST_GUILESS_MAIN(tst_BackgroundImageBlurRenderer)
#include "tst_BackgroundImageBlurRenderer.moc"
