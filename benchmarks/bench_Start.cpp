// The built program's start as a user meets it, on an X server of the benchmark's own (Xvfb at
// 2560 x 1440 with openbox), a fresh home each round: from starting the program to the first frame of
// its launch popup (the Dock popup, which comes up at once and takes its content from the stored
// layout, or from the first scan on a first start), timed as the X server sees it (the first damage
// of the popup's window, through the DAMAGE extension); then the program's resident memory once the
// popup is up and the program idle, and again once the launcher's grid was shown for the first time
// and the program is idle. 100, 300, 1,000 and 5,000 bundles whose icons are 256- or 1024-pixel PNG
// files; 300 desktop entries with theme icons; and a later start, over the layout the first start of
// the same home stored.
//
// Goals: the first frame flat in the number of apps (within 1.3x between 100 and 5,000), at 300 apps
// within 93 ms; at most 120 MB after the grid's first show at 1,000 apps, and at most 30 KB more per
// further app, whatever the icons' size. `idle_cpu_pct` is the program's CPU over two seconds once it
// has settled.
#include "Support/BundleWriter.h"
#include "Support/DesktopEntryWriter.h"
#include "Support/ProgramSession.h"
#include "Support/XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <poll.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double memoryLimitMegabytes = 6144;

XvfbDisplay& display() {
    static XvfbDisplay xvfb({QSize(2560, 1440), true});
    return xvfb;
}

// An app icon as a designer ships it: a rounded square with a vertical gradient, transparent corners.
QByteArray iconPng(int side, int hue) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(side * 0.1, side * 0.1, side * 0.8, side * 0.8);
    QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
    fill.setColorAt(0, QColor::fromHsv(hue, 120, 250));
    fill.setColorAt(1, QColor::fromHsv(hue, 220, 170));
    QPainterPath shape;
    shape.addRoundedRect(tile, side * 0.18, side * 0.18);
    painter.fillPath(shape, fill);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The icons of the apps: one per hue, `side` pixels square.
const std::vector<QByteArray>& icons(int side) {
    static std::map<int, std::vector<QByteArray>> made;
    std::vector<QByteArray>& list = made[side];
    if (list.empty())
        for (int hue = 0; hue < 360; hue += 15)
            list.push_back(iconPng(side, hue));
    return list;
}

QString appName(int number) {
    return QStringLiteral("App %1").arg(number, 5, 10, QLatin1Char('0'));
}

// A folder of `count` bundles whose icons are `side` pixels square, written once per run.
QString appsFolder(int count, int side) {
    static std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> made;
    auto& dir = made[{count, side}];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        for (int i = 0; i < count; ++i) {
            const QString bundle = BundleWriter(dir->path(), appName(i))
                                       .info(QStringLiteral("CFBundleIconFile"), QStringLiteral("AppIcon"))
                                       .write();
            QFile icon(bundle + QStringLiteral("/Contents/Resources/AppIcon.png"));
            if (icon.open(QIODevice::WriteOnly))
                icon.write(icons(side)[size_t(i) % icons(side).size()]);
        }
        // Written back now, so that no start waits behind the writing of its apps.
        ::sync();
    }
    return dir->path();
}

