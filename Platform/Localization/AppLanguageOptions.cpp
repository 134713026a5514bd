/*
 * Builds the list of UI languages and the texts shown for them. options() wraps each remaining
 * localization code in an Option; the system entry is the one without a code, which id() and
 * title() test for. Native names are asked of ICU at each title() call, and nothing is cached.
 */
#include "Platform/Localization/AppLanguageOptions.h"

#include "Host/Bundle.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace {

// ICU's buffer need not end in a zero, so the length goes along; the QString copies the text.
QString fromIcu(const icu::UnicodeString& text) {
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// The name of `code` in its own language, as ICU knows it; the code itself when it knows none.
QString nativeName(const QString& code) {
    const QByteArray tag = code.toUtf8();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = icu::Locale::forLanguageTag(tag.constData(), status);
    if (U_FAILURE(status) || locale.isBogus())
        return code;
    icu::UnicodeString name;
    locale.getDisplayName(locale, name);
    if (name.isEmpty())
        locale.getDisplayLanguage(locale, name);
    return name.isEmpty() ? code : fromIcu(name);
}

} // namespace

namespace AppLanguageOptions {

QString Option::id() const {
    return code.value_or(QStringLiteral("system"));
}

QString Option::title() const {
    if (!code)
        return Bundle::main().localizedString(QStringLiteral("LanguageSystem"));
    const QString name = nativeName(*code);
    // ICU gives some names in lower case: "français" becomes "Français".
    return name.isEmpty() ? name : name.left(1).toUpper() + name.mid(1);
}

QList<Option> options(QStringList localizations) {
    localizations.removeAll(QStringLiteral("Base"));
    localizations.sort();
    QList<Option> result{Option{}};
    for (const QString& code : localizations)
        result.append(Option{code});
    return result;
}

} // namespace AppLanguageOptions
