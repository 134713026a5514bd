/*
 * Converts between JSON bytes and a LayoutDocument. Decoding parses the text, looks at the schema
 * to choose the current or the legacy form, and returns either a document or an error; a legacy
 * file is migrated on the way. Both forms are read through ObjectReader, which remembers the first
 * failure, so a whole struct can be filled in one expression and checked once afterwards. Encoding
 * builds the object tree page by page and then escapes the slashes in the text.
 */
#include "Features/Launcher/Application/Layout/LayoutDocument.h"

#include "Features/Launcher/Application/Layout/LegacyLayoutDocument.h"
#include "Host/JsonValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <type_traits>

namespace {

using Page = LayoutDocument::Page;
using ReadError = LayoutDocument::ReadError;

// Strict readers: an integer is a JSON number with an integral value that fits the field.
constexpr auto asString = &JsonValue::string;
constexpr auto asInt = &JsonValue::integer<int>;
constexpr auto asBool = &JsonValue::boolean;
constexpr auto asStrings = &JsonValue::stringList;

// The outer optional says whether the value converted; the inner one is the field itself. A list
// without entries therefore reads as present, while an absent key stays none through the fallback.
std::optional<std::optional<QStringList>> asOptionalStrings(const QJsonValue& value) {
    if (auto strings = asStrings(value))
        return std::optional<QStringList>(*strings);
    return std::nullopt;
}

// Reads typed values out of one JSON object and keeps the first failure; reads after a failure
// return their fallback.
class ObjectReader {
public:
    explicit ObjectReader(QJsonObject object)
        : m_object(std::move(object)) {}

    // Must be checked before the values read are used, since after a failure they are only
    // fallbacks.
    const std::optional<ReadError>& error() const { return m_error; }

    // A key that must be present, not null, and of the converter's type.
    template <typename Convert> auto required(const QString& key, Convert convert) {
        using Value = typename std::invoke_result_t<Convert, QJsonValue>::value_type;
        // The empty value only fills the field after a failure; it is no default for a missing
        // key.
        return read(key, true, Value{}, convert);
    }

    // A key that reads as `fallback` when absent or null.
    template <typename T, typename Convert> T optional(const QString& key, T fallback, Convert convert) {
        return read(key, false, std::move(fallback), convert);
    }

private:
    template <typename T, typename Convert>
    T read(const QString& key, bool isRequired, T fallback, Convert convert) {
        // Stopping here keeps a later problem from replacing the first one.
        if (m_error)
            return fallback;
        const QJsonValue value = m_object.value(key);
        // A missing key gives undefined and an explicit null gives null, so a required "version"
        // is reported as keyNotFound when left out and as valueNotFound when written as null.
        if (value.isUndefined() || value.isNull()) {
            if (isRequired)
                fail(value.isUndefined() ? ReadError::Kind::keyNotFound : ReadError::Kind::valueNotFound,
                     key);
            return fallback;
        }
        // The fallback covers absence only. An optional key with a value of the wrong type, such
        // as "pageIndex": "3", is an error and does not read as 0.
        auto converted = convert(value);
        if (!converted) {
            fail(ReadError::Kind::typeMismatch, key);
            return fallback;
        }
        return std::move(*converted);
    }

    void fail(ReadError::Kind kind, const QString& key) { m_error = ReadError{kind, key}; }

