#include "Host/PropertyListBounds.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

// ---- XML ----

bool isNameEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

QByteArrayView tagName(QByteArrayView tag) {
    qsizetype end = 0;
    while (end < tag.size() && !isNameEnd(tag.at(end)))
        ++end;
    return tag.first(end);
}

// ---- Binary ----

quint64 bigEndian(QByteArrayView bytes, qsizetype at, int width) {
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | quint8(bytes.at(at + i));
    return value;
}

// Walks the object graph from the top object, each object once: the expanded size and height of an
// object are kept, so shared references cost nothing more than their own bytes.
class BinaryWalker {
public:
    BinaryWalker(QByteArrayView bytes, int maxDepth, qint64 maxNodes)
        : m_bytes(bytes)
        , m_maxDepth(maxDepth)
        , m_maxNodes(quint64(maxNodes)) {}

    bool run() {
        if (!readTrailer())
            return false;
        m_nodes.assign(m_objectCount, 0);
        m_height.assign(m_objectCount, 0);
        m_goodKeys.assign(m_objectCount, false);
        Extent top;
        return visit(m_top, 0, top);
    }

private:
    static constexpr qsizetype headerSize = 8;
    static constexpr qsizetype trailerSize = 32;
    static constexpr quint16 visiting = std::numeric_limits<quint16>::max();

    struct Extent {
        quint64 nodes = 0;
        int height = 0; // containers on the longest path down, this one included
    };

    // The last 32 bytes: 6 unused, offset width, reference width, object count, top object, offset
    // table position.
    bool readTrailer() {
        if (m_bytes.size() < headerSize + trailerSize)
            return false;
        const qsizetype at = m_bytes.size() - trailerSize;
        m_offsetWidth = quint8(m_bytes.at(at + 6));
        m_refWidth = quint8(m_bytes.at(at + 7));
        m_objectCount = bigEndian(m_bytes, at + 8, 8);
        m_top = bigEndian(m_bytes, at + 16, 8);
        m_tableAt = bigEndian(m_bytes, at + 24, 8);
        if (m_offsetWidth < 1 || m_offsetWidth > 8 || m_refWidth < 1 || m_refWidth > 8)
            return false;
        if (m_tableAt < quint64(headerSize) || m_tableAt > quint64(at) || m_top >= m_objectCount)
            return false;
        return m_objectCount <= (quint64(at) - m_tableAt) / m_offsetWidth;
    }

    enum Marker { asciiString = 0x5, utf16String = 0x6, array = 0xA, dictionary = 0xD };

    struct Object {
        int type = 0;      // the marker's high four bits
        qsizetype at = 0;  // where its references (keys, then values, for a dictionary) or characters start
        quint64 count = 0; // references or characters; 0 for other kinds
    };

    // Arrays, ordered and unordered sets, dictionaries.
    static bool isContainer(int type) { return type >= array && type <= dictionary; }

    // An object's kind and extent. None when the object lies outside the object area, or its
    // references or characters run past it.
    std::optional<Object> object(quint64 index) const {
        const quint64 offset =
            bigEndian(m_bytes, qsizetype(m_tableAt + index * m_offsetWidth), m_offsetWidth);
        if (offset < quint64(headerSize) || offset >= m_tableAt)
            return std::nullopt;
        const quint8 marker = quint8(m_bytes.at(qsizetype(offset)));
        const int type = marker >> 4;
        if (!isContainer(type) && type != asciiString && type != utf16String)
            return Object{type};
        quint64 count = marker & 0x0F;
        quint64 at = offset + 1;
        if (count == 0x0F) {
            // The count follows as an integer object of 1, 2, 4 or 8 bytes.
            if (at >= m_tableAt)
                return std::nullopt;
            const quint8 intMarker = quint8(m_bytes.at(qsizetype(at)));
            const int width = 1 << (intMarker & 0x0F);
            if (intMarker >> 4 != 0x1 || width > 8 || at + 1 + quint64(width) > m_tableAt)
                return std::nullopt;
            count = bigEndian(m_bytes, qsizetype(at + 1), width);
            at += 1 + quint64(width);
        }
        const quint64 unitWidth = type == asciiString ? 1 : type == utf16String ? 2 : m_refWidth;
        const quint64 perEntry = type == dictionary ? 2 : 1;
        if (count > (m_tableAt - at) / unitWidth / perEntry)
            return std::nullopt;
        return Object{type, qsizetype(at), count * perEntry};
    }

    quint64 reference(const Object& container, quint64 i) const {
        return bigEndian(m_bytes, container.at + qsizetype(i * m_refWidth), m_refWidth);
    }

