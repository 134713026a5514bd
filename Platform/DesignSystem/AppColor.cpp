/*
 * Resolves colour tokens from two sources: a fixed table of light and dark pairs, read through
 * named, and the palette itself, which supplies the accent and text colours. The accessors for
 * table colours only pass a key to named, so a key renamed in one place must be renamed in the
 * other, or the lookup falls through to the placeholder colour.
 */
#include "Platform/DesignSystem/AppColor.h"

#include <QHash>
#include <QString>

namespace {

struct NamedColor {
    QColor light;
    QColor dark;
};

// The table is built on the first call and then shared. Returning a reference matters to named,
// which compares an iterator from one call with the end of another; copies would make that
// comparison meaningless.
const QHash<QString, NamedColor>& catalog() {
    static const QHash<QString, NamedColor> colors{
        {QStringLiteral("Colors/Background/Canvas"), {QColor(245, 245, 247), QColor(30, 30, 32)}},
        {QStringLiteral("Colors/Background/SubtleFill"), {QColor(0, 0, 0, 15), QColor(255, 255, 255, 20)}},
        {QStringLiteral("Colors/Background/Surface"), {QColor(255, 255, 255, 235), QColor(44, 44, 46, 235)}},
        {QStringLiteral("Colors/Border/Subtle"), {QColor(0, 0, 0, 26), QColor(255, 255, 255, 36)}},
        {QStringLiteral("Colors/Indicator/Active"), {QColor(30, 30, 30, 220), QColor(255, 255, 255, 235)}},
        {QStringLiteral("Colors/Indicator/Inactive"), {QColor(0, 0, 0, 64), QColor(255, 255, 255, 77)}},
        {QStringLiteral("Colors/Overlay/Scrim"), {QColor(0, 0, 0, 46), QColor(0, 0, 0, 89)}},
        {QStringLiteral("Colors/State/Destructive"), {QColor(255, 59, 48), QColor(255, 69, 58)}},
    };
    return colors;
}

// Scales the alpha the colour already has instead of replacing it: 0.5 scaled by 0.55 gives 0.275.
QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

} // namespace

// Uses HSL lightness, the mean of the largest and smallest channel. A window colour of (30, 30,
// 32) gives 31 / 255, about 0.12, so it is dark; exactly 0.5 counts as light.
bool AppColor::isDark(const QPalette& palette) {
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

QColor AppColor::named(QStringView name, const QPalette& palette) {
    const auto found = catalog().constFind(name.toString());
    if (found == catalog().constEnd())
        return qgetenv("KORVEL_DEV") == "1" ? QColor(255, 0, 255) : QColor(128, 128, 128);
    return isDark(palette) ? found->dark : found->light;
}

QColor AppColor::canvas(const QPalette& palette) {
    return named(u"Colors/Background/Canvas", palette);
}

QColor AppColor::surface(const QPalette& palette) {
    return named(u"Colors/Background/Surface", palette);
}

QColor AppColor::subtleFill(const QPalette& palette) {
    return named(u"Colors/Background/SubtleFill", palette);
}

QColor AppColor::borderSubtle(const QPalette& palette) {
    return named(u"Colors/Border/Subtle", palette);
}

QColor AppColor::indicatorActive(const QPalette& palette) {
    return named(u"Colors/Indicator/Active", palette);
}

QColor AppColor::indicatorInactive(const QPalette& palette) {
    return named(u"Colors/Indicator/Inactive", palette);
}

QColor AppColor::scrim(const QPalette& palette) {
    return named(u"Colors/Overlay/Scrim", palette);
}

QColor AppColor::destructive(const QPalette& palette) {
    return named(u"Colors/State/Destructive", palette);
}

QColor AppColor::accent(const QPalette& palette) {
    return palette.color(QPalette::Highlight);
}

QColor AppColor::textPrimary(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}

// Fainter text is made by transparency, so it blends with what lies behind it. From an opaque
// primary colour the alpha is 0.55 here and 0.26 in textTertiary.
QColor AppColor::textSecondary(const QPalette& palette) {
    return withAlpha(textPrimary(palette), 0.55);
}

QColor AppColor::textTertiary(const QPalette& palette) {
    return withAlpha(textPrimary(palette), 0.26);
}
