#include "Host/DesktopEntry.h"

#include "Host/GuardedFile.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <glib.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

constexpr const char* kGroup = G_KEY_FILE_DESKTOP_GROUP;

struct KeyFileDeleter {
    void operator()(GKeyFile* file) const { g_key_file_unref(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileDeleter>;

QString takeString(gchar* value) {
    QString result = QString::fromUtf8(value);
    g_free(value);
    return result;
}

QStringList takeStringList(gchar** values) {
    QStringList result;
    for (gchar** value = values; value && *value; ++value)
        result.append(QString::fromUtf8(*value));
    g_strfreev(values);
    return result;
}

bool boolean(GKeyFile* file, const char* key) {
    return g_key_file_get_boolean(file, kGroup, key, nullptr) != FALSE;
}

QStringList stringList(GKeyFile* file, const char* key) {
    return takeStringList(g_key_file_get_string_list(file, kGroup, key, nullptr, nullptr));
}

using ProgramTest = std::function<bool(const QByteArray& program)>;

// GIO's test: the first current desktop named by OnlyShowIn shows the entry, one named by NotShowIn
// hides it; without a match, only an entry without OnlyShowIn is shown.
bool isShownInCurrentDesktop(GKeyFile* file, const QStringList& desktops) {
    const QStringList onlyShowIn = stringList(file, G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN);
    const QStringList notShowIn = stringList(file, G_KEY_FILE_DESKTOP_KEY_NOT_SHOW_IN);
    for (const QString& desktop : desktops) {
        if (onlyShowIn.contains(desktop))
            return true;
        if (notShowIn.contains(desktop))
            return false;
    }
    return !g_key_file_has_key(file, kGroup, G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN, nullptr);
}

// Whether the program an entry starts is installed: its TryExec and the first word of its Exec must
// be found. An Exec that cannot be split into words does not hide the entry; opening it is refused.
bool hasItsProgram(GKeyFile* file, const ProgramTest& isProgramInPath) {
    const QByteArray tryExec =
        takeString(g_key_file_get_string(file, kGroup, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, nullptr)).toUtf8();
    if (!tryExec.isEmpty() && !isProgramInPath(tryExec))
        return false;
    const QByteArray exec =
        takeString(g_key_file_get_string(file, kGroup, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr)).toUtf8();
    gint argc = 0;
    gchar** argv = nullptr;
    if (exec.isEmpty() || !g_shell_parse_argv(exec.constData(), &argc, &argv, nullptr))
        return true;
    const bool found = isProgramInPath(argv[0]);
    g_strfreev(argv);
    return found;
}

DesktopEntry::Status visibility(GKeyFile* file, const QStringList& desktops,
                                const ProgramTest& isProgramInPath) {
    const QString type =
        takeString(g_key_file_get_string(file, kGroup, G_KEY_FILE_DESKTOP_KEY_TYPE, nullptr));
    const bool shown =
        type == QLatin1String(G_KEY_FILE_DESKTOP_TYPE_APPLICATION) && hasItsProgram(file, isProgramInPath) &&
        !boolean(file, G_KEY_FILE_DESKTOP_KEY_HIDDEN) && !boolean(file, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY) &&
        isShownInCurrentDesktop(file, desktops);
    return shown ? DesktopEntry::Status::shown : DesktopEntry::Status::notShown;
}

QString localizedName(GKeyFile* file, const QStringList& locales) {
    for (const QString& locale : locales) {
        const QByteArray name = locale.toUtf8();
        gchar* found =
            g_key_file_get_locale_for_key(file, kGroup, G_KEY_FILE_DESKTOP_KEY_NAME, name.constData());
        if (!found)
            continue;
        g_free(found);
        return takeString(g_key_file_get_locale_string(file, kGroup, G_KEY_FILE_DESKTOP_KEY_NAME,
                                                       name.constData(), nullptr));
    }
    return takeString(g_key_file_get_string(file, kGroup, G_KEY_FILE_DESKTOP_KEY_NAME, nullptr));
}

// The key file of a desktop entry: UTF-8, parsed, [Desktop Entry] first. None when it is not one.
KeyFile load(const QByteArray& bytes) {
    if (!g_utf8_validate(bytes.constData(), bytes.size(), nullptr))
        return nullptr;
    KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_data(file.get(), bytes.constData(), gsize(bytes.size()),
                                   G_KEY_FILE_KEEP_TRANSLATIONS, nullptr))
        return nullptr;
    gchar* startGroup = g_key_file_get_start_group(file.get());
    const bool isDesktopEntry = startGroup && qstrcmp(startGroup, kGroup) == 0;
    g_free(startGroup);
    return isDesktopEntry ? std::move(file) : nullptr;
}

// Why the entry's Exec cannot start a program; none when it can be split into words.
std::optional<QString> execProblem(GKeyFile* file) {
    const QByteArray exec =
        takeString(g_key_file_get_string(file, kGroup, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr)).toUtf8();
    if (exec.isEmpty())
        return QStringLiteral("it has no Exec");
    gchar** argv = nullptr;
    const bool split = g_shell_parse_argv(exec.constData(), nullptr, &argv, nullptr);
    g_strfreev(argv);
    if (!split)
        return QStringLiteral("its Exec cannot be split into words");
    return std::nullopt;
}

} // namespace

DesktopEntry DesktopEntry::read(const QString& path, const QStringList& locales) {
    return Reader(locales).read(path);
}

DesktopEntry::Reader::Reader(QStringList locales)
    : m_locales(std::move(locales))
    , m_desktops(qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)) {}

