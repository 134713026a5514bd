#include "Platform/Media/BackgroundImageView.h"

#include <QDir>
#include <QPainter>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>

namespace {

QString writePicture(const QString& folder, QColor left, QColor right) {
    QImage image(2048, 1024, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 1024, 1024), left);
    painter.fillRect(QRect(1024, 0, 1024, 1024), right);
    painter.end();
    const QString path = QDir(folder).filePath(QStringLiteral("picture.png"));
    image.save(path);
    return path;
}

// A renderer whose decodes are counted and, when asked, wait for the test to let them go on.
struct Instrumented {
    std::atomic<int> decodes = 0;
    std::atomic<bool> holds = false;
    QSemaphore released;

    std::unique_ptr<BackgroundImageBlurRenderer> renderer() {
        return std::make_unique<BackgroundImageBlurRenderer>([this](const QString& path, int maxPixelSize) {
            ++decodes;
            if (holds)
                released.acquire();
            return BackgroundImageBlurRenderer::decodeThumbnail(path, maxPixelSize);
        });
    }
};

} // namespace

class tst_BackgroundImageView : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void blurZeroShowsTheThumbnailNotThePicture();
    void blurChangesDuringARenderBecomeOneRender();
    void thePictureNeverShowsSharpBeforeItBlurs();
    void aNewVersionDecodesAgain();
    void anUnreadablePictureKeepsWhatWasShown();
    void theFrameFillsTheViewUnderTheScrim();
};

void tst_BackgroundImageView::blurZeroShowsTheThumbnailNotThePicture() {
    QTemporaryDir folder;
    BackgroundImageView view;
    view.resize(400, 200);
    view.setBlur(0);
    view.setURL(writePicture(folder.path(), Qt::red, Qt::blue));
    view.show();
    QTRY_VERIFY(view.shownBitmap() && !view.isRendering());
    QCOMPARE(view.shownBitmap()->size(), QSize(1024, 512));
}

void tst_BackgroundImageView::blurChangesDuringARenderBecomeOneRender() {
    QTemporaryDir folder;
    Instrumented instrumented;
    instrumented.holds = true;
    BackgroundImageView view(nullptr, instrumented.renderer());
    QList<double> rendered;
    connect(&view, &BackgroundImageView::renderFinished, &view,
            [&rendered](double blur) { rendered << blur; });
    view.setBlur(0.5);
    view.setURL(writePicture(folder.path(), Qt::red, Qt::blue));
    QTRY_COMPARE(instrumented.decodes.load(), 1);
    view.setBlur(0.6);
    view.setBlur(0.7);
    view.setBlur(0.8);
    instrumented.released.release();
    QTRY_VERIFY(rendered.size() == 2 && !view.isRendering());
    QCOMPARE(rendered, (QList<double>{0.5, 0.8}));
    QCOMPARE(instrumented.decodes.load(), 1);
}

namespace {

// Samples the view's bitmap before every event the application delivers, so that each state the view
// passes through between two events is seen, as a repaint in between would show it.
struct ShownBitmaps : QObject {
    const BackgroundImageView& view;
    QList<QImage> seen;

    explicit ShownBitmaps(const BackgroundImageView& v)
        : view(v) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent*) override {
        if (const std::optional<QImage> shown = view.shownBitmap();
            shown && (seen.isEmpty() || seen.last().cacheKey() != shown->cacheKey()))
            seen.append(*shown);
        return false;
    }
};

// How much of the right half's blue has crept left of the red and blue picture's middle, half a
// percent of the width away from it: none in the sharp picture.
int blueLeftOfTheMiddle(const QImage& bitmap) {
    return qBlue(bitmap.pixel(int(bitmap.width() * 0.495), bitmap.height() / 2));
}

} // namespace

// The thumbnail arrives on the main queue before its blurred bitmap: what the view shows in between
// is already blurred.
void tst_BackgroundImageView::thePictureNeverShowsSharpBeforeItBlurs() {
    QTemporaryDir folder;
    BackgroundImageView view;
    view.resize(400, 200);
    view.setBlur(0.5);
    ShownBitmaps shown(view);
    bool finished = false;
    connect(&view, &BackgroundImageView::renderFinished, &view, [&finished] { finished = true; });
    view.setURL(writePicture(folder.path(), Qt::red, Qt::blue));
    view.show();
    QTRY_VERIFY(finished);
    QVERIFY(!shown.seen.isEmpty());
    for (const QImage& bitmap : std::as_const(shown.seen))
        QVERIFY2(
            blueLeftOfTheMiddle(bitmap) > 16,
            qPrintable(
                QStringLiteral("a sharp %1 x %2 bitmap was shown").arg(bitmap.width()).arg(bitmap.height())));
    QCOMPARE(shown.seen.last().width(), 1024);
}

void tst_BackgroundImageView::aNewVersionDecodesAgain() {
    QTemporaryDir folder;
    Instrumented instrumented;
    BackgroundImageView view(nullptr, instrumented.renderer());
    const QString path = writePicture(folder.path(), Qt::red, Qt::blue);
    view.setBlur(0);
    view.setURL(path);
    QTRY_VERIFY(view.shownBitmap() && !view.isRendering());
    QCOMPARE(view.shownBitmap()->pixel(10, 10), qRgb(255, 0, 0));

    writePicture(folder.path(), Qt::green, Qt::blue);
    view.setBlur(0.3);
    QTRY_VERIFY(!view.isRendering());
    QCOMPARE(instrumented.decodes.load(), 1);

    view.setVersion(1);
    QTRY_VERIFY(instrumented.decodes.load() == 2 && !view.isRendering());
    QCOMPARE(view.shownBitmap()->pixel(10, 10), qRgb(0, 255, 0));
}

void tst_BackgroundImageView::anUnreadablePictureKeepsWhatWasShown() {
    QTemporaryDir folder;
    BackgroundImageView view;
    view.setBlur(0);
    view.setURL(writePicture(folder.path(), Qt::red, Qt::blue));
    QTRY_VERIFY(view.shownBitmap() && !view.isRendering());

    QList<double> rendered;
    connect(&view, &BackgroundImageView::renderFinished, &view,
            [&rendered](double blur) { rendered << blur; });
    view.setURL(folder.path());
    QTRY_COMPARE(rendered.size(), 1);
    QVERIFY(view.shownBitmap());
    QCOMPARE(view.shownBitmap()->pixel(10, 10), qRgb(255, 0, 0));
}

void tst_BackgroundImageView::theFrameFillsTheViewUnderTheScrim() {
    QImage bitmap(200, 100, QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::white);
    QPainter(&bitmap).fillRect(QRect(0, 0, 50, 100), Qt::red);
    // A square view: the 2:1 picture is scaled to 200 high and its sides cut off.
    const QImage frame = BackgroundImageView::frame(bitmap, QSizeF(100, 100), 2, QColor(0, 0, 0, 64));
    QCOMPARE(frame.size(), QSize(200, 200));
    QCOMPARE(frame.devicePixelRatio(), 2.0);
    const QRgb dimmedWhite = frame.pixel(100, 100);
    QCOMPARE(qAlpha(dimmedWhite), 255);
    QVERIFY(qRed(dimmedWhite) < 255 && qRed(dimmedWhite) > 180);
    // The red quarter of the picture falls outside the cut.
    QCOMPARE(frame.pixel(2, 100), dimmedWhite);
}

QTEST_MAIN(tst_BackgroundImageView)
#include "tst_BackgroundImageView.moc"
