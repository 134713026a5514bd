/*
 * Starts and stops the processes of a private X display and asks X tools about the windows on it.
 * The constructor brings up the server, then the window manager, then the compositor, and each
 * step polls for a sign that it works instead of sleeping a fixed time. m_display holds the number
 * read from the server's pipe and doubles as the success flag: a later step that fails in the
 * constructor clears it and leaves the reason in m_error. The server's clients get their DISPLAY
 * from `environment()`, so they can start only after the server.
 */
#include "XvfbDisplay.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// Bounds each single wait, not the whole start: the server, the window manager and the compositor
// each go through several such waits.
constexpr int startTimeoutMs = 10000;
// How long one probe window may stay unframed before a new one replaces it; 10000 / 500 gives
// about 20 probes before the search ends.
constexpr int probeTimeoutMs = 500;

// True once the window manager frames a window mapped on `display`. It names itself on the root
// window early in its start, and a window mapped before it manages windows is never framed (a test's
// first window then stays unmapped): so probe windows are mapped until one is framed.
bool windowManagerFramesWindows(const QString& display) {
    xcb_connection_t* connection = xcb_connect(qPrintable(display), nullptr);
    // xcb_connect returns a connection object even when it fails, so the error has to be asked for
    // and the object still released.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // A window manager that frames a window makes it a child of the frame, so its parent is no
    // longer the root. A failed query counts as not framed.
    const auto isFramed = [&](xcb_window_t window) {
        xcb_query_tree_reply_t* tree =
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
        const bool framed = tree && tree->parent != root;
        std::free(tree);
        return framed;
    };
    bool framed = false;
    const QDeadlineTimer deadline(startTimeoutMs);
    while (!framed && !deadline.hasExpired()) {
        const xcb_window_t probe = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(connection, probe);
        const QDeadlineTimer attempt(probeTimeoutMs);
        while (!(framed = isFramed(probe)) && !attempt.hasExpired())
            QThread::msleep(20);
        // A probe that was mapped too early stays unframed for good, so it goes and the next round
        // maps a fresh one.
        xcb_destroy_window(connection, probe);
    }
    xcb_disconnect(connection);
    return framed;
}

// Reads the display number Xvfb writes to its -displayfd descriptor.
std::optional<int> readDisplayNumber(int fd) {
    QByteArray text;
    const QDeadlineTimer deadline(startTimeoutMs);
    // The number ends with a newline and may arrive in pieces, so reading goes on until the
    // newline is there.
    while (!text.contains('\n') && !deadline.hasExpired()) {
        pollfd readable{fd, POLLIN, 0};
        // Zero means the time ran out and a negative result is an error; both end the reading.
        if (::poll(&readable, 1, int(deadline.remainingTime())) <= 0)
            break;
        char buffer[32];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // Zero is the end of the pipe: no process holds the write end any more, as when the server
        // has exited.
        if (count <= 0)
            break;
        text.append(buffer, count);
    }
    bool ok = false;
    // "99\n" gives 99; empty text fails the conversion and gives nullopt.
    const int number = text.trimmed().toInt(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Asks the process to end, kills it after 3 s if it has not, and waits again so that it is reaped
// before the object goes. The pointer is null afterwards, so a second call does nothing.
void stop(std::unique_ptr<QProcess>& process) {
    if (!process)
        return;
    process->terminate();
    if (!process->waitForFinished(3000))
        process->kill();
    process->waitForFinished(3000);
    process.reset();
}

} // namespace

// The compositor is tried only when the window manager came up or was not asked for. After a
// failure the processes already started keep running until the destructor stops them.
XvfbDisplay::XvfbDisplay(Options options) {
    if (!startServer(options.screenSize))
        return;
    if (options.windowManager && !startWindowManager())
        m_display.reset();
    else if (options.compositor && !startCompositor())
        m_display.reset();
}

bool XvfbDisplay::compositorRequested() {
    return qgetenv("KORVEL_TEST_COMPOSITOR") == "picom";
}

// Stops the processes in the reverse of their start order. The server goes last, since the others
// are its clients and would lose their connection under them.
XvfbDisplay::~XvfbDisplay() {
    for (auto& client : m_clients)
        stop(client);
    stop(m_compositor);
    stop(m_windowManager);
    stop(m_server);
}

QString XvfbDisplay::display() const {
    return m_display ? QStringLiteral(":%1").arg(*m_display) : QString();
}

// A copy of this process's environment with only DISPLAY replaced, so that child processes reach
// this display whatever the test itself runs on.
QProcessEnvironment XvfbDisplay::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display());
    return environment;
}

