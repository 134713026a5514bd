/*
 * Runs the built program in a temporary home on a virtual X display and observes it from outside.
 * Tests write app bundles and preferences first, because the program reads them at start, then
 * launch it and send input through xdotool. Results come back through three channels: the log
 * file, the marker file that opened apps append to, and the X server's windows and pixels. The
 * waiting methods poll these until the expected state appears or timeoutMs runs out. Window
 * lookups and signals concern the first process started, even when a test starts a second
 * instance.
 */
#include "Support/ProgramSession.h"

#include "Support/BundleWriter.h"
#include "Support/ScreenReadback.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <csignal>

namespace {

const QString program = QStringLiteral(KORVEL_TEST_BUNDLE_DIR "/Contents/MacOS/Korvel");

// Single quotes for a shell word: every ' becomes '\''.
QString shellQuoted(QString text) {
    // For example, App's becomes 'App'\''s': the quote closes, an escaped one follows, and a new
    // one opens.
    return u'\'' + text.replace(u'\'', QLatin1String("'\\''")) + u'\'';
}

} // namespace

const QString ProgramSession::launcherWindow = QStringLiteral("Korvel.Launcher");
const QString ProgramSession::dockPopup = QStringLiteral("Korvel.DockContainer");
const QString ProgramSession::settingsWindow = QStringLiteral("Korvel.Settings");

