/*
 * Finds the files that draw a named icon by listing the theme folders once and answering from that
 * list. buildIndex() walks the themes in order, reads each index.theme for folders and parents,
 * and records the modification times of what it looked at. lookup() builds the index when there is
 * none, builds it again after refresh() if a recorded time differs, and otherwise turns to
 * unthemed files for names the index lacks. m_lock guards the theme name, the index and the stale
 * flag, so buildIndex() needs it held.
 */
#include "Host/IconTheme.h"

#include "Host/GuardedFile.h"
#include "Host/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <glib.h>

#include <dirent.h>
#include <sys/stat.h>

#include <functional>
#include <utility>

namespace {

// The order counts in the unthemed search, where png is tried before svg and xpm; matching is
// case-sensitive.
const QStringList kExtensions{QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("xpm")};

// The folders icon themes live in, best first.
QStringList baseFolders() {
    QStringList folders{Paths::home() + QStringLiteral("/.icons"),
                        Paths::applicationSupport() + QStringLiteral("/icons")};
    // The icons folder is a sibling: /usr/share/applications gives /usr/share/icons.
    for (const QString& applications : Paths::systemApplicationsFolders())
        folders.append(QFileInfo(applications).path() + QStringLiteral("/icons"));
    folders.removeDuplicates();
    return folders;
}

// In nanoseconds, so two changes within one second can still differ; -1 when stat fails, so a path
// that appears later counts as changed.
qint64 modificationStamp(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

struct ThemeFolder {
    QString path; // relative to the theme
    QSize size;
};

struct Theme {
    QList<ThemeFolder> folders;
    QStringList parents;
};

// The theme's index.theme from the first base folder that has one; its folders with their pixel
// sizes (Size × Scale; a scalable folder counts as its largest size).
std::optional<Theme> readTheme(const QString& name, const QStringList& bases,
                               QHash<QString, qint64>& stamps) {
    for (const QString& base : bases) {
        const QString file = base + u'/' + name + QStringLiteral("/index.theme");
        // Stamped even when missing, so an index.theme that later appears in a better base folder
        // makes the index outdated.
        stamps.insert(file, modificationStamp(file));
        const std::optional<QByteArray> bytes = GuardedFile::read(file, GuardedFile::propertyListLimit);
        if (!bytes)
            continue;
        GKeyFile* keys = g_key_file_new();
        if (!g_key_file_load_from_data(keys, bytes->constData(), gsize(bytes->size()), G_KEY_FILE_NONE,
                                       nullptr)) {
            g_key_file_unref(keys);
            continue;
        }
        // GLib splits lists at semicolons by default; icon themes use commas.
        g_key_file_set_list_separator(keys, ',');
        Theme theme;
        const auto strings = [&](const char* group, const char* key) {
            QStringList values;
            gchar** list = g_key_file_get_string_list(keys, group, key, nullptr, nullptr);
            for (gchar** value = list; value && *value; ++value)
                values.append(QString::fromUtf8(*value));
            g_strfreev(list);
            return values;
        };
        // A missing key gives the fallback, but a key that is no number gives 0, because GLib
        // returns 0 on a parse error and the key still exists.
        const auto integer = [&](const QByteArray& group, const char* key, int fallback) {
            GError* error = nullptr;
            const int value = g_key_file_get_integer(keys, group.constData(), key, &error);
            g_clear_error(&error);
            return g_key_file_has_key(keys, group.constData(), key, nullptr) ? value : fallback;
        };
        theme.parents = strings("Icon Theme", "Inherits");
        for (const QString& folder :
             strings("Icon Theme", "Directories") + strings("Icon Theme", "ScaledDirectories")) {
            const QByteArray group = folder.toUtf8();
            const int size = integer(group, "Size", 0);
            gchar* type = g_key_file_get_string(keys, group.constData(), "Type", nullptr);
            const bool scalable = type && qstrcmp(type, "Scalable") == 0;
            g_free(type);
            // A fixed folder with Size 32 and Scale 2 gives 64 pixels; a scalable one with Size
            // 48, MaxSize 256 and no Scale gives 256.
            const int pixels =
                (scalable ? integer(group, "MaxSize", size) : size) * qMax(1, integer(group, "Scale", 1));
            if (pixels > 0)
                theme.folders.append({folder, QSize(pixels, pixels)});
        }
        g_key_file_unref(keys);
        return theme;
    }
    return std::nullopt;
}

// The icon files of a folder: name without extension → path.
void listIcons(const QString& folder, const std::function<void(const QString&, const QString&)>& found) {
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir)) {
        const QString file = QFile::decodeName(entry->d_name);
        // Splitting at the last dot keeps dotted names whole: org.example.App.svg is
        // org.example.App. A file named .png has its dot at 0 and is skipped.
        const qsizetype dot = file.lastIndexOf(u'.');
        if (dot > 0 && kExtensions.contains(file.mid(dot + 1)))
            found(file.left(dot), folder + u'/' + file);
    }
    closedir(dir);
}

} // namespace

