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

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Percent-decodes one query component; none when an escape is malformed.
std::optional<QString> percentDecoded(QStringView text) {
    const QByteArray bytes = text.toUtf8();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '%')
            continue;
        if (i + 2 >= bytes.size() || !isHexDigit(bytes.at(i + 1)) || !isHexDigit(bytes.at(i + 2)))
            return std::nullopt;
    }
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// The query's items, split by hand: "name" alone has no value, "name=" has an empty one. A query
// with a malformed escape cannot be split and gives no items.
QList<QueryItem> queryItems(QStringView url) {
    const qsizetype question = url.indexOf(QLatin1Char('?'));
    if (question < 0)
        return {};
    QStringView query = url.mid(question + 1);
    if (const qsizetype hash = query.indexOf(QLatin1Char('#')); hash >= 0)
        query = query.first(hash);
    if (query.isEmpty())
        return {};
    QList<QueryItem> items;
    for (const QStringView part : query.split(QLatin1Char('&'))) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        const auto name = percentDecoded(equals < 0 ? part : part.first(equals));
        if (!name)
            return {};
        QueryItem item{*name, std::nullopt};
        if (equals >= 0) {
            item.value = percentDecoded(part.mid(equals + 1));
            if (!item.value)
                return {};
        }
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
    if (!urlScheme || *urlScheme != QLatin1String("korvel-dock"))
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
