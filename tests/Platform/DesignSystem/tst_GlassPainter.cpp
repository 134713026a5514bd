/*
 * Paints a sheet of the glass and material surfaces in a light and a dark half, saves it as an
 * image and then checks single pixels of it. The surfaces lie over a checkerboard whose colour at
 * any pixel can be computed, so the expected result is a blend of a known tint and a known
 * background. paintHalf fixes the layout, and tokenSheet relies on those coordinates. A second
 * test makes sure that empty rectangles leave the image untouched.
 */
#include "Support/Screenshots.h"

#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCorner.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/GlassPainter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cstdlib>

namespace {

constexpr int checker = 16;
const QColor checkerLight(214, 120, 60);
const QColor checkerDark(40, 70, 150);

QPalette appearance(bool dark) {
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(36, 36, 38) : QColor(236, 236, 236));
    palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    return palette;
}

QColor checkerAt(QPoint p) {
    // Cells alternate with the sum of their column and row. Pixel (150, 90) is in column 9, row 5,
    // and 14 is even, so it is light. The rule holds for coordinates from 0 up, because integer
    // division rounds towards zero.
    return ((p.x() / checker) + (p.y() / checker)) % 2 ? checkerDark : checkerLight;
}

// Painting starts at the cell boundary at or before the area's edge. For a top of 40 that is 40 /
// 16 * 16 = 32, and the part of the cell outside the area is cut off.
void paintChecker(QPainter& painter, const QRect& area) {
    // Cells on the image's own grid, so that checkerAt tells the colour under any pixel.
    for (int y = area.top() / checker * checker; y <= area.bottom(); y += checker)
        for (int x = area.left() / checker * checker; x <= area.right(); x += checker)
            painter.fillRect(QRect(x, y, checker, checker) & area, checkerAt({x, y}));
}

void caption(QPainter& painter, const QRectF& box, const QString& text, const QPalette& palette) {
    painter.setPen(AppColor::textPrimary(palette));
    painter.setFont(AppTypography::caption());
    painter.drawText(box, Qt::AlignCenter, text);
}

// One half of the sheet, in one appearance: glass over a checkerboard in every corner role, the
// material surface, and the named colours.
void paintHalf(QPainter& painter, const QRect& area, bool dark) {
    const QPalette palette = appearance(dark);
    painter.fillRect(area, AppColor::canvas(palette));
    painter.setPen(AppColor::textPrimary(palette));
    painter.setFont(AppTypography::title());
    painter.drawText(area.adjusted(16, 8, 0, 0), Qt::AlignLeft | Qt::AlignTop, dark ? "Dark" : "Light");

    // In the light half the board covers x 16 to 503 and y 40 to 279. The samples start at (32,
    // 60), and tokenSheet reads pixels at positions derived from that, so moving the board or a
    // sample means updating its points.
    const QRect board(area.left() + 16, area.top() + 40, area.width() - 32, 240);
    paintChecker(painter, board);
    // The default style is used throughout, so the opacity of 0.72 expected in tokenSheet is the
    // default one.
    const GlassStyle style;
    struct Sample {
        AppCornerRole role;
        QRectF rect;
        const char* name;
    };
    const double x = board.left() + 16;
    const double y = board.top() + 20;
    const Sample samples[] = {
        {AppCornerRole::icon, {x, y, 72, 72}, "icon 72"},
        {AppCornerRole::card, {x + 92, y, 128, 128}, "card 128"},
        {AppCornerRole::panel, {x + 240, y, 200, 200}, "panel 200"},
        {AppCornerRole::control, {x, y + 110, 72, 28}, "control"},
    };
    for (const Sample& sample : samples) {
        GlassPainter::paintGlass(painter, sample.rect, {sample.role}, style, palette);
        caption(painter, sample.rect, sample.name, palette);
    }
    const QRectF material(x, y + 160, 72, 40);
    GlassPainter::paintMaterial(painter, material, {AppCornerRole::control}, palette);
    caption(painter, material, "material", palette);

    const char* names[] = {"Colors/Background/Canvas",  "Colors/Background/SubtleFill",
                           "Colors/Background/Surface", "Colors/Border/Subtle",
                           "Colors/Indicator/Active",   "Colors/Indicator/Inactive",
                           "Colors/Overlay/Scrim",      "Colors/State/Destructive"};
    int row = 0;
    for (const char* name : names) {
        // Swatches go below the board in rows of 30. The eighth starts at 299 + 7 × 30 = 509 and
        // ends at 531, within the sheet's 560.
        const QRectF swatch(area.left() + 16, board.bottom() + 20 + row * 30, 40, 22);
        const QPainterPath outline = AppCornerShape(AppCornerRole::control).path(swatch);
        // The clip keeps the checkerboard and the colour inside the rounded outline. It is dropped
        // again before the outline is drawn, as it would otherwise cut off the outer half of the
        // line. The board underneath makes translucent colours visible.
        painter.save();
        painter.setClipPath(outline);
        paintChecker(painter, swatch.toRect());
        painter.fillRect(swatch, AppColor::named(QString::fromLatin1(name), palette));
        painter.restore();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColor::textTertiary(palette), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
        painter.setPen(AppColor::textSecondary(palette));
        painter.setFont(AppTypography::body());
        painter.drawText(swatch.translated(52, 0).adjusted(0, 0, 300, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(name));
        ++row;
    }
}

// The tolerance absorbs rounding from blending and from the premultiplied pixel format, which can
// shift a channel slightly.
bool near(QRgb actual, const QColor& expected, int tolerance = 2) {
    return std::abs(qRed(actual) - expected.red()) <= tolerance &&
           std::abs(qGreen(actual) - expected.green()) <= tolerance &&
           std::abs(qBlue(actual) - expected.blue()) <= tolerance;
}

// Ordinary source-over blending for each channel. With alpha 0.72, 200 over 100 gives 144 + 28 =
// 172.
QColor blended(const QColor& over, double alpha, const QColor& under) {
    auto mix = [&](int a, int b) { return int(std::lround(a * alpha + b * (1 - alpha))); };
    return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()),
                  mix(over.blue(), under.blue()));
}

} // namespace