    QJsonObject m_object;
    std::optional<ReadError> m_error;
};

// Every key is optional, so an empty object is a valid cell with index 0, position 0 and empty
// texts. Which key failed is lost here, because a converter can only answer none.
std::optional<Page> asPage(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    ObjectReader reader(value.toObject());
    Page page{
        .pageIndex = reader.optional("pageIndex", 0, asInt),
        .position = reader.optional("position", 0, asInt),
        .kind = reader.optional("kind", QString(), asString),
        .name = reader.optional("name", QString(), asString),
        .path = reader.optional("path", QString(), asString),
        .folderApps = reader.optional("folderApps", QStringList(), asStrings),
        .folderAppPaths = reader.optional("folderAppPaths", std::optional<QStringList>(), asOptionalStrings),
        .folderPinnedAppPaths =
            reader.optional("folderPinnedAppPaths", std::optional<QStringList>(), asOptionalStrings),
    };
    if (reader.error())
        return std::nullopt;
    return page;
}

// A cell that fails to read fails the list, reported as a mismatch of "pages".
std::optional<QList<Page>> asPages(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    QList<Page> pages;
    const QJsonArray array = value.toArray();
    pages.reserve(array.size());
    for (const QJsonValue& element : array) {
        auto page = asPage(element);
        if (!page)
            return std::nullopt;
        pages.append(std::move(*page));
    }
    return pages;
}

LayoutDocument::DecodeResult decodeCurrent(const QJsonObject& object) {
    // The initialisers below run in the order written, so when several keys are bad the topmost
    // one is reported.
    ObjectReader reader(object);
    LayoutDocument document{
        .schema = reader.required("schema", asString),
        .version = reader.required("version", asInt),
        .exportedAt = reader.required("exportedAt", asString),
        .itemsPerPage = reader.required("itemsPerPage", asInt),
        .totalPages = reader.required("totalPages", asInt),
        .totalItems = reader.required("totalItems", asInt),
        .fullscreenMode = reader.required("fullscreenMode", asBool),
        .pages = reader.required("pages", asPages),
    };
    if (reader.error())
        return *reader.error();
    // Checked after the read errors, because an unreadable version would stand here as 0. Lower
    // versions are accepted and read with the same keys.
    if (document.version > LayoutDocument::currentVersion)
        return LayoutDocument::DecodeError::unsupportedVersion(document.version);
    return document;
}

// This form has no schema, version or page size to read. Its cells go through the same page reader
// as the current form.
LayoutDocument::DecodeResult decodeLegacy(const QJsonObject& object) {
    ObjectReader reader(object);
    const LegacyLayoutDocument legacy{
        .exportDate = reader.required("exportDate", asString),
        .totalPages = reader.required("totalPages", asInt),
        .totalItems = reader.required("totalItems", asInt),
        .fullscreenMode = reader.required("fullscreenMode", asBool),
        .pages = reader.required("pages", asPages),
    };
    if (reader.error())
        return *reader.error();
    return legacy.migrated();
}

QJsonArray toArray(const QStringList& strings) {
    return QJsonArray::fromStringList(strings);
}

} // namespace

LayoutDocument::DecodeResult LayoutDocument::decode(const QByteArray& data) {
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(data, &parseError);
    // Text that doesn't parse is corrupted data, while valid JSON with an array at the top is a
    // type mismatch. Neither error names a key, as none is involved.
    if (parseError.error != QJsonParseError::NoError)
        return ReadError{ReadError::Kind::dataCorrupted, {}};
    if (!json.isObject())
        return ReadError{ReadError::Kind::typeMismatch, {}};
    const QJsonObject object = json.object();
    const QJsonValue schema = object.value(QStringLiteral("schema"));
    // A schema that is absent, null or not a string, such as 5, also leads here. An empty object
    // therefore fails with keyNotFound for "exportDate", not for "schema".
    if (!schema.isString())
        return decodeLegacy(object);
    if (schema.toString() != currentSchema)
        return DecodeError::unsupportedSchema(schema.toString());
    return decodeCurrent(object);
}

QJsonObject LayoutDocument::Page::toJson() const {
    QJsonObject object{
        {"pageIndex", pageIndex}, {"position", position}, {"kind", kind},
        {"name", name},           {"path", path},         {"folderApps", toArray(folderApps)},
    };
    // Left out when absent, so that reading the text back gives none again. An empty list is
    // written as [] and stays distinct from that.
    if (folderAppPaths)
        object.insert("folderAppPaths", toArray(*folderAppPaths));
    if (folderPinnedAppPaths)
        object.insert("folderPinnedAppPaths", toArray(*folderPinnedAppPaths));
    return object;
}

QJsonObject LayoutDocument::toJson() const {
    QJsonArray cells;
    for (const Page& page : pages)
        cells.append(page.toJson());
    return QJsonObject{
        {"schema", schema},
        {"version", version},
        {"exportedAt", exportedAt},
        {"itemsPerPage", itemsPerPage},
        {"totalPages", totalPages},
        {"totalItems", totalItems},
        {"fullscreenMode", fullscreenMode},
        {"pages", cells},
    };
}

QByteArray LayoutDocument::encoded() const {
    // QJsonObject keeps its keys sorted, so the text lists them in ascending order. A "/" can only
    // occur inside strings in this text, so escaping every one of them is exact.
    const QByteArray text = QJsonDocument(toJson()).toJson(QJsonDocument::Indented);
    QByteArray escaped;
    // Each slash adds one byte, so this is the exact final size.
    escaped.reserve(text.size() + text.count('/'));
    // The path "a/b" is written as "a\/b", which a JSON reader turns back into "a/b".
    for (const char c : text) {
        if (c == '/')
            escaped.append('\\');
        escaped.append(c);
    }
    return escaped;
}
