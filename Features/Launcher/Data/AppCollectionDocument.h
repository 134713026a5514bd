#pragma once

#include "Features/Launcher/Public/AppCollection.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The two JSON documents of the collections store: the collections file ({"collections": [...]})
// and the state file ({"activeContainerID": "..."}). Written with sorted keys, indented, "/" escaped
// as "\/" and dates in ISO 8601 with whole seconds in UTC; read back strictly: a missing "id" or
// "collections", a value of the wrong type or a date that does not parse makes the whole document
// unreadable.
namespace AppCollectionDocument {

// The collections in stored order; none when the document is unreadable. Collection fields that are
// missing take their defaults, the date the time of reading.
std::optional<QList<AppCollection>> decode(const QByteArray& data);
QByteArray encode(const QList<AppCollection>& collections);

// The stored id as it is (an empty one too); none when the document does not decode.
std::optional<QString> decodeActiveID(const QByteArray& data);
QByteArray encodeActiveID(const QString& id);

} // namespace AppCollectionDocument