    // libplist reads a dictionary key as a C string and asserts that it holds no NUL: a key must be
    // a string object without one.
    bool isKey(quint64 index) {
        if (index >= m_objectCount)
            return false;
        // Checked once: a file may refer to one long key from every dictionary.
        if (!m_goodKeys[index])
            m_goodKeys[index] = isKeyString(index);
        return m_goodKeys[index];
    }

    bool isKeyString(quint64 index) const {
        const std::optional<Object> key = object(index);
        if (!key || (key->type != asciiString && key->type != utf16String))
            return false;
        const QByteArrayView characters =
            m_bytes.sliced(key->at, qsizetype(key->count) * (key->type == utf16String ? 2 : 1));
        if (key->type == asciiString)
            return !characters.contains('\0');
        for (qsizetype i = 0; i < characters.size(); i += 2) {
            if (characters.at(i) == 0 && characters.at(i + 1) == 0)
                return false;
        }
        return true;
    }

    bool visit(quint64 index, int depth, Extent& extent) {
        if (index >= m_objectCount || m_height[index] == visiting)
            return false; // out of range, or a cycle
        if (m_nodes[index] != 0) {
            extent = {m_nodes[index], m_height[index]};
            return depth + extent.height <= m_maxDepth;
        }
        const std::optional<Object> found = object(index);
        if (!found)
            return false;
        extent = {1, 0};
        if (isContainer(found->type)) {
            if (depth + 1 > m_maxDepth)
                return false;
            const quint64 keys = found->type == dictionary ? found->count / 2 : 0;
            m_height[index] = visiting;
            for (quint64 i = 0; i < found->count; ++i) {
                const quint64 child = reference(*found, i);
                if (i < keys && !isKey(child))
                    return false;
                Extent childExtent;
                if (!visit(child, depth + 1, childExtent))
                    return false;
                extent.nodes += childExtent.nodes;
                extent.height = qMax(extent.height, childExtent.height);
                if (extent.nodes > m_maxNodes)
                    return false;
            }
            extent.height += 1;
        }
        m_nodes[index] = quint32(extent.nodes);
        m_height[index] = quint16(extent.height);
        return true;
    }

    QByteArrayView m_bytes;
    int m_maxDepth;
    quint64 m_maxNodes;
    int m_offsetWidth = 0;
    int m_refWidth = 0;
    quint64 m_objectCount = 0;
    quint64 m_top = 0;
    quint64 m_tableAt = 0;
    std::vector<quint32> m_nodes; // expanded size of each finished object, 0 before
    std::vector<quint16> m_height;
    std::vector<bool> m_goodKeys;
};

} // namespace

namespace PropertyListBounds {

bool xmlWithin(QByteArrayView xml, int maxDepth) {
    // Open elements by name, so that a stray or mismatched end tag never lowers the count.
    std::vector<QByteArrayView> open;
    qsizetype pos = 0;
    const auto skipPast = [&](QByteArrayView end) {
        const qsizetype at = xml.indexOf(end, pos);
        pos = at < 0 ? xml.size() : at + end.size();
    };
    while ((pos = xml.indexOf('<', pos)) >= 0) {
        const QByteArrayView rest = xml.sliced(pos);
        if (rest.startsWith("<!--")) {
            pos += 4;
            skipPast("-->");
        } else if (rest.startsWith("<![CDATA[")) {
            pos += 9;
            skipPast("]]>");
        } else if (rest.startsWith("<?") || rest.startsWith("<!")) {
            pos += 2;
            skipPast(">");
        } else if (rest.startsWith("</")) {
            pos += 2;
            if (!open.empty() && tagName(xml.sliced(pos)) == open.back())
                open.pop_back();
            skipPast(">");
        } else {
            ++pos;
            const qsizetype end = xml.indexOf('>', pos);
            const QByteArrayView tag = xml.sliced(pos, (end < 0 ? xml.size() : end) - pos);
            const bool empty = end >= 0 && tag.endsWith('/') && !tag.contains('"') && !tag.contains('\'');
            if (!empty) {
                if (int(open.size()) >= maxDepth)
                    return false;
                open.push_back(tagName(tag));
            }
            pos = end < 0 ? xml.size() : end + 1;
        }
    }
    return true;
}

bool binaryWithin(QByteArrayView binary, int maxDepth, qint64 maxNodes) {
    return BinaryWalker(binary, maxDepth, qMin(maxNodes, qint64(std::numeric_limits<quint32>::max()))).run();
}

} // namespace PropertyListBounds