IconTheme& IconTheme::shared() {
    static IconTheme instance;
    return instance;
}

void IconTheme::setThemeName(const QString& name) {
    std::lock_guard guard(m_lock);
    if (m_themeName != name) {
        m_themeName = name;
        m_index.reset();
    }
}

void IconTheme::refresh() {
    std::lock_guard guard(m_lock);
    m_mayBeStale = true;
}

bool IconTheme::Index::isCurrent() const {
    for (auto stamp = stamps.cbegin(); stamp != stamps.cend(); ++stamp) {
        if (modificationStamp(stamp.key()) != stamp.value())
            return false;
    }
    return true;
}

IconTheme::Index IconTheme::buildIndex() const {
    const QStringList bases = baseFolders();
    QStringList chain;
    QStringList pending{m_themeName, QStringLiteral("hicolor")};
    Index index;
    QHash<QString, int> themeOfName;
    while (!pending.isEmpty()) {
        const QString name = pending.takeFirst();
        if (name.isEmpty() || chain.contains(name))
            continue;
        // Noted before reading, so themes that inherit each other still end the loop and a missing
        // theme is not sought twice.
        chain.append(name);
        const std::optional<Theme> theme = readTheme(name, bases, index.stamps);
        if (!theme)
            continue;
        // Parents come before "hicolor", which is always last.
        for (qsizetype i = theme->parents.size() - 1; i >= 0; --i)
            pending.prepend(theme->parents[i]);
        const int rank = int(chain.size());
        for (const ThemeFolder& folder : theme->folders) {
            for (const QString& base : bases) {
                const QString folderPath = base + u'/' + name + u'/' + folder.path;
                // Taken before the listing, so a change made while the folder is being read shows
                // up as a different stamp at the next check.
                index.stamps.insert(folderPath, modificationStamp(folderPath));
                listIcons(folderPath, [&](const QString& icon, const QString& path) {
                    // The first theme with an icon owns it: if rank 1 has it at 16 and 32 pixels,
                    // both files stay and those of rank 2 are left out.
                    const int owner = themeOfName.value(icon, rank);
                    if (owner != rank)
                        return;
                    themeOfName.insert(icon, rank);
                    index.themed[icon].push_back({path, folder.size});
                });
            }
        }
    }
    return index;
}

std::vector<IconImage::Representation> IconTheme::lookup(const QString& name) {
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    {
        std::lock_guard guard(m_lock);
        // Clearing the flag here makes one refresh() cost one round of stat calls, not one per
        // lookup.
        if (m_index && std::exchange(m_mayBeStale, false) && !m_index->isCurrent())
            m_index.reset();
        if (!m_index)
            m_index = buildIndex();
        if (const auto found = m_index->themed.constFind(name); found != m_index->themed.cend())
            return *found;
    }
    // Runs without the lock, as it uses no members. Folders outrank extensions: an xpm in the
    // first folder beats a png in the second.
    for (const QString& folder : baseFolders() + QStringList{QStringLiteral("/usr/share/pixmaps")}) {
        for (const QString& extension : kExtensions) {
            const QString path = folder + u'/' + name + u'.' + extension;
            if (QFileInfo(path).isFile())
                return {{path, QSize()}};
        }
    }
    return {};
}
