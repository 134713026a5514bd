/*
 * Derives a name's search keys once and ranks queries against them by plain string comparison.
 * make() transliterates the name, then takes both the Latin key and the initials from that one
 * result. If transliteration fails, the lower-cased name stands in, so both keys are still filled.
 */
#include "Platform/Search/SearchableName.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <unicode/translit.h>

#include <memory>

namespace {

// Any script to Latin, then accents and other combining marks stripped. ICU transliterators are
// not safe to share between threads, so each thread builds its own once.
icu::Transliterator* latinTransliterator() {
    // A failed creation leaves null for the rest of the thread's life and is not tried again.
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString(u"Any-Latin; NFD; [:Mn:] Remove; NFC"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return transliterator.get();
}

std::optional<QString> latinBase(const QString& name) {
    icu::Transliterator* transliterator = latinTransliterator();
    if (!transliterator)
        return std::nullopt;
    icu::UnicodeString text(reinterpret_cast<const char16_t*>(name.utf16()), int32_t(name.size()));
    transliterator->transliterate(text);
    if (text.isBogus())
        return std::nullopt;
    // ICU and QString both hold UTF-16, so the text crosses over without conversion. Lower-casing
    // comes last because transliteration can yield capitals.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length()).toLower();
}

// The first character (grapheme) of every word, words being separated by runs of spaces.
QString initialsOf(const QString& base) {
    QString initials;
    for (const QStringView word : QStringView(base).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word.data(), int(word.size()));
        const qsizetype end = finder.toNextBoundary();
        // A grapheme may span several UTF-16 units, so its boundary decides the length. Empty
        // parts are skipped, so one unit exists for the fallback.
        initials += word.first(end > 0 ? end : 1);
    }
    return initials;
}

} // namespace

// "Été Bleu" gives lower "été bleu", latin "etebleu" and initials "eb".
SearchableName SearchableName::make(const QString& name) {
    SearchableName keys;
    keys.lower = name.toLower();
    const QString base = latinBase(name).value_or(keys.lower);
    keys.latin = QString(base).remove(QLatin1Char(' '));
    keys.initials = initialsOf(base);
    return keys;
}

// Prefix matches rank before matches inside a key. For "Disk Usage Tool", "disk" scores 1, "du" 2,
// "disku" 3, "usage" 4, "ut" 5 and "usaget" 6. An empty query is a prefix of every name, so
// callers that want no match must stop it beforehand.
std::optional<int> SearchableName::score(const QString& query) const {
    if (lower == query)
        return 0;
    if (lower.startsWith(query))
        return 1;
    if (!initials.isEmpty() && initials.startsWith(query))
        return 2;
    if (!latin.isEmpty() && latin.startsWith(query))
        return 3;
    if (lower.contains(query))
        return 4;
    if (!initials.isEmpty() && initials.contains(query))
        return 5;
    if (!latin.isEmpty() && latin.contains(query))
        return 6;
    return std::nullopt;
}
