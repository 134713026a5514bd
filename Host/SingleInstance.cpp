/*
 * Settles which process runs and which ones only pass their request on. claim() alternates
 * tryLock() and handOff(): an flock on the lock file picks the running process, and a loser
 * connects to the socket, sends one line and waits for a line back. On the running side listen()
 * sets up a notifier that drives accept(), serve() and read(), which answers the line and then
 * gives it to onMessage. The lock must be held before listen(), because listen() removes the
 * socket file it finds. Claiming uses blocking calls, while serving depends on the event loop.
 */
#include "Host/SingleInstance.h"

#include "Host/HostLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// awaitAnswer() looks only for the line break; the text before it is not checked.
constexpr char answer[] = "ok\n";
constexpr int listenBacklog = 128;

QString lastError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A descriptor closed when it goes out of scope.
struct Descriptor {
    // A negative value means there is nothing to close. listen() relies on this when it swaps the
    // socket into m_listenFd and leaves -1 here.
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// The socket address of `path`; false when the path does not fit.
bool socketAddress(const QString& path, sockaddr_un* address) {
    const QByteArray encoded = QFile::encodeName(path);
    *address = {};
    address->sun_family = AF_UNIX;
    // A path that fills the array is refused too, so that a terminating zero, left by the clearing
    // above, follows the copied bytes. With Linux's 108-byte sun_path the longest path is 107
    // bytes.
    if (encoded.size() >= qsizetype(sizeof address->sun_path))
        return false;
    std::memcpy(address->sun_path, encoded.constData(), size_t(encoded.size()));
    return true;
}

// Sets the timeouts of blocking sends (connect included) and receives on `fd`.
void setTimeouts(int fd, int timeoutMs) {
    // 2500 ms becomes 2 s and 500000 µs. Zero in both fields would mean no timeout at all, which
    // is why handOff() passes at least 1 ms.
    timeval time{};
    time.tv_sec = timeoutMs / 1000;
    time.tv_usec = (timeoutMs % 1000) * 1000;
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &time, sizeof time);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &time, sizeof time);
}

bool sendAll(int fd, const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // One send may take only part of the bytes, so the loop goes on from `sent`. MSG_NOSIGNAL
        // turns a closed connection into an error return instead of a SIGPIPE that would end the
        // process.
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Reads until a line break, the end of the connection or the deadline.
SingleInstance::HandOff awaitAnswer(int fd, const QDeadlineTimer& deadline) {
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        // The time left is worked out anew on each round, so interruptions and partial answers
        // cannot stretch the wait. Once the deadline has passed it is 0, and poll() returns
        // without blocking.
        const int n = ::poll(&ready, 1, int(deadline.remainingTime()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return SingleInstance::HandOff::unanswered;
        char buffer[64];
        const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
        if (count < 0 && errno == EINTR)
            continue;
        // Zero is the peer closing the connection before any line break came.
        if (count <= 0)
            return SingleInstance::HandOff::dropped;
        if (std::memchr(buffer, '\n', size_t(count)))
            return SingleInstance::HandOff::delivered;
    }
}

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder)) {}

// The order matters. The notifier goes before the descriptor it watches, and the socket file is
// removed while the lock is still held; after the lock is released, that path could already belong
// to the next instance. Closing the lock's descriptor releases the flock, and the lock file itself
// stays.
SingleInstance::~SingleInstance() {
    if (m_listenFd >= 0) {
        delete m_notifier;
        ::close(m_listenFd);
        QFile::remove(socketPath());
    }
    if (m_lockFd >= 0)
        ::close(m_lockFd);
}

QString SingleInstance::socketPath() const {
    return QDir(m_folder).filePath(QStringLiteral("Korvel.socket"));
}

QString SingleInstance::lockPath() const {
    return QDir(m_folder).filePath(QStringLiteral("Korvel.lock"));
}

SingleInstance::Role SingleInstance::claim(const QByteArray& request, bool awaitLock, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Tried again on every round, since the holder may end while this process is waiting; it
        // then takes over instead of handing over.
        if (tryLock())
            return Role::running;
        if (!awaitLock) {
            switch (handOff(request, int(deadline.remainingTime()))) {
            case HandOff::delivered:
                return Role::handedOver;
            case HandOff::noListener:
                break; // The lock's holder is not listening yet.
            case HandOff::foreign:
                return Role::failed;
            // Not tried again: the request may already have arrived, and a second attempt could
            // deliver it twice.
            case HandOff::dropped:
            case HandOff::unanswered:
                HostLog::error(QStringLiteral("single-instance: the running instance did not answer"));
                return Role::failed;
            }
        }
        if (deadline.hasExpired()) {
            if (!awaitLock) {
                HostLog::error(QStringLiteral("single-instance: the running instance never listened"));
                return Role::failed;
            }
            // The predecessor outlived the wait: the request goes to it after all.
            awaitLock = false;
            // The hand-over gets a full period of its own. With 15000 ms, a restart may wait 15 s
            // for the lock and then up to about 15 s more for the holder to listen.
            deadline = QDeadlineTimer(timeoutMs);
            continue;
        }
        QThread::msleep(retryIntervalMs);
    }
}

bool SingleInstance::tryLock() {
    // An flock belongs to the open file, not to the process, so opening the file a second time
    // would conflict with the lock held here.
    if (m_lockFd >= 0)
        return true;
    // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise hold
    // the lock on after this process ends. O_NOFOLLOW refuses a symbolic link in the lock's place.
    const int fd = ::open(QFile::encodeName(lockPath()).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        HostLog::error(QStringLiteral("single-instance: cannot open the lock %1: %2")
                           .arg(HostLog::redactedPath(lockPath()), lastError()));
        return false;
    }
    // Failing here is the ordinary case of another instance holding the lock, so it is not logged.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockFd = fd;
    return true;
}