bool XvfbDisplay::startServer(QSize size) {
    int fds[2];
    // The server writes its display number to fds[1] and `readDisplayNumber()` takes it from
    // fds[0]. Only the read end is marked close-on-exec, because the child has to inherit the
    // write end.
    if (::pipe(fds) != 0) {
        m_error = QStringLiteral("no pipe for -displayfd");
        return false;
    }
    ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    m_server = std::make_unique<QProcess>();
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child finds the write end under the same descriptor number, so the number can go on the
    // command line. -noreset keeps the server from resetting when its last client leaves, which
    // happens between the short connections made here.
    m_server->start(QStringLiteral("Xvfb"),
                    {QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                     QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    ::close(fds[1]);
    if (!m_server->waitForStarted(startTimeoutMs)) {
        ::close(fds[0]);
        m_error = QStringLiteral("Xvfb did not start (is the xvfb package installed?)");
        return false;
    }
    // This process has closed its own copy of the write end by now; otherwise a server that dies
    // early would not show as the end of the pipe, and the read would last until the timeout.
    m_display = readDisplayNumber(fds[0]);
    ::close(fds[0]);
    if (!m_display)
        m_error = QStringLiteral("Xvfb reported no display number");
    return m_display.has_value();
}

// Qt reads both variables while the application object is constructed, so a later call has no
// effect on it.
void XvfbDisplay::exportToApplication() const {
    qputenv("DISPLAY", display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
}

bool XvfbDisplay::hasWindowManager() const {
    return !run(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QLatin1String("not found"));
}

// Waits in three stages: the process runs, the root window and wmctrl name it as the manager, and
// it frames a probe window. It needs a running server and can be called again after
// `stopWindowManager()`.
bool XvfbDisplay::startWindowManager() {
    m_windowManager = std::make_unique<QProcess>();
    // The window manager finds its theme in the system data folders, which tests otherwise hide.
    QProcessEnvironment environment = this->environment();
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral("/usr/local/share:/usr/share"));
    m_windowManager->setProcessEnvironment(environment);
    m_windowManager->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager->start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager->waitForStarted(startTimeoutMs)) {
        m_error = QStringLiteral("openbox did not start (is the openbox package installed?)");
        return false;
    }
    const QDeadlineTimer deadline(startTimeoutMs);
    while (!deadline.hasExpired()) {
        if (hasWindowManager() &&
            run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}).contains(QLatin1String("Openbox"))) {
            // The probing has a deadline of its own, so its failure is final and is not tried
            // again in this loop.
            if (windowManagerFramesWindows(display()))
                return true;
            m_error = QStringLiteral("openbox did not frame a window");
            return false;
        }
        QThread::msleep(20);
    }
    m_error = QStringLiteral("openbox did not take the display");
    return false;
}

