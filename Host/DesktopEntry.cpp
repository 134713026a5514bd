/*
 * Turns the bytes of a .desktop file either into the data a menu needs or into a command to run.
 * Both paths start alike: GuardedFile::read fetches the bytes within the size limit and load
 * parses them into a GLib key file that is freed when the call ends. Reader::read then judges
 * visibility and picks the name, with one program cache shared by its successive reads. command
 * reads the file afresh, without that cache or the desktop rules, so an entry left out of menus by
 * NoDisplay or OnlyShowIn can still be started. launch runs what command returns unless it carries
 * a refusal.
 */
#include "Host/DesktopEntry.h"

#include "Host/GuardedFile.h"

#include <QProcess>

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

// Takes ownership of a GLib-allocated string. Null, which GLib returns for a missing key, becomes
// an empty QString, so callers test isEmpty() instead of handling errors.
QString takeString(gchar* value) {
    QString result = QString::fromUtf8(value);
    g_free(value);
    return result;
}

// Frees both the array and its strings. A null array, from a missing key, gives an empty list.
QStringList takeStringList(gchar** values) {
    QStringList result;
    for (gchar** value = values; value && *value; ++value)
        result.append(QString::fromUtf8(*value));
    g_strfreev(values);
    return result;
}

// A missing key or a value that is not a boolean reads as false.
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
    // The order of the desktops decides, not that of the keys: with desktops "ubuntu", "GNOME",
    // OnlyShowIn=GNOME and NotShowIn=ubuntu, "ubuntu" matches first and the entry is hidden.
    for (const QString& desktop : desktops) {
        if (onlyShowIn.contains(desktop))
            return true;
        if (notShowIn.contains(desktop))
            return false;
    }
    // Tests for the key rather than for an empty list: an OnlyShowIn that is present but names
    // nothing hides the entry everywhere.
    return !g_key_file_has_key(file, kGroup, G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN, nullptr);
}

// Whether the program an entry starts is installed: its TryExec and the first word of its Exec must
// be found. An Exec that cannot be split into words does not hide the entry; opening it is refused.
bool hasItsProgram(GKeyFile* file, const ProgramTest& isProgramInPath) {
    const QByteArray tryExec =
        takeString(g_key_file_get_string(file, kGroup, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, nullptr)).toUtf8();
    // TryExec is looked up whole, not split into words, so a path with spaces in it works
    // unquoted.
    if (!tryExec.isEmpty() && !isProgramInPath(tryExec))
        return false;
    const QByteArray exec =
        takeString(g_key_file_get_string(file, kGroup, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr)).toUtf8();
    gint argc = 0;
    gchar** argv = nullptr;
    // argv is allocated only when the split succeeds, and then has at least one word, so argv[0]
    // below exists. A missing Exec also leaves the entry visible here, while command refuses it.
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
        // Asks whether this locale has a translation before reading it, because
        // g_key_file_get_locale_string falls back to the plain Name. With locales "fr", "de" and
        // only Name[de] present, "fr" is skipped and "de" used; without the check, "fr" would
        // already return the untranslated name.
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
    // Without G_KEY_FILE_KEEP_TRANSLATIONS GLib keeps only translations for the process's own
    // locale, and localizedName could not serve other requested locales.
    if (!g_key_file_load_from_data(file.get(), bytes.constData(), gsize(bytes.size()),
                                   G_KEY_FILE_KEEP_TRANSLATIONS, nullptr))
        return nullptr;
    // Returns a copy to be freed, or null when the file has no group at all.
    gchar* startGroup = g_key_file_get_start_group(file.get());
    const bool isDesktopEntry = startGroup && qstrcmp(startGroup, kGroup) == 0;
    g_free(startGroup);
    // The explicit move is needed: the conditional expression would otherwise try to copy the
    // unique_ptr.
    return isDesktopEntry ? std::move(file) : nullptr;
}

// The program `word` names, found as a shell would find it; empty when it is not installed.
QString installedProgram(const QByteArray& word) {
    return takeString(g_find_program_in_path(word.constData()));
}

// One word of Exec with its field codes expanded. A word that is a lone file or URL code, or a
// deprecated code, stands for what is passed (nothing) and is dropped; a lone "%i" becomes "--icon"
// and the icon's name when there is one. Inside a word, "%c" is the entry's name, "%k" its location,
// "%%" a percent sign; every other code expands to nothing.
struct FieldValues {
    QString name;
    QString icon;
    QString location;
};

void appendExpanded(const QString& word, const FieldValues& values, QStringList& words) {
    static const QStringList dropped{QStringLiteral("%f"), QStringLiteral("%F"), QStringLiteral("%u"),
                                     QStringLiteral("%U"), QStringLiteral("%d"), QStringLiteral("%D"),
                                     QStringLiteral("%n"), QStringLiteral("%N"), QStringLiteral("%v"),
                                     QStringLiteral("%m")};
    // Matches whole words only. "%f" alone disappears, but "--file=%f" goes through the loop below
    // and stays as "--file=".
    if (dropped.contains(word))
        return;
    if (word == QLatin1String("%i")) {
        if (!values.icon.isEmpty())
            words << QStringLiteral("--icon") << values.icon;
        return;
    }
    QString expanded;
    for (qsizetype i = 0; i < word.size(); ++i) {
        // A percent sign that ends the word has no code after it and is kept literally.
        if (word[i] != u'%' || i + 1 == word.size()) {
            expanded += word[i];
            continue;
        }
        // Steps over the code so that it is not read again: "%%c" gives "%" and then a plain "c",
        // not the name. Inserted values are not scanned for codes either.
        const QChar code = word[++i];
        if (code == u'%')
            expanded += u'%';
        else if (code == u'c')
            expanded += values.name;
        else if (code == u'k')
            expanded += values.location;
        else if (code == u'i')
            expanded += values.icon;
    }
    // Appended even when empty, so "%c" with no name still passes an empty argument and later
    // arguments keep their positions.
    words.append(expanded);
}

