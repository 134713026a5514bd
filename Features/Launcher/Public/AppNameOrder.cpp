/*
 * Compares and sorts app names with an ICU collator, falling back to Qt's case-insensitive
 * comparison when no collator could be made or a comparison fails. Sorting and the two-argument
 * `compare` use the calling thread's collator, built from the environment; the three-argument
 * `compare` builds one for each call.
 */
#include "Features/Launcher/Public/AppNameOrder.h"

#include <unicode/coll.h>

#include <algorithm>
#include <memory>

namespace {

// Secondary strength: accents count, case does not. An ICU locale it does not know falls back to
// the root collation.
std::unique_ptr<icu::Collator> makeCollator(const QByteArray& icuLocale) {
    UErrorCode status = U_ZERO_ERROR;
    // An empty name arrives here as "", which ICU takes for its root locale; a null pointer would
    // select ICU's default locale instead.
    std::unique_ptr<icu::Collator> made(
        icu::Collator::createInstance(icu::Locale(icuLocale.constData()), status));
    if (U_FAILURE(status) || !made)
        return nullptr;
    made->setStrength(icu::Collator::SECONDARY);
    return made;
}

int compareWith(icu::Collator* collator, const QString& a, const QString& b) {
    if (!collator)
        return a.compare(b, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result =
        collator->compare(reinterpret_cast<const char16_t*>(a.utf16()), int32_t(a.size()),
                          reinterpret_cast<const char16_t*>(b.utf16()), int32_t(b.size()), status);
    if (U_FAILURE(status))
        return a.compare(b, Qt::CaseInsensitive);
    return int(result);
}

// ICU collators are not safe to share between threads, so each thread builds its own once.
icu::Collator* processCollator() {
    // The environment is read at a thread's first use, so later changes to it do not reach that
    // thread. The thread owns the collator; callers must not keep the pointer beyond it.
    thread_local std::unique_ptr<icu::Collator> collator =
        makeCollator(AppNameOrder::environmentCollationLocale());
    return collator.get();
}

} // namespace

namespace AppNameOrder {

QByteArray collationLocale(const QByteArray& posixName) {
    QByteArray name = posixName;
    // "de_DE.UTF-8@euro" is cut to "de_DE.UTF-8", then to "de_DE". "C.UTF-8" becomes "C" and so
    // meets the test below.
    for (const char separator : {'@', '.'}) {
        const qsizetype at = name.indexOf(separator);
        if (at >= 0)
            name.truncate(at);
    }
    if (name.isEmpty() || name == "C" || name == "POSIX")
        return QByteArray();
    return name;
}

QByteArray environmentCollationLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        // A variable set to nothing counts as unset. The first non-empty one decides, even when it
        // maps to the root: LC_ALL=C wins over LANG=de_DE.
        const QByteArray value = qgetenv(variable);
        if (!value.isEmpty())
            return collationLocale(value);
    }
    return QByteArray();
}

int compare(const QString& a, const QString& b, const QByteArray& icuLocale) {
    const std::unique_ptr<icu::Collator> collator = makeCollator(icuLocale);
    return compareWith(collator.get(), a, b);
}

int compare(const QString& a, const QString& b) {
    return compareWith(processCollator(), a, b);
}

void sort(QList<AppInfo>& apps) {
    icu::Collator* collator = processCollator();
    // "notes" and "Notes" compare equal here, so only a stable sort keeps them in their given
    // order.
    std::stable_sort(apps.begin(), apps.end(), [collator](const AppInfo& a, const AppInfo& b) {
        return compareWith(collator, a.name, b.name) < 0;
    });
}

} // namespace AppNameOrder