// Asks over a short connection of its own, so it works before any application exists. A failed
// connection or a missing reply counts as not composited.
bool XvfbDisplay::isComposited() const {
    xcb_connection_t* connection = xcb_connect(qPrintable(display()), nullptr);
    bool owned = false;
    if (!xcb_connection_has_error(connection)) {
        // The number at the end is the screen, 0 as in the server's -screen argument.
        static constexpr char name[] = "_NET_WM_CM_S0";
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
        xcb_get_selection_owner_reply_t* owner =
            atom ? xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                                 nullptr)
                 : nullptr;
        owned = owner && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
        std::free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

bool XvfbDisplay::startCompositor() {
    m_compositor = std::make_unique<QProcess>();
    m_compositor->setProcessEnvironment(environment());
    m_compositor->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Standard output is dropped, while errors still reach the test's own output.
    m_compositor->setStandardOutputFile(QProcess::nullDevice());
    // The render extension's backend (no GL here), and no configuration file: no shadows, no fades.
    m_compositor->start(QStringLiteral("picom"), {QStringLiteral("--backend"), QStringLiteral("xrender"),
                                                  QStringLiteral("--config"), QStringLiteral("/dev/null")});
    if (!m_compositor->waitForStarted(startTimeoutMs)) {
        m_error = QStringLiteral("picom did not start (is the picom package installed?)");
        return false;
    }
    const QDeadlineTimer deadline(startTimeoutMs);
    while (!isComposited()) {
        // A compositor that has already exited ends the wait at once instead of using up the 10 s.
        if (deadline.hasExpired() || m_compositor->state() == QProcess::NotRunning) {
            m_error = QStringLiteral("picom did not take the compositing selection");
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

void XvfbDisplay::stopWindowManager() {
    stop(m_windowManager);
}

// Blocks until the tool ends, for 10 s at most. Only a tool that does not start, does not finish
// in time or crashes gives empty text; a non-zero exit code still returns what was printed.
QString XvfbDisplay::run(const QString& program, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(startTimeoutMs) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The reference stays valid as more clients are added: the vector moves the pointers, not the
// processes. A failed start is not reported here, so the caller has to look at the process's
// state.
QProcess& XvfbDisplay::startClient(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    process->start(program, arguments);
    process->waitForStarted(startTimeoutMs);
    m_clients.push_back(std::move(process));
    return *m_clients.back();
}

QRect XvfbDisplay::windowGeometry(quint64 window) const {
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)});
    // Picks the number after a label, so "Width: 844" gives 844. The sign is allowed because a
    // window can lie left of or above the screen. A missing label gives 0, so a failed query ends
    // as an empty rectangle at 0,0.
    const auto field = [&info](const char* name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(QLatin1String(name)));
        return pattern.match(info).captured(1).toInt();
    };
    return {field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

bool XvfbDisplay::isViewable(quint64 window) const {
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
        .contains(QLatin1String("Map State: IsViewable"));
}

// Splits the part after the equals sign: "_NET_WM_STATE(ATOM) = _NET_WM_STATE_ABOVE,
// _NET_WM_STATE_STICKY" gives two names.
QStringList XvfbDisplay::netWmState(quint64 window) const {
    const QString text = run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window),
                                                       QStringLiteral("_NET_WM_STATE")});
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    // Without an equals sign there is no value to split: the property is not set or the tool
    // failed.
    if (equals < 0)
        return {};
    QStringList states = text.mid(equals + 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& state : states)
        state = state.trimmed();
    return states;
}

// Reads the hexadecimal id behind the "#", so "window id # 0x1400003" gives 20971523. An id of 0x0
// comes back as 0, not as nullopt, so a caller has to tell the two apart.
std::optional<quint64> XvfbDisplay::activeWindow() const {
    const QString text =
        run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("#\\s*(0x[0-9a-fA-F]+)")).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const quint64 window = match.captured(1).toULongLong(&ok, 16);
    return ok ? std::optional(window) : std::nullopt;
}

std::optional<quint64> XvfbDisplay::findWindow(const QString& name) const {
    const QString ids =
        run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), name});
    bool ok = false;
    // Several matches come one id to a line and the first is taken; no match gives empty text,
    // which fails the conversion.
    const quint64 window = ids.section(QLatin1Char('\n'), 0, 0).toULongLong(&ok);
    return ok ? std::optional(window) : std::nullopt;
}