// The terminal that runs an entry with Terminal=true, and the option after which its command
// follows; empty when none is installed.
QStringList terminalPrefix() {
    // Tried in order of preference; the first one installed wins.
    for (const char* terminal : {"x-terminal-emulator", "xterm"}) {
        const QString program = installedProgram(terminal);
        if (!program.isEmpty())
            return {program, QStringLiteral("-e")};
    }
    return {};
}

// The reason must not be empty, since launch recognises a refusal by its text.
DesktopEntry::Command refused(const char* reason) {
    DesktopEntry::Command command;
    command.refusal = QString::fromUtf8(reason);
    return command;
}

} // namespace

// The temporary Reader's program cache lasts for this one call; to read many entries, keep one
// Reader.
DesktopEntry DesktopEntry::read(const QString& path, const QStringList& locales) {
    return Reader(locales).read(path);
}

// The desktop list is read from the environment once, here. When the variable is unset the list is
// empty, and entries with OnlyShowIn are not shown.
DesktopEntry::Reader::Reader(QStringList locales)
    : m_locales(std::move(locales))
    , m_desktops(qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)) {}

// Remembers misses as well as hits, so a program installed or removed during the Reader's life
// goes unnoticed. Changes m_programs without a lock.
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
    // The status still has its default, unreadable.
    if (!bytes)
        return entry;
    const KeyFile file = load(*bytes);
    if (!file) {
        entry.status = Status::malformed;
        return entry;
    }
    // The remaining fields are filled in even when the entry is not shown.
    entry.status = visibility(file.get(), m_desktops,
                              [this](const QByteArray& program) { return isProgramInPath(program); });
    entry.name = localizedName(file.get(), m_locales);
    entry.icon = takeString(g_key_file_get_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_ICON, nullptr));
    entry.categories = stringList(file.get(), G_KEY_FILE_DESKTOP_KEY_CATEGORIES);
    return entry;
}

DesktopEntry::Command DesktopEntry::command(const QString& path) {
    const std::optional<QByteArray> bytes = GuardedFile::read(path, DesktopEntry::sizeLimit);
    if (!bytes)
        return refused("the file cannot be read");
    const KeyFile file = load(*bytes);
    if (!file)
        return refused("not a desktop entry");
    const QByteArray exec =
        takeString(g_key_file_get_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_EXEC, nullptr)).toUtf8();
    if (exec.isEmpty())
        return refused("it has no Exec");
    gchar** argv = nullptr;
    if (!g_shell_parse_argv(exec.constData(), nullptr, &argv, nullptr))
        return refused("its Exec cannot be split into words");
    // Splitting comes before field codes are expanded, so a name such as "My App" put in for "%c"
    // stays one argument.
    const QStringList words = takeStringList(argv);
    const QString type =
        takeString(g_key_file_get_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_TYPE, nullptr));
    const QByteArray tryExec =
        takeString(g_key_file_get_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC, nullptr))
            .toUtf8();
    // The program word is resolved to its path and gets no field code expansion, which is why the
    // loop below starts at 1.
    QStringList expanded{installedProgram(words.first().toUtf8())};
    if (type != QLatin1String(G_KEY_FILE_DESKTOP_TYPE_APPLICATION) || expanded.first().isEmpty() ||
        (!tryExec.isEmpty() && installedProgram(tryExec).isEmpty()))
        return refused("not an application whose program is installed");
    if (boolean(file.get(), G_KEY_FILE_DESKTOP_KEY_HIDDEN))
        return refused("the entry is hidden");
    // The name in the languages of the launcher's locale, as GLib reads them.
    const FieldValues values{
        takeString(
            g_key_file_get_locale_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_NAME, nullptr, nullptr)),
        takeString(g_key_file_get_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_ICON, nullptr)), path};
    for (qsizetype i = 1; i < words.size(); ++i)
        appendExpanded(words[i], values, expanded);
    if (boolean(file.get(), G_KEY_FILE_DESKTOP_KEY_TERMINAL)) {
        const QStringList terminal = terminalPrefix();
        if (terminal.isEmpty())
            return refused("it runs in a terminal and none is installed");
        // The terminal goes in front of the finished command: for "top -d 5" under xterm, the
        // program is xterm's path and the arguments are "-e", top's path, "-d", "5".
        expanded = terminal + expanded;
    }
    Command command;
    // takeFirst also removes the program from the list, so it must run before the rest is taken as
    // arguments.
    command.program = expanded.takeFirst();
    command.arguments = expanded;
    command.workingDirectory =
        takeString(g_key_file_get_string(file.get(), kGroup, G_KEY_FILE_DESKTOP_KEY_PATH, nullptr));
    return command;
}

std::optional<QString> DesktopEntry::launch(const QString& path) {
    const Command command = DesktopEntry::command(path);
    if (!command.refusal.isEmpty())
        return command.refusal;
    // Success means only that the process was started; how it ends later is not reported.
    if (!QProcess::startDetached(command.program, command.arguments, command.workingDirectory))
        return QStringLiteral("the program could not be started");
    return std::nullopt;
}

// "tools/edit.desktop" becomes "tools-edit.desktop". A top-level file already named
// "tools-edit.desktop" gets the same ID.
QString DesktopEntry::desktopFileID(const QString& relativePath) {
    QString id = relativePath;
    return id.replace(u'/', u'-');
}
