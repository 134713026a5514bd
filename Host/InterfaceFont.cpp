/*
 * Works out which font the desktop uses and gives it to the application. current() picks the
 * settings source by desktop and hands its text to the matching parser; a missing or unparsable
 * setting falls through to fontconfig. apply() then changes the application font, so it needs the
 * QGuiApplication to exist and does nothing before that.
 */
#include "Host/InterfaceFont.h"

#include "Host/DesktopSettings.h"

#include <QGuiApplication>
#include <QStringList>

#include <fontconfig/fontconfig.h>

namespace {

// The style and variant words a GNOME font description may end with before its size.
bool isStyleWord(const QString& word) {
    static const QStringList words = {
        QStringLiteral("Normal"),     QStringLiteral("Regular"),     QStringLiteral("Book"),
        QStringLiteral("Roman"),      QStringLiteral("Italic"),      QStringLiteral("Oblique"),
        QStringLiteral("Thin"),       QStringLiteral("Ultra-Light"), QStringLiteral("Extra-Light"),
        QStringLiteral("Light"),      QStringLiteral("Semi-Light"),  QStringLiteral("Medium"),
        QStringLiteral("Semi-Bold"),  QStringLiteral("Demi-Bold"),   QStringLiteral("Bold"),
        QStringLiteral("Ultra-Bold"), QStringLiteral("Extra-Bold"),  QStringLiteral("Heavy"),
        QStringLiteral("Black"),      QStringLiteral("Condensed"),   QStringLiteral("Expanded"),
        QStringLiteral("Small-Caps"),
    };
    return words.contains(word, Qt::CaseInsensitive);
}

} // namespace

namespace InterfaceFont {

// Works from the end backwards: "Noto Sans Bold Italic 10" loses 10 as the size, then Italic and
// Bold, leaving "Noto Sans". A description of only a number has no family and gives nothing.
std::optional<Description> fromGnome(const QString& description) {
    QStringList words = description.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Description font;
    if (!words.isEmpty()) {
        bool isNumber = false;
        const double size = words.last().toDouble(&isNumber);
        if (isNumber) {
            words.removeLast();
            // A number outside the range is still taken off the family, but counts as no size.
            font.pointSize = size > 0 && size < 1000 ? size : 0;
        }
    }
    // The first word always stays, so a family that is itself called "Light" is not emptied.
    while (words.size() > 1 && isStyleWord(words.last()))
        words.removeLast();
    font.family = words.join(QLatin1Char(' ')).remove(QLatin1Char(','));
    if (font.family.isEmpty())
        return std::nullopt;
    return font;
}

std::optional<Description> fromKde(const QString& description) {
    QFont parsed;
    if (!parsed.fromString(description) || parsed.family().trimmed().isEmpty())
        return std::nullopt;
    // Qt reports -1 for a font sized in pixels, which becomes 0 here, meaning no size.
    return Description{parsed.family().trimmed(), parsed.pointSizeF() > 0 ? parsed.pointSizeF() : 0};
}

std::optional<Description> fontconfigSansSerif() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern)
        return std::nullopt;
    // Fontconfig requires both substitutions before a match; the first applies the user's and
    // system's rules for "sans-serif".
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<Description> font;
    FcChar8* family = nullptr;
    // The family string belongs to the match, so it is copied before the match is destroyed.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch && family)
        font = Description{QString::fromUtf8(reinterpret_cast<const char*>(family)), 0};
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return font;
}

std::optional<Description> current() {
    switch (DesktopSettings::current()) {
    case DesktopSettings::Desktop::gnome:
        if (const std::optional<QString> name = DesktopSettings::gnome(
                QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("font-name"))) {
            if (std::optional<Description> font = fromGnome(*name))
                return font;
        }
        break;
    case DesktopSettings::Desktop::kde:
        if (const std::optional<QString> font =
                DesktopSettings::kdeGlobal(QStringLiteral("General"), QStringLiteral("font"))) {
            if (std::optional<Description> parsed = fromKde(*font))
                return parsed;
        }
        break;
    case DesktopSettings::Desktop::other:
        break;
    }
    return fontconfigSansSerif();
}

void apply() {
    const std::optional<Description> desktop = current();
    if (!desktop || !qGuiApp)
        return;
    // Starting from the present font keeps its other attributes, and its size when the desktop
    // names none.
    QFont font = QGuiApplication::font();
    font.setFamily(desktop->family);
    if (desktop->pointSize > 0)
        font.setPointSizeF(desktop->pointSize);
    QGuiApplication::setFont(font);
}

} // namespace InterfaceFont
