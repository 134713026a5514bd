/*
 * Converts property lists between bytes, libplist trees and QVariant values, and parses the
 * old-style strings text by hand. Reading goes from bytes through parseTree, which checks the
 * bounds and hands back an owned tree, to toVariant, which copies the nodes into Qt values before
 * that tree is freed. Writing runs the other way: fromVariant builds a tree, serialize turns it
 * into bytes and write puts them on disk. readStringsFile looks at the first bytes to choose
 * between the plist path and StringsParser.
 */
#include "Host/PropertyList.h"

#include "Host/GuardedFile.h"
#include "Host/PropertyListBounds.h"

#include <QDateTime>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTimeZone>

#include <plist/plist.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Plist dates count seconds from 2001-01-01T00:00:00Z.
constexpr qint64 referenceDateOffset = 978307200;

// Frees a node with everything below it, so a PlistPtr may hold only a root: a child belongs to
// its container and would be freed twice.
struct PlistFree {
    void operator()(void* node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// Takes over a heap string from libplist: the text is copied before the buffer is released.
QString takeString(char* text) {
    const QString result = QString::fromUtf8(text);
    std::free(text);
    return result;
}

// Recurses once per container level, relying on parseTree to have refused trees that are too deep.
// The result shares nothing with the node, so the tree may be freed afterwards.
QVariant toVariant(plist_t node) {
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qlonglong(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    // The pointer leads into the node and must not be freed here. Passing the length keeps text
    // with an embedded NUL whole.
    case PLIST_STRING: {
        uint64_t length = 0;
        const char* value = plist_get_string_ptr(node, &length);
        return QString::fromUtf8(value, qsizetype(length));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* value = plist_get_data_ptr(node, &length);
        return QByteArray(value, qsizetype(length));
    }
    // The 64-bit offset widens the whole sum. For example, sec 1 and usec 500000 give (978307200 +
    // 1) * 1000 + 500 = 978307201500 ms.
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        return QDateTime::fromMSecsSinceEpoch((referenceDateOffset + sec) * 1000 + usec / 1000,
                                              QTimeZone::utc());
    }
    case PLIST_ARRAY: {
        // Through the iterator: libplist finds an item by index by walking the list from its start.
        QVariantList list;
        list.reserve(qsizetype(plist_array_get_size(node)));
        plist_array_iter it = nullptr;
        plist_array_new_iter(node, &it);
        for (;;) {
            plist_t item = nullptr;
            plist_array_next_item(node, it, &item);
            if (!item)
                break;
            list.append(toVariant(item));
        }
        // Only the iterator is ours to release; the items still belong to the array.
        std::free(it);
        return list;
    }
    case PLIST_DICT: {
        std::map<QString, QVariant> map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* rawKey = nullptr;
            plist_t value = nullptr;
            // The key comes back as a copy that takeString frees, while the value stays the
            // dictionary's.
            plist_dict_next_item(node, it, &rawKey, &value);
            if (!rawKey)
                break;
            QString key = takeString(rawKey);
            // Keys mostly come sorted: each is then appended at the end without a search. A
            // repeated key keeps its last value.
            const auto at = !map.empty() && map.rbegin()->first < key ? map.end() : map.lower_bound(key);
            // Here `at` is the equal key or the place just before which the new one belongs, so it
            // also serves as the insertion hint.
            if (at != map.end() && at->first == key)
                at->second = toVariant(value);
            else
                map.emplace_hint(at, std::move(key), toVariant(value));
        }
        std::free(it);
        return QVariantMap(std::move(map));
    }
    // A node type without a mapping, such as a UID, becomes an invalid QVariant but keeps its
    // place in its container. fromVariant refuses such a value, so that tree cannot be written
    // back.
    default:
        return {};
    }
}

