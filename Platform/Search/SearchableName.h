#pragma once

#include <QString>

#include <optional>

// The search keys of one name: its own letters in lower case, a Latin transliteration without
// accents or spaces (so names in other scripts can be found by typing Latin letters), and the
// initials of its transliterated words.
struct SearchableName {
    QString lower;
    QString latin;
    QString initials;

    // Any thread; each thread keeps its own transliterator.
    static SearchableName make(const QString& name);

    // 0 (best) to 6 for a query already trimmed and lower-cased; none when the name does not match.
    std::optional<int> score(const QString& query) const;

    friend bool operator==(const SearchableName&, const SearchableName&) = default;
};
