#pragma once

#include "Host/PropertyList.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QVariantMap>

// Writes a real application bundle into a folder for tests:
//   <folder>/<name>.app/Contents/{Info.plist, MacOS/<exe>, Resources/<lang>.lproj/<table>.strings, icon}
// Defaults: CFBundleIdentifier "com.example.<name>", CFBundleName <name>, CFBundleExecutable <name>,
// CFBundlePackageType "APPL", an XML Info.plist and an executable shell script.
//
//   const QString path = BundleWriter(dir.path(), "Notes")
//                            .info("CFBundleDisplayName", "Notes")
//                            .strings("de", {{"CFBundleDisplayName", "Notizen"}}, BundleWriter::Utf16LE)
//                            .icon()
//                            .write();
class BundleWriter {
public:
    enum Encoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, XmlPlist, BinaryPlist };

    BundleWriter(QString folder, QString name);

    // Sets an Info.plist key (an invalid QVariant removes it).
    BundleWriter& info(const QString& key, const QVariant& value);
    BundleWriter& infoFormat(PropertyList::Format format);
    // Writes these bytes as Info.plist instead of the dictionary (corrupt files).
    BundleWriter& rawInfoPlist(const QByteArray& bytes);
    // A strings table in <lang>.lproj (an empty lang: the unlocalized resources).
    BundleWriter& strings(const QString& lang, const QVariantMap& table, Encoding encoding = Utf8,
                          const QString& tableName = QStringLiteral("InfoPlist"));
    // A strings file with exactly these bytes.
    BundleWriter& rawStrings(const QString& lang, const QByteArray& bytes,
                             const QString& tableName = QStringLiteral("InfoPlist"));
    // An empty <lang>.lproj folder.
    BundleWriter& lproj(const QString& lang);
    // Writes Resources/<name>.png (a 64-pixel square of `color`) and sets CFBundleIconFile.
    BundleWriter& icon(const QString& name = QStringLiteral("AppIcon"), QColor color = QColor(40, 120, 220));
    // Leaves out Contents/MacOS/<exe>.
    BundleWriter& withoutExecutable();
    // The executable's text (a script that exits at once unless set).
    BundleWriter& script(const QByteArray& text);

    // Writes the bundle and returns its path; an empty string when a file could not be written.
    QString write() const;

    // Old-style strings text for a table, with \" \\ and \n escaped.
    static QString stringsText(const QVariantMap& table);
    static QByteArray encode(const QVariantMap& table, Encoding encoding);

private:
    struct StringsFile {
        QString lang;
        QString tableName;
        QByteArray bytes;
    };

    QString m_folder;
    QString m_name;
    QVariantMap m_info;
    PropertyList::Format m_infoFormat = PropertyList::Format::Xml;
    std::optional<QByteArray> m_rawInfo;
    QList<StringsFile> m_strings;
    QStringList m_lprojs;
    QString m_iconName;
    QColor m_iconColor;
    bool m_executable = true;
    QByteArray m_script = "#!/bin/sh\nexit 0\n";
};