// A system data folder with `count` desktop entries whose icons are named from the "hicolor" theme,
// `side` pixels square, written once per run.
QString desktopDataFolder(int count, int side) {
    static std::map<std::pair<int, int>, std::unique_ptr<QTemporaryDir>> made;
    auto& dir = made[{count, side}];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        DesktopEntryWriter::writeRaw(dir->filePath(QStringLiteral("icons/hicolor/index.theme")),
                                     QStringLiteral("[Icon Theme]\nName=Hicolor\nDirectories=%1\n"
                                                    "[%1]\nSize=%2\nType=Threshold\n")
                                         .arg(folder)
                                         .arg(side)
                                         .toUtf8());
        for (size_t hue = 0; hue < icons(side).size(); ++hue)
            DesktopEntryWriter::writeRaw(
                dir->filePath(QStringLiteral("icons/hicolor/%1/bench-%2.png").arg(folder).arg(hue)),
                icons(side)[hue]);
        for (int i = 0; i < count; ++i)
            DesktopEntryWriter::write(
                dir->filePath(QStringLiteral("applications/app-%1.desktop").arg(i, 5, 10, QLatin1Char('0'))),
                {{QStringLiteral("Type"), QStringLiteral("Application")},
                 {QStringLiteral("Name"), appName(i)},
                 {QStringLiteral("Exec"), QStringLiteral("true")},
                 {QStringLiteral("Icon"), QStringLiteral("bench-%1").arg(size_t(i) % icons(side).size())}});
        ::sync();
    }
    return dir->path();
}

// The X server's view of the program's windows: every new top-level window gets a damage record as
// it is created, before anything can be drawn into it, so its first frame is never missed.
class DamageWatch {
public:
    DamageWatch() {
        m_connection = xcb_connect(qPrintable(display().display()), nullptr);
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_connection, &xcb_damage_id);
        m_damageEvent = damage && damage->present ? damage->first_event + XCB_DAMAGE_NOTIFY : -1;
        free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1),
                                            nullptr));
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~DamageWatch() { xcb_disconnect(m_connection); }

    bool isUsable() const { return m_damageEvent >= 0 && !xcb_connection_has_error(m_connection); }

    // When a window titled `title` was first drawn into; none by the deadline, or once `giveUp`
    // says so.
    std::optional<Clock::time_point> firstFrame(const QString& title, Clock::time_point deadline,
                                                const std::function<bool()>& giveUp) {
        while (Clock::now() < deadline && !giveUp()) {
            pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
            ::poll(&fd, 1, 5);
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const Clock::time_point at = Clock::now();
                const bool found = handle(event, title);
                free(event);
                if (found)
                    return at;
            }
            if (xcb_connection_has_error(m_connection))
                return std::nullopt;
        }
        return std::nullopt;
    }

private:
    bool handle(xcb_generic_event_t* event, const QString& title) {
        const int type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
            const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
            xcb_damage_create(m_connection, damage, created->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(m_connection);
            return false;
        }
        if (type != m_damageEvent)
            return false;
        // A record reports once (the window's first frame) and stays quiet after.
        return name(reinterpret_cast<xcb_damage_notify_event_t*>(event)->drawable) == title;
    }

    QString name(xcb_window_t window) {
        const auto cookie =
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        if (!reply)
            return {};
        const QString text = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                               xcb_get_property_value_length(reply));
        free(reply);
        return text;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    int m_damageEvent = -1;
};

struct ProcessReading {
    double cpuSeconds = 0;
    double rssMegabytes = 0;
};

ProcessReading readProcess(qint64 pid) {
    ProcessReading reading;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        // The fields after the command's name, which is in parentheses and may hold spaces.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            reading.cpuSeconds =
                double(fields[11].toLongLong() + fields[12].toLongLong()) / double(::sysconf(_SC_CLK_TCK));
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                reading.rssMegabytes = line.mid(6).trimmed().split(' ').front().toDouble() / 1024;
        }
    }
    return reading;
}

// Waits until the program used no CPU for half a second in a row (at most a minute).
ProcessReading settle(qint64 pid) {
    const Clock::time_point deadline = Clock::now() + std::chrono::minutes(1);
    ProcessReading last = readProcess(pid);
    int quiet = 0;
    while (quiet < 5 && Clock::now() < deadline) {
        QThread::msleep(100);
        const ProcessReading now = readProcess(pid);
        quiet = now.cpuSeconds == last.cpuSeconds ? quiet + 1 : 0;
        last = now;
    }
    return last;
}

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Where the apps come from: search folders of bundles, or system data folders of desktop entries.
struct Installed {
    QJsonArray searchPaths;
    QProcessEnvironment environment;
};

