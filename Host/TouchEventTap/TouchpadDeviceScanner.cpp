/*
 * Lists the event nodes of a folder and turns inotify records into the two callbacks. watch() sets
 * up one non-blocking inotify descriptor and a notifier that runs readEvents from the event loop.
 * Nodes already present when the folder can be watched at once are not reported, so the caller
 * gets those from devices().
 */
#include "Host/TouchEventTap/TouchpadDeviceScanner.h"

#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

bool isEventDevice(const QString& name) {
    return name.startsWith(QLatin1String("event"));
}

} // namespace

TouchpadDeviceScanner::TouchpadDeviceScanner(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder)) {}

TouchpadDeviceScanner::~TouchpadDeviceScanner() {
    if (m_inotify >= 0)
        close(m_inotify);
}

QStringList TouchpadDeviceScanner::devices() const {
    QStringList paths;
    // Device nodes are neither regular files nor folders, so QDir::System is what lets them
    // through. The order is by name: event10 comes before event2.
    const QStringList names =
        QDir(m_folder).entryList({QStringLiteral("event*")}, QDir::System | QDir::Files, QDir::Name);
    for (const QString& name : names)
        paths << path(name);
    return paths;
}

bool TouchpadDeviceScanner::watch() {
    if (m_inotify >= 0)
        return true;
    // Non-blocking because readEvents reads until nothing is left; a blocking descriptor would
    // hang the main thread there.
    m_inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_inotify < 0)
        return false;
    if (!watchFolder()) {
        const QFileInfo folder(m_folder);
        m_parentWatch = inotify_add_watch(m_inotify, QFile::encodeName(folder.absolutePath()).constData(),
                                          IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
        if (m_parentWatch < 0) {
            // Back to -1, so that a later call tries again instead of taking the early return
            // above.
            close(m_inotify);
            m_inotify = -1;
            return false;
        }
    }
    m_notifier = new QSocketNotifier(m_inotify, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TouchpadDeviceScanner::readEvents);
    return true;
}

bool TouchpadDeviceScanner::watchFolder() {
    m_folderWatch =
        inotify_add_watch(m_inotify, QFile::encodeName(m_folder).constData(),
                          IN_CREATE | IN_ATTRIB | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM | IN_ONLYDIR);
    return m_folderWatch >= 0;
}

void TouchpadDeviceScanner::readEvents() {
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t length = read(m_inotify, buffer, sizeof(buffer));
        if (length <= 0)
            return;
        for (ssize_t offset = 0; offset < length;) {
            // Records vary in length: a fixed header, then `len` bytes of name with its padding,
            // so the next one starts after both.
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            offset += ssize_t(sizeof(inotify_event) + event->len);
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            // watchFolder() is tried last, and only for the folder's own name; if it fails, the
            // parent watch stays for another try.
            if (event->wd == m_parentWatch && name == QFileInfo(m_folder).fileName() && watchFolder()) {
                inotify_rm_watch(m_inotify, m_parentWatch);
                m_parentWatch = -1;
                // Nodes made before the new watch existed have no record of their own. One made
                // between the watch and this listing is reported twice, so the callback must bear
                // repeats.
                for (const QString& device : devices())
                    onDeviceChanged(device);
            } else if (event->wd == m_folderWatch && isEventDevice(name)) {
                // A node renamed away counts as removed; one created, renamed in or given new
                // attributes counts as changed.
                if (event->mask & (IN_DELETE | IN_MOVED_FROM))
                    onDeviceRemoved(path(name));
                else
                    onDeviceChanged(path(name));
            }
        }
    }
}
