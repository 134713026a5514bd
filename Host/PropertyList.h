#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Property lists: XML and binary plists through libplist, and the old-style text of .strings files
// ("key" = "value"; with comments), which we parse ourselves. Values map to QVariant: dictionary to
// QVariantMap, array to QVariantList, string to QString, integer to qlonglong, real to double,
// boolean to bool, date to QDateTime (UTC), data to QByteArray.
namespace PropertyList {

enum class Format { Xml, Binary };

// An XML or binary property list; none when the bytes are neither, or nest containers deeper than
// PropertyListBounds::maxDepth, or (binary) describe a tree of more nodes than they have bytes.
// Takes time in proportion to the size of the bytes.
std::optional<QVariant> parse(const QByteArray& bytes);
// The file read through GuardedFile (a regular file of at most propertyListLimit); none when it
// cannot be read or parsed.
std::optional<QVariant> read(const QString& path);

// The values of `keys` in a dictionary property list, each converted alone: the rest of the tree is
// parsed but never converted. None when parse() would give none, or the root is no dictionary.
std::optional<QVariantMap> parseDictionary(const QByteArray& bytes, const QStringList& keys);

// The plist form of `value`; empty when a value has no plist type.
QByteArray serialize(const QVariant& value, Format format);
// Writes atomically; false when the value cannot be serialised or the file cannot be written.
bool write(const QString& path, const QVariant& value, Format format);

// An old-style strings table: UTF-8, or UTF-8/UTF-16 LE/UTF-16 BE with a byte-order mark. Keys and
// values are quoted strings (escapes \n \t \r \" \\ \a \b \f \v, octal \ooo, \Uhhhh) or bare words;
// `"key";` maps the key to itself. None for a syntax error, an unknown encoding or bytes that do not
// decode.
std::optional<QVariantMap> parseStrings(const QByteArray& bytes);

// A strings file: an XML or binary plist dictionary when the bytes are one, else the old-style text.
// None when the file is missing, unreadable (GuardedFile refuses it) or malformed.
std::optional<QVariantMap> readStringsFile(const QString& path);

} // namespace PropertyList