// Starts the program in `session` and waits for its launch popup's first frame; how long that took.
std::optional<double> startToPopup(benchmark::State& state, ProgramSession& session, const Installed& apps,
                                   qint64& pid) {
    DamageWatch watch;
    if (!watch.isUsable()) {
        state.SkipWithError("the X server offers no DAMAGE extension");
        return std::nullopt;
    }
    const Clock::time_point start = Clock::now();
    pid = session.start({}, apps.environment).processId();
    // The machine is shared: a program that takes more memory than this is stopped.
    const auto tooLarge = [pid] { return readProcess(pid).rssMegabytes > memoryLimitMegabytes; };
    const auto frame = watch.firstFrame(ProgramSession::dockPopup, start + std::chrono::minutes(2), tooLarge);
    if (!frame) {
        state.SkipWithError("the launch popup was not drawn within two minutes and 6 GB");
        return std::nullopt;
    }
    return millisecondsBetween(start, *frame);
}

// One start over these apps before the first measured one, so that no case pays for reading the
// program's files from disk, nor for the file system still settling after the thousands of files
// its apps were just written as: the first store made after that waited here over 100 ms in its
// fdatasync, which a user's start, long after the apps were installed, does not meet.
void warmUpOnce(benchmark::State& state, const Installed& apps) {
    static QSet<QString> warmed;
    const QString key =
        QJsonDocument(apps.searchPaths).toJson() + apps.environment.value(QStringLiteral("XDG_DATA_DIRS"));
    if (warmed.contains(key))
        return;
    warmed.insert(key);
    ProgramSession session(display());
    QJsonObject settings = ProgramSession::shortcutSettings();
    settings.insert(QStringLiteral("customApplicationSearchPaths"), apps.searchPaths);
    session.store(settings);
    qint64 pid = 0;
    if (startToPopup(state, session, apps, pid))
        settle(pid);
}

void measureStarts(benchmark::State& state, const Installed& apps, bool laterStart) {
    warmUpOnce(state, apps);
    double startRss = 0;
    double gridRss = 0;
    double idleCpu = 0;
    for (auto _ : state) {
        ProgramSession session(display());
        QJsonObject settings = ProgramSession::shortcutSettings();
        settings.insert(QStringLiteral("customApplicationSearchPaths"), apps.searchPaths);
        session.store(settings);
        qint64 pid = 0;
        if (laterStart) {
            // The first start stores the layout once its scan is in; this one starts over it.
            if (!startToPopup(state, session, apps, pid))
                return;
            settle(pid);
            session.process().terminate();
            if (!session.process().waitForFinished(60000)) {
                state.SkipWithError("the first start did not end");
                return;
            }
        }
        const std::optional<double> milliseconds = startToPopup(state, session, apps, pid);
        if (!milliseconds)
            return;
        state.SetIterationTime(*milliseconds / 1e3);
        startRss += settle(pid).rssMegabytes;
        if (laterStart)
            continue;
        if (!session.showMainWindow()) {
            state.SkipWithError("the launcher window did not show");
            return;
        }
        const ProcessReading settled = settle(pid);
        gridRss += settled.rssMegabytes;
        QThread::sleep(2);
        idleCpu += (readProcess(pid).cpuSeconds - settled.cpuSeconds) / 2 * 100;
    }
    const double rounds = double(state.iterations());
    state.counters["rss_start_MB"] = startRss / rounds;
    if (laterStart)
        return;
    state.counters["rss_grid_MB"] = gridRss / rounds;
    state.counters["idle_cpu_pct"] = idleCpu / rounds;
}

void BM_StartToPopupFirstFrame(benchmark::State& state) {
    measureStarts(state, {{appsFolder(int(state.range(0)), int(state.range(1)))}, {}}, false);
}

void BM_StartToPopupFirstFrameDesktopEntries(benchmark::State& state) {
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_DATA_DIRS"),
                       desktopDataFolder(int(state.range(0)), int(state.range(1))));
    measureStarts(state, {{}, environment}, false);
}