class tst_GlassPainter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tokenSheet() {
        // A new QImage has undefined pixels, but the two halves of 520 fill the full width of 1040
        // and paint their whole area.
        QImage sheet(1040, 560, QImage::Format_ARGB32_Premultiplied);
        {
            // The inner scope destroys the painter, which finishes painting before the image is
            // saved and read.
            QPainter painter(&sheet);
            paintHalf(painter, QRect(0, 0, 520, 560), false);
            paintHalf(painter, QRect(520, 0, 520, 560), true);
        }
        // Saved before the pixel checks, so the picture is also there to look at when one of them
        // fails.
        QVERIFY(sheet.save(Screenshots::path(QStringLiteral("design-tokens.png"))));

        // Inside the light card (x 124 .. 252, y 60 .. 188), away from its border and text: the
        // material tint at the style's opacity over the checkerboard.
        const QPoint inside(150, 90);
        QVERIFY(near(sheet.pixel(inside),
                     blended(GlassPainter::materialTint(appearance(false)), 0.72, checkerAt(inside))));
        // The same spot of the dark half, shifted by the width of one half. Its column there is 41
        // and its row 5, again an even sum.
        const QPoint insideDark(520 + 150, 90);
        QVERIFY(near(sheet.pixel(insideDark),
                     blended(GlassPainter::materialTint(appearance(true)), 0.72, checkerAt(insideDark))));

        // The panel's corner radius is 30: just outside its rounded corner the board is untouched.
        QCOMPARE(AppCorner::radius(200, AppCornerRole::panel), 30.0);
        // The panel's top left corner as laid out by paintHalf: 240 right of the first sample.
        const QPoint panelCorner(32 + 240, 60);
        // The probes lie more than 30 from the corner's centre at (30, 30): (6, 2) is about 36.9
        // away. The comparison is exact, so not even a faint edge may spill over. The later probe
        // at (12, 12) is about 25.5 away and thus inside.
        for (const QPoint offset : {QPoint(1, 1), QPoint(3, 3), QPoint(6, 2), QPoint(2, 6)}) {
            const QPoint p = panelCorner + offset;
            QCOMPARE(QColor(sheet.pixel(p)), checkerAt(p));
        }
        // ... and well inside the corner's curve it is glass.
        QVERIFY(sheet.pixel(panelCorner + QPoint(12, 12)) != checkerAt(panelCorner + QPoint(12, 12)).rgb());
    }

    void emptyRectsPaintNothing() {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        // A new image has undefined content, so it needs a known start for the comparison below.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        GlassPainter::paintGlass(painter, QRectF(5, 5, 0, 10), {AppCornerRole::card}, GlassStyle{});
        GlassPainter::paintMaterial(painter, QRectF(5, 5, -3, 10), {AppCornerRole::card});
        painter.end();
        // This pixel is on the left edge of both rectangles, where a stray border line would show
        // even without any width to fill.
        QCOMPARE(image.pixel(5, 8), qRgba(0, 0, 0, 0));
    }
};

QTEST_MAIN(tst_GlassPainter)
#include "tst_GlassPainter.moc"
