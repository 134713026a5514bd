#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

// The file form of an exported grid layout: every grid cell in order, with enough about each app and
// folder to find them again by bundle path or by name. Read strictly: a document either reads whole
// or not at all.
struct LayoutDocument {
    // One grid cell. Absent or null keys read as the defaults below; a key of the wrong type fails
    // the whole document.
    struct Page {
        int pageIndex = 0;
        int position = 0;
        QString kind;
        QString name;
        QString path;
        QStringList folderApps;
        std::optional<QStringList> folderAppPaths;
        std::optional<QStringList> folderPinnedAppPaths;

        QJsonObject toJson() const;
        bool operator==(const Page&) const = default;
    };

    // The document names a form this program does not read.
    struct DecodeError {
        enum class Kind { unsupportedSchema, unsupportedVersion };
        Kind kind = Kind::unsupportedSchema;
        QString schema;
        int version = 0;

        static DecodeError unsupportedSchema(const QString& schema) {
            return {Kind::unsupportedSchema, schema, 0};
        }
        static DecodeError unsupportedVersion(int version) { return {Kind::unsupportedVersion, {}, version}; }
        bool operator==(const DecodeError&) const = default;
    };

    // The JSON reader's own failures: text that is not JSON or not an object, a required key missing
    // or null, a value of the wrong type (an integer must be an integral number in range).
    struct ReadError {
        enum class Kind { dataCorrupted, keyNotFound, valueNotFound, typeMismatch };
        Kind kind = Kind::dataCorrupted;
        QString key;

        bool operator==(const ReadError&) const = default;
    };

    using DecodeResult = std::variant<LayoutDocument, ReadError, DecodeError>;

    static inline const QString currentSchema = QStringLiteral("korvel.layout");
    static constexpr int currentVersion = 1;

    QString schema;
    int version = 0;
    QString exportedAt;
    int itemsPerPage = 1;
    int totalPages = 0;
    int totalItems = 0;
    bool fullscreenMode = false;
    QList<Page> pages;

    // Reads a file's bytes: the current form when "schema" is a string, else the older form without
    // schema, migrated.
    static DecodeResult decode(const QByteArray& data);

    QJsonObject toJson() const;
    // UTF-8 text, one member per line, keys sorted, "/" written as "\/".
    QByteArray encoded() const;

    bool operator==(const LayoutDocument&) const = default;
};
