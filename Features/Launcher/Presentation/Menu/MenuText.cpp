/*
 * Fetches menu strings by key from the main bundle and fills the page number or the integer into
 * those that are formats.
 */
#include "Features/Launcher/Presentation/Menu/MenuText.h"

#include "Host/Bundle.h"

QString MenuText::text(const char* key) {
    return Bundle::main().localizedString(QString::fromLatin1(key));
}

QString MenuText::pageTitle(int pageIndex) {
    return text("PageNumberFormat").arg(pageIndex + 1);
}

QString MenuText::number(qint64 value) {
    // QString::arg() only knows markers such as %1, so this one is replaced by hand.
    QString format = text("%lld");
    return format.replace(QLatin1String("%lld"), QString::number(value));
}