bool DesktopEntry::Reader::isProgramInPath(const QByteArray& program) {
    const auto known = m_programs.constFind(program);
    if (known != m_programs.cend())
        return *known;
    gchar* found = g_find_program_in_path(program.constData());
    g_free(found);
    m_programs.insert(program, found != nullptr);
    return found != nullptr;
}

DesktopEntry DesktopEntry::Reader::read(const QString& path) {
    DesktopEntry entry;
    const std::optional<QByteArray> bytes = GuardedFile::read(path, DesktopEntry::sizeLimit);
    if (!bytes)
        return entry;
    const KeyFile file = load(*bytes);
    if (!file) {
        entry.status = Status::malformed;
        return entry;
    }
    entry.status = visibility(file.get(), m_desktops,
                              [this](const QByteArray& program) { return isProgramInPath(program); });
    entry.name = localizedName(file.get(), m_locales);
    entry.icon = takeString(g_key_file_get_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_ICON, nullptr));
    entry.categories = stringList(file.get(), G_KEY_FILE_DESKTOP_KEY_CATEGORIES);
    return entry;
}

std::optional<QString> DesktopEntry::launch(const QString& path) {
    const std::optional<QByteArray> bytes = GuardedFile::read(path, DesktopEntry::sizeLimit);
    if (!bytes)
        return QStringLiteral("the file cannot be read");
    const KeyFile file = load(*bytes);
    if (!file)
        return QStringLiteral("not a desktop entry");
    if (std::optional<QString> problem = execProblem(file.get()))
        return problem;
    GDesktopAppInfo* info = g_desktop_app_info_new_from_keyfile(file.get());
    if (!info)
        return QStringLiteral("not an application whose program is installed");
    std::optional<QString> failure;
    GAppLaunchContext* context = g_app_launch_context_new();
    GError* error = nullptr;
    if (g_desktop_app_info_get_is_hidden(info))
        failure = QStringLiteral("the entry is hidden");
    else if (!g_app_info_launch(G_APP_INFO(info), nullptr, context, &error))
        failure = QString::fromUtf8(error ? error->message : "the program could not be started");
    g_clear_error(&error);
    g_object_unref(context);
    g_object_unref(info);
    return failure;
}

QString DesktopEntry::desktopFileID(const QString& relativePath) {
    QString id = relativePath;
    return id.replace(u'/', u'-');
}