// Builds a new tree that the caller must free or attach to a container. One value without a plist
// type fails the whole conversion with null, so that no partial tree is ever written.
plist_t fromVariant(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QString:
        return plist_new_string(value.toString().toUtf8().constData());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return plist_new_data(bytes.constData(), uint64_t(bytes.size()));
    }
    case QMetaType::QDateTime: {
        // Seconds are rounded down, not towards zero, so that the microseconds are never negative.
        // For example, -1500 ms gives sec = -((1500 + 999) / 1000) = -2 and a rest of -1500 + 2000
        // = 500 ms, or 500000 microseconds.
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - referenceDateOffset * 1000;
        const qint64 sec = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
        return plist_new_date(int32_t(sec), int32_t((ms - sec * 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        // toList() also converts a QStringList, so both types share this path.
        for (const QVariant& item : value.toList()) {
            plist_t node = fromVariant(item);
            if (!node) {
                // Takes the items appended so far with it; the failed item left nothing to free.
                plist_free(array);
                return nullptr;
            }
            plist_array_append_item(array, node);
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            plist_t node = fromVariant(it.value());
            if (!node) {
                plist_free(dict);
                return nullptr;
            }
            plist_dict_set_item(dict, it.key().toUtf8().constData(), node);
        }
        return dict;
    }
    default:
        return nullptr;
    }
}

// Looks only at the opening bytes, past a UTF-8 mark and blanks, so true does not mean that the
// list will parse. It keeps other text away from libplist's XML parser and selects the format in
// readStringsFile.
bool startsLikePlist(const QByteArray& bytes) {
    if (bytes.startsWith("bplist"))
        return true;
    QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    text = text.trimmed();
    return text.startsWith("<?xml") || text.startsWith("<!DOCTYPE plist") || text.startsWith("<plist");
}

// Without a byte-order mark the bytes are taken as UTF-8. The mark itself is skipped, so it never
// reaches the parser as a character.
std::optional<QString> decodeText(const QByteArray& bytes) {
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    qsizetype skip = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        skip = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringConverter::Utf16LE;
        skip = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringConverter::Utf16BE;
        skip = 2;
    }
    // Stateless makes a sequence cut off at the end an error, such as an odd last byte in UTF-16,
    // instead of holding it for a next call.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    // The assignment to QString is what runs the decoder, so hasError() has to be asked after it.
    QString text = decoder.decode(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The old-style grammar: a sequence of `string [= string] ;` with // and /* */ comments.
class StringsParser {
public:
    explicit StringsParser(const QString& text)
        : m_text(text) {}

    // Reads one entry per turn: `a = b; c;` gives a the value b and c the value c. A repeated key
    // keeps its last value, and text with nothing but blanks and comments gives an empty table,
    // not none.
    std::optional<QVariantMap> parse() {
        QVariantMap table;
        while (skipSpaceAndComments()) {
            std::optional<QString> key = string();
            // The text may end only between entries, so the last one needs its semicolon too.
            if (!key || !skipSpaceAndComments())
                return std::nullopt;
            QString value = *key;
            if (peek() == u'=') {
                ++m_pos;
                if (!skipSpaceAndComments())
                    return std::nullopt;
                std::optional<QString> parsed = string();
                if (!parsed || !skipSpaceAndComments())
                    return std::nullopt;
                value = *parsed;
            }
            if (peek() != u';')
                return std::nullopt;
            ++m_pos;
            table.insert(*key, value);
        }
        // The loop also stops at an unterminated comment; only this flag tells that from a proper
        // end.
        if (m_failed)
            return std::nullopt;
        return table;
    }

private:
    // Gives a null character at the end of the text, which matches none of the marks it is
    // compared with.
    QChar peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : QChar(); }

    // Skips blanks and comments; false at the end of the text or in an unterminated comment.
    bool skipSpaceAndComments() {
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos);
            if (c.isSpace()) {
                ++m_pos;
            } else if (m_text.mid(m_pos, 2) == QLatin1String("//")) {
                const qsizetype end = m_text.indexOf(u'\n', m_pos);
                m_pos = end < 0 ? m_text.size() : end + 1;
            } else if (m_text.mid(m_pos, 2) == QLatin1String("/*")) {
                const qsizetype end = m_text.indexOf(QLatin1String("*/"), m_pos + 2);
                if (end < 0) {
                    m_failed = true;
                    m_pos = m_text.size();
                    return false;
                }
                m_pos = end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    static bool isBareWordChar(QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'+' || c == u'/' || c == u':' ||
               c == u'.' || c == u'-';
    }

    // Expects blanks and comments to be skipped already. A bare word needs at least one character;
    // an empty string has to be written with quotes.
    std::optional<QString> string() {
        if (peek() == u'"')
            return quoted();
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isBareWordChar(m_text.at(m_pos)))
            ++m_pos;
        if (m_pos == start)
            return std::nullopt;
        return m_text.mid(start, m_pos - start);
    }

    // Starts on the opening quote and ends just past the closing one. Line breaks inside are kept
    // as they are; reaching the end of the text first is an error.
    std::optional<QString> quoted() {
        ++m_pos;
        QString result;
        while (m_pos < m_text.size()) {
            const QChar c = m_text.at(m_pos++);
            if (c == u'"')
                return result;
            if (c != u'\\') {
                result.append(c);
                continue;
            }
            if (!escape(result))
                return std::nullopt;
        }
        return std::nullopt;
    }

    // One escape after a backslash; false when it is cut off or malformed.
    bool escape(QString& result) {
        if (m_pos >= m_text.size())
            return false;
        const QChar c = m_text.at(m_pos++);
        switch (c.unicode()) {
        case 'n':
            result.append(u'\n');
            return true;
        case 't':
            result.append(u'\t');
            return true;
        case 'r':
            result.append(u'\r');
            return true;
        case 'a':
            result.append(u'\a');
            return true;
        case 'b':
            result.append(u'\b');
            return true;
        case 'f':
            result.append(u'\f');
            return true;
        case 'v':
            result.append(u'\v');
            return true;
        case 'U':
        case 'u':
            // Takes one to four hex digits: \U41 followed by a space gives A. Each escape yields
            // one UTF-16 unit, so a character beyond U+FFFF takes two escapes, a surrogate pair.
            return digits(result, 16, 4, 1);
        default:
            break;
        }
        if (c >= u'0' && c <= u'7') {
            // The first octal digit was already consumed by the switch, so step back and let
            // digits() count it.
            --m_pos;
            return digits(result, 8, 3, 1);
        }
        // Any other escaped character stands for itself (\" and \\ among them).
        result.append(c);
        return true;
    }

    // Gives -1 for a character that is no digit in this base, so an 8 ends an octal escape.
    static int digitValue(QChar c, int base) {
        const char16_t u = c.unicode();
        int value = -1;
        if (u >= u'0' && u <= u'9')
            value = u - u'0';
        else if (u >= u'a' && u <= u'f')
            value = u - u'a' + 10;
        else if (u >= u'A' && u <= u'F')
            value = u - u'A' + 10;
        return value < base ? value : -1;
    }

    // Stops before the first character that is no digit, leaving it to the caller. Octal 101
    // builds up as 1, 8, 65, which is A. The largest values, 0xFFFF for four hex digits and 511
    // for three octal ones, fit char16_t.
    bool digits(QString& result, int base, int maxCount, int minCount) {
        uint value = 0;
        int count = 0;
        for (; count < maxCount && m_pos < m_text.size(); ++count, ++m_pos) {
            const int digit = digitValue(m_text.at(m_pos), base);
            if (digit < 0)
                break;
            value = value * uint(base) + uint(digit);
        }
        if (count < minCount)
            return false;
        result.append(QChar(char16_t(value)));
        return true;
    }

    // A reference, so the text must outlive the parser.
    const QString& m_text;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

} // namespace

namespace PropertyList {

namespace {

// The parsed tree of an XML or binary property list within the bounds; none otherwise.
PlistPtr parseTree(const QByteArray& bytes) {
    // libplist takes a 32-bit length, so a larger size would be cut by the cast below.
    if (bytes.isEmpty() || bytes.size() > qsizetype(UINT32_MAX))
        return nullptr;
    // Bounded before libplist sees the bytes: its own parse and free would overflow the stack on
    // a deep enough file, and a binary file of shared references expands without end.
    constexpr int maxDepth = PropertyListBounds::maxDepth;
    plist_t root = nullptr;
    const uint32_t length = uint32_t(bytes.size());
    if (plist_is_binary(bytes.constData(), length)) {
        // The node limit is the byte count. Each object has an offset entry of at least one byte,
        // so only a list that expands shared references can exceed it.
        if (PropertyListBounds::binaryWithin(bytes, maxDepth, bytes.size()))
            plist_from_bin(bytes.constData(), length, &root);
    } else if (startsLikePlist(bytes) && PropertyListBounds::xmlWithin(bytes, maxDepth)) {
        plist_from_xml(bytes.constData(), length, &root);
    }
    // The root is still null if a check refused the bytes; callers must test for that.
    return PlistPtr(root);
}

} // namespace

std::optional<QVariant> parse(const QByteArray& bytes) {
    const PlistPtr root = parseTree(bytes);
    if (!root)
        return std::nullopt;
    return toVariant(root.get());
}

std::optional<QVariant> read(const QString& path) {
    const std::optional<QByteArray> bytes = GuardedFile::read(path, GuardedFile::propertyListLimit);
    if (!bytes)
        return std::nullopt;
    return parse(*bytes);
}

std::optional<QVariantMap> parseDictionary(const QByteArray& bytes, const QStringList& keys) {
    const PlistPtr root = parseTree(bytes);
    if (!root || plist_get_node_type(root.get()) != PLIST_DICT)
        return std::nullopt;
    QVariantMap values;
    // An absent key is simply left out of the result, so callers can tell it from a present value.
    for (const QString& key : keys) {
        if (const plist_t value = plist_dict_get_item(root.get(), key.toUtf8().constData()))
            values.insert(key, toVariant(value));
    }
    return values;
}

QByteArray serialize(const QVariant& value, Format format) {
    plist_t root = fromVariant(value);
    if (!root)
        return {};
    // Owns the tree from here on, so it is freed once the bytes are made.
    PlistPtr owner(root);
    char* out = nullptr;
    uint32_t length = 0;
    if (format == Format::Binary)
        plist_to_bin(root, &out, &length);
    else
        plist_to_xml(root, &out, &length);
    // Copies libplist's buffer, which is then released separately.
    const QByteArray bytes(out, qsizetype(length));
    std::free(out);
    return bytes;
}

bool write(const QString& path, const QVariant& value, Format format) {
    // Serialising comes first, so a value that cannot be written leaves an existing file
    // untouched.
    const QByteArray bytes = serialize(value, format);
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result needs no check here: QSaveFile remembers a failed write, and commit() then
    // returns false and leaves the old file in place.
    file.write(bytes);
    return file.commit();
}

std::optional<QVariantMap> parseStrings(const QByteArray& bytes) {
    const std::optional<QString> text = decodeText(bytes);
    if (!text)
        return std::nullopt;
    return StringsParser(*text).parse();
}

std::optional<QVariantMap> readStringsFile(const QString& path) {
    const std::optional<QByteArray> bytes = GuardedFile::read(path, GuardedFile::propertyListLimit);
    if (!bytes)
        return std::nullopt;
    // Once the bytes look like a plist there is no falling back: a damaged list or another kind of
    // root gives none.
    if (startsLikePlist(*bytes)) {
        const std::optional<QVariant> root = parse(*bytes);
        if (!root || root->typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        return root->toMap();
    }
    return parseStrings(*bytes);
}

} // namespace PropertyList