SingleInstance::HandOff SingleInstance::handOff(const QByteArray& message, int timeoutMs) {
    // claim() may pass 0 when its deadline has just run out; as a socket timeout that would mean
    // waiting without limit.
    timeoutMs = std::max(timeoutMs, 1);
    const QDeadlineTimer deadline(timeoutMs);
    sockaddr_un address{};
    if (!socketAddress(socketPath(), &address))
        return HandOff::noListener;
    const Descriptor socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (socket.fd < 0)
        return HandOff::noListener;
    setTimeouts(socket.fd, timeoutMs);
    if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return HandOff::noListener;
    // The request may say what the user is about to open: it goes only to a process of this user.
    ucred peer{};
    socklen_t length = sizeof peer;
    // Credentials that cannot be read count as foreign. The check comes after connect(), which
    // gives the socket a peer, and before the first byte is sent.
    if (::getsockopt(socket.fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != ::geteuid()) {
        HostLog::error(QStringLiteral("single-instance: %1 belongs to another user; nothing sent")
                           .arg(HostLog::redactedPath(socketPath())));
        return HandOff::foreign;
    }
    // The added line break marks the end of the message for the reader, so `message` must not
    // contain one.
    if (!sendAll(socket.fd, message + '\n'))
        return HandOff::dropped;
    return awaitAnswer(socket.fd, deadline);
}

bool SingleInstance::listen() {
    if (m_listenFd >= 0)
        return true;
    sockaddr_un address{};
    const QByteArray encoded = QFile::encodeName(socketPath());
    // Non-blocking, because accept() keeps taking connections until the kernel reports that none
    // is left.
    Descriptor socket{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)};
    // Only the lock's holder listens, so a socket file still there was left by an instance that ended.
    ::unlink(encoded.constData());
    // The mode is narrowed between bind() and listen(): nobody can connect before listen(), so the
    // socket never accepts connections under wider permissions.
    if (socket.fd < 0 || !socketAddress(socketPath(), &address) ||
        ::bind(socket.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(encoded.constData(), 0600) != 0 || ::listen(socket.fd, listenBacklog) != 0) {
        HostLog::error(QStringLiteral("single-instance: cannot listen on %1: %2")
                           .arg(HostLog::redactedPath(socketPath()), lastError()));
        return false;
    }
    // m_listenFd was -1, so the local Descriptor is left with nothing to close.
    std::swap(m_listenFd, socket.fd);
    m_notifier = new QSocketNotifier(m_listenFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::accept);
    return true;
}

// Takes every waiting connection. When accept() fails for want of a descriptor or of memory, the
// connections stay queued in the kernel and accepting resumes a little later: the socket keeps
// listening, so later starts still reach this instance.
void SingleInstance::accept() {
    for (;;) {
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
            // A success ends the run of failures, so the next failure is logged again; within one
            // run only the first is.
            m_acceptFailing = false;
            serve(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        if (!m_acceptFailing)
            HostLog::error(QStringLiteral("single-instance: cannot accept a connection: %1; trying again")
                               .arg(lastError()));
        m_acceptFailing = true;
        // The waiting connections keep the descriptor readable, so an enabled notifier would fire
        // over and over until the retry.
        m_notifier->setEnabled(false);
        QTimer::singleShot(acceptRetryMs, this, &SingleInstance::resumeAccepting);
        return;
    }
}

void SingleInstance::resumeAccepting() {
    // Enabled before accept(), which switches it off again if it still fails. In the opposite
    // order the notifier would be left on during the next pause.
    m_notifier->setEnabled(true);
    accept();
}

void SingleInstance::serve(int fd) {
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete socket;
        return;
    }
    // Shared by the handlers below, so it lives as long as one of them may still use it.
    auto reader = std::make_shared<InstanceMessageReader>();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader] { read(socket, reader.get()); });
    connect(socket, &QLocalSocket::disconnected, this, [reader] {
        if (reader->hasPartialLine())
            HostLog::error(QStringLiteral("single-instance: incomplete message dropped"));
    });
    // The time runs from the accepted connection and is not extended by arriving bytes. The socket
    // is the timer's context, so deleting the socket after a finished exchange cancels the
    // timeout.
    QTimer::singleShot(exchangeTimeoutMs, socket, [socket, reader] {
        // The reader is emptied before abort(), whose disconnected signal would otherwise log the
        // partial line as a second error.
        HostLog::error(QStringLiteral("single-instance: silent sender dropped"));
        *reader = InstanceMessageReader();
        socket->abort();
    });
    // Takes what has arrived already, without waiting for a further readyRead.
    read(socket, reader.get());
}

void SingleInstance::read(QLocalSocket* socket, InstanceMessageReader* reader) {
    switch (reader->append(socket->readAll())) {
    case InstanceMessageReader::State::reading:
        return;
    case InstanceMessageReader::State::tooLong:
        HostLog::error(QStringLiteral("single-instance: message longer than %1 bytes dropped")
                           .arg(maximumMessageLength));
        socket->abort();
        return;
    case InstanceMessageReader::State::complete:
        break;
    }
    const QByteArray message = *reader->message();
    // Cuts the handlers bound to this object, so later bytes on the connection cannot deliver a
    // second message. The deleteLater connection has the socket as its receiver and stays.
    socket->disconnect(this);
    // The answer goes out before onMessage runs, so the sender does not wait for the handling; it
    // learns that the line was received, not that it was acted on.
    socket->write(answer);
    socket->flush();
    socket->disconnectFromServer();
    if (onMessage)
        onMessage(message);
}
