/*
 * Exercises the shared label cache from refusal to drawing to lookup. label() draws and stores a
 * bitmap, cached() looks without drawing, and both take the same text, font, colour, box and
 * scale, which together select an entry. The static helpers measure(), bitmapSize() and key() are
 * checked on their own, and the measured size is then compared with the pixels label() really
 * produces.
 */
#include "Platform/IconRendering/FolderLabelRasterizer.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>

#include <cmath>

class tst_FolderLabelRasterizer : public QObject {
    Q_OBJECT

    FolderLabelRasterizer& rasterizer = FolderLabelRasterizer::shared();
    // Returns a new font on each call, so a test can alter its copy without affecting the others.
    QFont font() {
        QFont f;
        f.setPointSizeF(12);
        f.setWeight(QFont::DemiBold);
        return f;
    }

private Q_SLOTS:
    void init() { rasterizer.clear(); }

    void refusesEmptyTextAndEmptyBoxes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("empty text") << QString() << QSizeF(80, 16);
        // One bad dimension is enough for a refusal, even when the other one is valid.
        QTest::newRow("zero width") << QStringLiteral("Mail") << QSizeF(0, 16);
        QTest::newRow("negative height") << QStringLiteral("Mail") << QSizeF(80, -1);
    }
    void refusesEmptyTextAndEmptyBoxes() {
        QFETCH(QString, text);
        QFETCH(QSizeF, size);
        QVERIFY(!rasterizer.label(text, font(), Qt::white, size, 2));
        QVERIFY(!rasterizer.cached(text, font(), Qt::white, size, 2));
        // A refusal must not leave an empty entry behind that would take up room in the cache.
        QCOMPARE(rasterizer.cachedCount(), 0);
    }

    void bitmapIsNeverNarrowerThanTheTextAndFourPointsTaller() {
        const QString text = QStringLiteral("A rather long application name");
        const QSizeF measured = FolderLabelRasterizer::measure(text, font());
        // Guards the test itself: the text has to overflow the 80 point box, or the width check
        // would not show that the text wins over the box.
        QVERIFY(measured.width() > 80);
        const QSizeF size = FolderLabelRasterizer::bitmapSize({80, 16}, font(), text);
        // The text width is rounded up to a whole point and 8 points are added, so a measured
        // 190.3 gives 199.
        QCOMPARE(size.width(), std::ceil(measured.width()) + 8);
        const QFontMetricsF metrics(font());
        const double lineHeight = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
        // The taller of the box and the font's line counts, plus 4: a 15 point line in the 16
        // point box gives 20.
        QCOMPARE(size.height(), std::max(16.0, lineHeight) + 4);

        const auto image = rasterizer.label(text, font(), Qt::white, {80, 16}, 2);
        QVERIFY(image);
        QCOMPARE(image->width(), int(std::lround(size.width() * 2)));
        QCOMPARE(image->height(), int(std::lround(size.height() * 2)));
        QCOMPARE(image->devicePixelRatio(), 2.0);
    }

    void drawsTheTextWithASoftShadowBelowIt() {
        const auto image = rasterizer.label(QStringLiteral("Mail"), font(), Qt::white, {80, 16}, 2);
        QVERIFY(image);
        int opaqueWhite = 0;
        int translucentDark = 0;
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) {
                const QColor c = image->pixelColor(x, y);
                // The thresholds leave a gap for antialiased edges: nearly solid bright pixels
                // count as text, faint dark ones as shadow, and anything between counts as
                // neither.
                if (c.alpha() > 200 && c.red() > 200)
                    ++opaqueWhite;
                else if (c.alpha() > 0 && c.alpha() < 120 && c.red() < 60)
                    ++translucentDark;
            }
        QVERIFY(opaqueWhite > 20);
        QVERIFY(translucentDark > 20);
    }

    void entriesDifferByScaleColourAndWeight() {
        const QString text = QStringLiteral("Notes");
        QVERIFY(rasterizer.label(text, font(), Qt::white, {80, 16}, 1));
        QVERIFY(rasterizer.label(text, font(), Qt::white, {80, 16}, 0.5)); // counts as scale 1
        QCOMPARE(rasterizer.cachedCount(), 1);
        QVERIFY(rasterizer.label(text, font(), Qt::white, {80, 16}, 2));
        QVERIFY(rasterizer.label(text, font(), Qt::black, {80, 16}, 2));
        QFont light = font();
        light.setWeight(QFont::Light);
        QVERIFY(rasterizer.label(text, light, Qt::black, {80, 16}, 2));
        // The four are white at scale 1, white at scale 2, black at scale 2 and the light weight
        // in black at scale 2.
        QCOMPARE(rasterizer.cachedCount(), 4);
        QVERIFY(rasterizer.cached(text, light, Qt::black, {80, 16}, 2));
        rasterizer.clear();
        QVERIFY(!rasterizer.cached(text, light, Qt::black, {80, 16}, 2));
    }

    void keyWritesThePointSizeWithAFractionalDigit() {
        QFont f = font();
        f.setPointSizeF(12);
        // A whole size keeps its ".0", so 12 is written in the same form as 11.5.
        QVERIFY(FolderLabelRasterizer::key(QStringLiteral("A"), f, QColor(255, 255, 255), 10, 20)
                    .startsWith(QStringLiteral("A#12.0#")));
        f.setPointSizeF(11.5);
        QVERIFY(FolderLabelRasterizer::key(QStringLiteral("A"), f, QColor(255, 255, 255), 10, 20)
                    .startsWith(QStringLiteral("A#11.5#")));
    }
};

QTEST_MAIN(tst_FolderLabelRasterizer)
#include "tst_FolderLabelRasterizer.moc"