ProgramSession::ProgramSession(XvfbDisplay& display)
    : m_display(display) {
    // The folders must exist beforehand: store() opens its file in config/Korvel without creating
    // the folder.
    for (const char* folder : {"home", "data", "config/Korvel", "state", "cache", "runtime", "Apps"})
        QDir().mkpath(path(QString::fromLatin1(folder)));
    // The XDG rules require a runtime folder that its owner alone can access.
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

ProgramSession::~ProgramSession() {
    // Instances are ended here, before the members go, so none is still writing when the temporary
    // root is removed.
    for (auto& process : m_processes) {
        // A test may have ended an instance itself.
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
        process->waitForFinished(5000);
    }
}

QString ProgramSession::path(const QString& relative) const {
    return m_root.filePath(relative);
}

QString ProgramSession::appName(int number) {
    // Two digits keep name order and number order alike up to 99; in a plain string sort "App 100"
    // would come before "App 11".
    return QStringLiteral("App %1").arg(number, 2, 10, QLatin1Char('0'));
}

// The fraction is cut off before the modulo: app 1 gets hue 137, app 2 gets 275, and app 3 gets
// 412 % 360 = 52.
QColor ProgramSession::iconColor(int number) {
    // Hues a golden angle apart, saturated and bright: no two neighbours alike, none grey.
    return QColor::fromHsv(int(number * 137.508) % 360, 200, 230);
}

QStringList ProgramSession::writeApps(int count) {
    QStringList paths;
    for (int number = 1; number <= count; ++number)
        paths.append(writeApp(appName(number), iconColor(number)));
    return paths;
}

QString ProgramSession::writeApp(const QString& name, QColor color) {
    // Both values go in with one arg() call, so a name that itself contains "%2" is not taken for
    // a placeholder. The script appends, which keeps the order of several openings and creates the
    // marker file on the first.
    const QString script = QStringLiteral("#!/bin/sh\necho %1 >> %2\n")
                               .arg(shellQuoted(name), shellQuoted(path(QStringLiteral("opened.txt"))));
    return BundleWriter(appsFolder(), name)
        .icon(QStringLiteral("AppIcon"), color)
        .script(script.toUtf8())
        .write();
}

QStringList ProgramSession::opened() const {
    QFile file(path(QStringLiteral("opened.txt")));
    // The marker file does not exist until an app has been opened, so a failed open reads as no
    // openings.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool ProgramSession::waitForOpened(const QString& name) const {
    // The list is searched for a whole line equal to `name`, so "App 1" is not satisfied by "App
    // 10".
    return QTest::qWaitFor([&] { return opened().contains(name); }, timeoutMs);
}

void ProgramSession::store(const QJsonObject& settings) const {
    QJsonObject all{{QStringLiteral("customApplicationSearchPaths"), QJsonArray{appsFolder()}},
                    {QStringLiteral("defaultApplicationSearchPaths"), QJsonArray{}},
                    {QStringLiteral("defaultApplicationSearchPathsSeeded"), true}};
    // insert() replaces an existing key, so a test can override even the search paths set above.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        all.insert(it.key(), it.value());
    QFile file(path(QStringLiteral("config/Korvel/com.korvel.app.json")));
    // The file is rewritten whole: a second call drops the settings of the first instead of adding
    // to them.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QJsonDocument(all).toJson());
}

QJsonObject ProgramSession::stored() const {
    QFile file(path(QStringLiteral("config/Korvel/com.korvel.app.json")));
    // A missing file and one that is not valid JSON both give an empty object.
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QJsonObject ProgramSession::shortcutSettings() {
    // Space with Command and Option, which this desktop maps to Super and Alt.
    return {{QStringLiteral("hotKeyKeyCode"), 49}, {QStringLiteral("hotKeyModifiers"), 2304}};
}

QProcessEnvironment ProgramSession::environment() const {
    // Starts from the test's own environment so that PATH and the like survive; the entries below
    // replace what would lead to the real user's folders or display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("DISPLAY"), m_display.display());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    return environment;
}

QProcess& ProgramSession::start(const QStringList& arguments, const QProcessEnvironment& extra) {
    auto process = std::make_unique<QProcess>();
    // `extra` is applied last and can therefore override the session's own entries, DISPLAY
    // included.
    QProcessEnvironment environment = this->environment();
    for (const QString& key : extra.keys())
        environment.insert(key, extra.value(key));
    process->setProcessEnvironment(environment);
    // Nobody reads its output: a full pipe would stop the program in the middle of a write.
    process->setStandardOutputFile(QProcess::nullDevice());
    // Error output still reaches the test's own, where a failing run can be diagnosed.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(program, arguments);
    process->waitForStarted(timeoutMs);
    // Stored by pointer, so the returned reference survives later starts; the first entry is the
    // one process() returns.
    m_processes.push_back(std::move(process));
    return *m_processes.back();
}

bool ProgramSession::launch(const QStringList& arguments) {
    QProcess& started = start(arguments);
    // The state is checked first, so a program that could not be started fails at once instead of
    // after the full log wait.
    return started.state() == QProcess::Running &&
           logged(QStringLiteral("applicationDidFinishLaunching: end"));
}

QStringList ProgramSession::log() const {
    QFile file(path(QStringLiteral("state/Korvel/Korvel.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Empty lines are dropped, so the positions lineOf() returns count non-empty lines from 0.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

int ProgramSession::count(const QString& text) const {
    const QStringList lines = log();
    return int(
        std::count_if(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.contains(text); }));
}

// Comparing two results tells which event was logged first; check for -1 beforehand, as it would
// compare as earliest.
qsizetype ProgramSession::lineOf(const QString& text) const {
    const QStringList lines = log();
    const auto found =
        std::find_if(lines.cbegin(), lines.cend(), [&](const QString& l) { return l.contains(text); });
    return found == lines.cend() ? -1 : found - lines.cbegin();
}

// Lines already in the log count too. To await a new occurrence, ask for the earlier count plus
// one, as showMainWindow() does: with 2 present, it waits for 3.
bool ProgramSession::logged(const QString& text, int times) const {
    return QTest::qWaitFor([&] { return count(text) >= times; }, timeoutMs);
}

std::optional<quint64> ProgramSession::window(const QString& identifier) const {
    // process() takes the front of the vector, which must not be empty.
    if (m_processes.empty())
        return std::nullopt;
    // One process can own several X windows, so every id found for it is checked for its
    // identifier.
    const QStringList ids =
        m_display
            .run(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(process().processId())})
            .split(u'\n', Qt::SkipEmptyParts);
    // The launcher and settings windows carry their identifiers as their roles, the Dock popup as
    // its title.
    const QString quoted = u'"' + identifier + u'"';
    for (const QString& id : ids) {
        const QString properties = m_display.run(
            QStringLiteral("xprop"),
            {QStringLiteral("-id"), id, QStringLiteral("WM_WINDOW_ROLE"), QStringLiteral("WM_NAME")});
        for (const QString& line : properties.split(u'\n')) {
            // xprop prints the property's name and type before " = ", and the value in quotes.
            // Matching the end with both quotes accepts either property but not a longer value
            // that merely contains the identifier.
            if (line.endsWith(QStringLiteral(" = ") + quoted))
                return id.toULongLong();
        }
    }
    return std::nullopt;
}

bool ProgramSession::isShown(const QString& identifier) const {
    // The window is looked up afresh on each call, so one that was closed and created again under
    // a new id is still found.
    const auto found = window(identifier);
    return found && m_display.isViewable(*found);
}

bool ProgramSession::isFocused(const QString& identifier) const {
    const auto found = window(identifier);
    return found && m_display.isViewable(*found) && m_display.activeWindow() == found;
}

void ProgramSession::pressShortcut() const {
    xdotool({QStringLiteral("key"), QStringLiteral("super+alt+space")});
}

bool ProgramSession::showMainWindow() {
    // A press before the launch popup has the keyboard would race its activation against the
    // window's. The popup is dismissed first: while it closes, the window manager passes its focus
    // on, which on a loaded machine can take the focus from the launcher window just after it got it.
    if (!QTest::qWaitFor([this] { return isFocused(dockPopup); }, timeoutMs))
        return false;
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    if (!QTest::qWaitFor([this] { return !isShown(dockPopup); }, timeoutMs))
        return false;
    // Counted before the press, so that a line logged by an earlier showing is not mistaken for
    // this one.
    const int shown = count(QStringLiteral("window.show: complete"));
    pressShortcut();
    // The log tells what the program has done, isShown() what the X server has made of it; both
    // are awaited.
    return logged(QStringLiteral("window.show: complete"), shown + 1) &&
           QTest::qWaitFor([this] { return isShown(launcherWindow); }, timeoutMs) &&
           logged(QStringLiteral("content.reveal: fade in"));
}

// `change` runs in the test process and must not wait for a reaction from the program, which
// cannot answer until it is continued.
void ProgramSession::whileStopped(const std::function<void()>& change) const {
    const pid_t pid = pid_t(process().processId());
    ::kill(pid, SIGSTOP);
    change();
    ::kill(pid, SIGCONT);
}

void ProgramSession::xdotool(const QStringList& arguments) const {
    m_display.run(QStringLiteral("xdotool"), arguments);
}

void ProgramSession::click(QPoint point) const {
    // Moving and clicking in one xdotool call keeps the two in order, with the click landing where
    // the pointer was just put.
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

QImage ProgramSession::grabScreen() const {
    return ScreenReadback(m_display.display()).screen();
}

QImage ProgramSession::settledScreen() const {
    QImage last;
    QImage now;
    // `last` starts as a null image, so a first real grab never counts as still. With grabs A, B,
    // B the third ends the wait, after two pauses of 100 ms.
    const bool settled = QTest::qWaitFor(
        [&] {
            now = grabScreen();
            const bool still = now == last;
            last = now;
            if (!still)
                QTest::qWait(100);
            return still;
        },
        timeoutMs);
    return settled ? now : QImage();
}