void BM_LaterStartToPopupFirstFrame(benchmark::State& state) {
    measureStarts(state, {{appsFolder(int(state.range(0)), int(state.range(1)))}, {}}, true);
}

// How long the program took to settle (to use no CPU for half a second, at most a minute), and its
// CPU over the two seconds after.
struct Idle {
    double settleSeconds = 0;
    double cpuPercent = 0;
};

Idle idleAfterSettling(qint64 pid) {
    const Clock::time_point from = Clock::now();
    const ProcessReading settled = settle(pid);
    const double settleSeconds = millisecondsBetween(from, Clock::now()) / 1e3;
    QThread::sleep(2);
    return {settleSeconds, (readProcess(pid).cpuSeconds - settled.cpuSeconds) / 2 * 100};
}

// Idle CPU once the program settles: after the popup's first frame, after the grid's first show
// and after three wheel turns (three pages, or a scroll in the scroll mode). Goal: 0, whatever the
// number of apps, the icons' size and the navigation mode (the background warm-up draws only what
// can be shown soon).
void BM_IdleAfterStart(benchmark::State& state) {
    const QString folder = appsFolder(int(state.range(0)), int(state.range(1)));
    const QString navigation = state.range(2) ? QStringLiteral("scroll") : QStringLiteral("pagination");
    std::map<std::string, Idle> totals;
    const auto add = [&totals](const std::string& phase, Idle idle) {
        totals[phase].settleSeconds += idle.settleSeconds;
        totals[phase].cpuPercent += idle.cpuPercent;
    };
    for (auto _ : state) {
        ProgramSession session(display());
        QJsonObject settings = ProgramSession::shortcutSettings();
        settings.insert(QStringLiteral("customApplicationSearchPaths"), QJsonArray{folder});
        settings.insert(QStringLiteral("navigationMode"), navigation);
        session.store(settings);
        qint64 pid = 0;
        const std::optional<double> milliseconds = startToPopup(state, session, {{folder}, {}}, pid);
        if (!milliseconds)
            return;
        state.SetIterationTime(*milliseconds / 1e3);
        add("popup", idleAfterSettling(pid));
        if (!session.showMainWindow()) {
            state.SkipWithError("the launcher window did not show");
            return;
        }
        add("grid", idleAfterSettling(pid));
        for (int page = 0; page < 3; ++page) {
            session.xdotool({QStringLiteral("click"), QStringLiteral("5")});
            QThread::msleep(400);
        }
        add("paged", idleAfterSettling(pid));
    }
    const double rounds = double(state.iterations());
    for (const auto& [phase, idle] : totals) {
        state.counters["settle_" + phase + "_s"] = idle.settleSeconds / rounds;
        state.counters["idle_cpu_" + phase + "_pct"] = idle.cpuPercent / rounds;
    }
}

} // namespace

std::unique_ptr<QCoreApplication> makeBenchmarkApplication(int& argc, char** argv) {
    if (!display().isRunning()) {
        qCritical("Xvfb: %s", qPrintable(display().error()));
        std::exit(1);
    }
    display().exportToApplication();
    return std::make_unique<QApplication>(argc, argv);
}

BENCHMARK(BM_StartToPopupFirstFrame)
    ->ArgNames({"apps", "icon_px"})
    ->ArgsProduct({{100, 300, 1000, 5000}, {256, 1024}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_StartToPopupFirstFrameDesktopEntries)
    ->ArgNames({"apps", "icon_px"})
    ->Args({300, 256})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_LaterStartToPopupFirstFrame)
    ->ArgNames({"apps", "icon_px"})
    ->ArgsProduct({{100, 5000}, {256}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

BENCHMARK(BM_IdleAfterStart)
    ->ArgNames({"apps", "icon_px", "scroll"})
    ->ArgsProduct({{100, 5000}, {256, 1024}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
