#include "Features/Launcher/Application/DockContainerURL.h"

#include <QByteArray>
#include <QList>

#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

struct QueryItem {
    QString name;
    std::optional<QString> value;
};

// The scheme as written before the first ":", when the text starts with a valid one.
std::optional<QStringView> scheme(QStringView url) {
    const qsizetype colon = url.indexOf(QLatin1Char(':'));
    if (colon <= 0 || !url.at(0).isLetter() || url.at(0).unicode() > 0x7f)
        return std::nullopt;
    for (const QChar c : url.first(colon)) {
        const bool allowed = (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('+') ||
                             c == QLatin1Char('-') || c == QLatin1Char('.');
        if (!allowed)
            return std::nullopt;
    }
    return url.first(colon);
}

bool isHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// True when every "%" starts a two-digit hexadecimal escape.
bool hasValidEscapes(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('%'))
            continue;
        if (i + 2 >= text.size() || !isHexDigit(text.at(i + 1)) || !isHexDigit(text.at(i + 2)))
            return false;
    }
    return true;
}

QString percentDecoded(QStringView text) {
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// The query's items, split by hand: "name" alone has no value, "name=" has an empty one. A URL with
// a malformed escape anywhere cannot be split and gives no items.
QList<QueryItem> queryItems(QStringView url) {
    if (!hasValidEscapes(url))
        return {};
    if (const qsizetype hash = url.indexOf(QLatin1Char('#')); hash >= 0)
        url = url.first(hash);
    const qsizetype question = url.indexOf(QLatin1Char('?'));
    if (question < 0 || question + 1 == url.size())
        return {};
    QList<QueryItem> items;
    for (const QStringView part : url.mid(question + 1).split(QLatin1Char('&'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        QueryItem item{percentDecoded(equals < 0 ? part : part.first(equals)), std::nullopt};
        if (equals >= 0)
            item.value = percentDecoded(part.mid(equals + 1));
        items.append(item);
    }
    return items;
}

std::optional<QString> firstValue(const QList<QueryItem>& items, QLatin1String name) {
    for (const QueryItem& item : items) {
        if (item.name == name)
            return item.value;
    }
    return std::nullopt;
}

// The whole text as a finite double in the C locale; white space, trailing characters, "nan",
// "inf" and overflow give none.
std::optional<double> finiteNumber(const std::optional<QString>& text) {
    if (!text || text->isEmpty() || text->front().isSpace())
        return std::nullopt;
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    const QByteArray bytes = text->toUtf8();
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    if (end != bytes.constData() + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<DockContainerURL::Request> DockContainerURL::parse(const QString& url) {
    const auto urlScheme = scheme(url);
    if (!urlScheme || urlScheme->compare(QLatin1String("korvel-dock"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QList<QueryItem> items = queryItems(url);
    Request request;
    request.containerID = firstValue(items, QLatin1String("id"));
    const auto x = finiteNumber(firstValue(items, QLatin1String("x")));
    const auto y = finiteNumber(firstValue(items, QLatin1String("y")));
    if (x && y)
        request.anchor = QPointF(*x, *y);
    request.issuedAt = finiteNumber(firstValue(items, QLatin1String("t")));
    return request;
}
