/*
 * Collects the parts of an application bundle in memory and puts them on disk in one go. The
 * setters only record what is wanted and return the writer, so calls can be chained; no file or
 * folder is made until write() runs. Strings tables are turned into bytes as soon as they are
 * added, whereas the Info.plist dictionary stays editable and is serialized in write(). The icon
 * aside, files go through writeFile(), which makes missing folders.
 */
#include "BundleWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStringEncoder>

namespace {

// A short write counts as a failure, while empty bytes succeed and leave an empty file.
bool writeFile(const QString& path, const QByteArray& bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString quoted(QString text) {
    // Backslashes must be doubled first: done last, the ones added for quotes and line breaks
    // would be doubled too. The text a"b comes out as "a\"b".
    text.replace(u'\\', QLatin1String("\\\\"))
        .replace(u'"', QLatin1String("\\\""))
        .replace(u'\n', QLatin1String("\\n"));
    return u'"' + text + u'"';
}

} // namespace

BundleWriter::BundleWriter(QString folder, QString name)
    : m_folder(std::move(folder))
    , m_name(std::move(name)) {
    m_info.insert(QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.") + m_name);
    m_info.insert(QStringLiteral("CFBundleName"), m_name);
    m_info.insert(QStringLiteral("CFBundleExecutable"), m_name);
    m_info.insert(QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL"));
}

BundleWriter& BundleWriter::info(const QString& key, const QVariant& value) {
    if (value.isValid())
        m_info.insert(key, value);
    else
        m_info.remove(key);
    return *this;
}

BundleWriter& BundleWriter::infoFormat(PropertyList::Format format) {
    m_infoFormat = format;
    return *this;
}

BundleWriter& BundleWriter::rawInfoPlist(const QByteArray& bytes) {
    m_rawInfo = bytes;
    return *this;
}

BundleWriter& BundleWriter::strings(const QString& lang, const QVariantMap& table, Encoding encoding,
                                    const QString& tableName) {
    return rawStrings(lang, encode(table, encoding), tableName);
}

BundleWriter& BundleWriter::rawStrings(const QString& lang, const QByteArray& bytes,
                                       const QString& tableName) {
    // Entries are not merged: after two calls for the same language and table, write() truncates
    // the first file and the second call's bytes remain.
    m_strings.append({lang, tableName, bytes});
    return *this;
}

BundleWriter& BundleWriter::lproj(const QString& lang) {
    m_lprojs << lang;
    return *this;
}

BundleWriter& BundleWriter::icon(const QString& name, QColor color) {
    m_iconName = name;
    m_iconColor = color;
    // The key holds the name without .png. A later info() call can change it, but the image file
    // keeps the name given here.
    m_info.insert(QStringLiteral("CFBundleIconFile"), name);
    return *this;
}

BundleWriter& BundleWriter::withoutExecutable() {
    m_executable = false;
    return *this;
}

BundleWriter& BundleWriter::script(const QByteArray& text) {
    m_script = text;
    return *this;
}

QString BundleWriter::stringsText(const QVariantMap& table) {
    QString text = QStringLiteral("/* Written by the test bundle writer. */\n");
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        text +=
            quoted(it.key()) + QStringLiteral(" = ") + quoted(it.value().toString()) + QStringLiteral(";\n");
    return text;
}

QByteArray BundleWriter::encode(const QVariantMap& table, Encoding encoding) {
    switch (encoding) {
    case XmlPlist:
        return PropertyList::serialize(table, PropertyList::Format::Xml);
    case BinaryPlist:
        return PropertyList::serialize(table, PropertyList::Format::Binary);
    case Utf8:
        return stringsText(table).toUtf8();
    case Utf8WithBom:
        return QByteArray("\xEF\xBB\xBF") + stringsText(table).toUtf8();
    case Utf16LE:
    case Utf16BE: {
        // The encoder puts out a byte order mark only when asked to, and the mark is what tells a
        // reader which of the two byte orders it has.
        QStringEncoder encoder(encoding == Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::WriteBom);
        return encoder.encode(stringsText(table));
    }
    }
    return {};
}

// The first failure ends the work and leaves whatever was already written in place.
QString BundleWriter::write() const {
    const QString bundle = m_folder + u'/' + m_name + QStringLiteral(".app");
    const QString contents = bundle + QStringLiteral("/Contents");
    const QString resources = contents + QStringLiteral("/Resources");
    // What counts is that raw bytes were set, not their length, so an empty array gives an empty
    // Info.plist.
    const QByteArray info = m_rawInfo ? *m_rawInfo : PropertyList::serialize(m_info, m_infoFormat);
    if (!writeFile(contents + QStringLiteral("/Info.plist"), info) || !QDir().mkpath(resources))
        return {};
    if (m_executable) {
        // The name comes from m_info even when raw bytes replace the Info.plist, and falls back to
        // the bundle name once the key has been removed.
        const QString exe = contents + QStringLiteral("/MacOS/") +
                            m_info.value(QStringLiteral("CFBundleExecutable"), m_name).toString();
        if (!writeFile(exe, m_script))
            return {};
        // Adds the execute bits to the permissions the new file already has, so its read and write
        // bits stay.
        QFile::setPermissions(exe,
                              QFile::permissions(exe) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }
    for (const QString& lang : m_lprojs) {
        if (!QDir().mkpath(resources + u'/' + lang + QStringLiteral(".lproj")))
            return {};
    }
    for (const StringsFile& file : m_strings) {
        const QString folder =
            file.lang.isEmpty() ? resources : resources + u'/' + file.lang + QStringLiteral(".lproj");
        if (!writeFile(folder + u'/' + file.tableName + QStringLiteral(".strings"), file.bytes))
            return {};
    }
    if (!m_iconName.isEmpty()) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(m_iconColor);
        // QImage::save() makes no folders, so this relies on Resources having been made above.
        if (!image.save(resources + u'/' + m_iconName + QStringLiteral(".png"), "PNG"))
            return {};
    }
    return bundle;
}
