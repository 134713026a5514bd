/*
 * Runs SingleInstance against real sockets and lock files in a temporary folder that the tests
 * share. A holder takes the lock with claim() or tryLock() and then calls listen(); senders reach
 * it from std::async threads or over a raw client descriptor. Its answers come from the event loop
 * of the test's own thread, so a test has to turn that loop, mostly through the QTRY_ macros,
 * before it asks a sender for its result. The checks compare the returned role or hand-off, the
 * messages received and the lines logged.
 */
#include "Host/SingleInstance.h"
#include "Support/LogText.h"
#include "Support/OtherUser.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <future>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using HandOff = SingleInstance::HandOff;
using Role = SingleInstance::Role;

namespace {

// Connects a blocking client and returns its descriptor, which the caller must close, or -1. It
// takes just the one descriptor that ::socket() opens, which lets it work when a single one is
// left.
int connectedSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // qstrncpy cuts the path to the field and ends it with a null byte, so a path has to be
    // shorter than sun_path to name the right file.
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0)
        return fd;
    if (fd >= 0)
        ::close(fd);
    return -1;
}

// Holds every free descriptor of the process under a lowered limit, so that the next accept() fails.
class DescriptorExhaustion {
public:
    // The limit has to lie above the descriptors already open, or there is nothing to hold. With
    // 256, open() hands out the lowest free numbers until 255 is taken and then fails.
    explicit DescriptorExhaustion(rlim_t limit) {
        ::getrlimit(RLIMIT_NOFILE, &m_saved);
        rlimit lowered = m_saved;
        // The hard limit stays as it was, so release() can raise the soft one again without
        // privileges.
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_held.push_back(fd);
    }
    // A failed check returns from the test early; the destructor then still restores the limit for
    // the tests that follow.
    ~DescriptorExhaustion() { release(); }
    // Gives one descriptor back.
    void freeOne() {
        ::close(m_held.back());
        // The closed number has to leave the list: it is reused by the next open or socket call,
        // and release() would otherwise close that new owner's descriptor. The list must not be
        // empty here.
        m_held.pop_back();
    }
    // Can run twice, as it does when a test calls it before the destructor: the second call finds
    // an empty list and sets the same limit again.
    void release() {
        for (const int fd : m_held)
            ::close(fd);
        m_held.clear();
        ::setrlimit(RLIMIT_NOFILE, &m_saved);
    }
    bool isExhausted() const { return !m_held.empty(); }

private:
    rlimit m_saved{};
    std::vector<int> m_held;
};

} // namespace

// The sender runs on its own thread, as a second process would, since it blocks while the running
// instance answers on the main loop.
class tst_SingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString folder() const { return m_dir.path(); }
    // Asks a temporary instance, so the tests follow whatever path SingleInstance derives from the
    // folder.
    QString socketPath() const { return SingleInstance(folder()).socketPath(); }

    // The path is computed on the calling thread and captured by value, so the sender does not
    // touch the test object. The destructor of a std::async future waits for its thread, so a test
    // that fails early still ends only after its sender does.
    std::future<HandOff> handOffAsync(const QByteArray& message) {
        const QString path = folder();
        return std::async(std::launch::async,
                          [path, message] { return SingleInstance(path).handOff(message); });
    }
    // The claiming instance is a temporary that ends with the call, and a lock it might win would
    // end with it. Only the role comes back.
    std::future<Role> claimAsync(const QByteArray& message, int timeoutMs = SingleInstance::claimTimeoutMs) {
        const QString path = folder();
        return std::async(std::launch::async, [path, message, timeoutMs] {
            return SingleInstance(path).claim(message, false, timeoutMs);
        });
    }
    // Writes raw bytes, as a broken or hostile sender would, then closes.
    std::future<void> sendRawAsync(const QByteArray& bytes) {
        const QString path = socketPath();
        return std::async(std::launch::async, [path, bytes] {
            // The socket is made on the thread that uses it, which runs no event loop; hence the
            // blocking waitFor calls.
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(2000))
                return;
            socket.write(bytes);
            socket.waitForBytesWritten(2000);
            // Keeps the connection open for up to half a second, or until something arrives or the
            // peer closes. Leaving the scope then closes the socket, which is what ends a message
            // without a line break.
            socket.waitForReadyRead(500);
        });
    }
    // Asks without blocking, so that QTRY_VERIFY can turn the loop between two looks. Calling
    // get() too early would block the very loop the sender waits for.
    template <typename T> static bool finished(std::future<T>& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private Q_SLOTS:
    // Qt Test calls this before each test and each data row, so a leftover socket or lock does not
    // reach the next one.
    void init() {
        QFile::remove(socketPath());
        QFile::remove(SingleInstance(folder()).lockPath());
    }

    void secondStartHandsItsLineToTheRunningInstance() {
        SingleInstance running(folder());
        QList<QByteArray> received;
        running.onMessage = [&](const QByteArray& message) { received.append(message); };
        // Nobody holds the lock, so the claim wins it and "first" goes nowhere: the list compared
        // at the end holds just the second start's line. Winning does not open the socket;
        // listen() is a separate step.
        QCOMPARE(running.claim("first"), Role::running);
        QVERIFY(running.holdsLock());
        QVERIFY(!running.isListening());
        QVERIFY(running.listen());
        auto sent = claimAsync("korvel-dock://open?x=10&y=20");
        QTRY_VERIFY(finished(sent));
        QCOMPARE(sent.get(), Role::handedOver);
        QCOMPARE(received, QList<QByteArray>{"korvel-dock://open?x=10&y=20"});
    }

    void onlyThisUserMayConnect() {
        SingleInstance running(folder());
        QVERIFY(running.tryLock());
        QVERIFY(running.listen());
        const QFileInfo info(socketPath());
        QVERIFY(info.exists());
        // Masks out the owner's bits: the four read and write flags of group and others must all
        // be unset.
        QCOMPARE(info.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void withoutARunningInstanceNothingListens() {
        // No answer is awaited from this thread's loop, so the call can run here directly.
        QCOMPARE(SingleInstance(folder()).handOff("reopen", 500), HandOff::noListener);
    }

    // The lock, not the socket, decides: one holder at a time, free again when the holder ends.
    void oneProcessHoldsTheLock() {
        // Held by pointer so that the test can end the holder in the middle, which is what frees
        // the lock.
        auto first = std::make_unique<SingleInstance>(folder());
        SingleInstance second(folder());
        QVERIFY(first->tryLock());
        // Both instances live in this one process, and the second is refused all the same.
        QVERIFY(!second.tryLock());
        QVERIFY(!second.holdsLock());
        first.reset();
        QVERIFY(second.tryLock());
    }

    // A start that loses the race finds the winner not yet listening, and keeps trying until it is.
    void theLoserWaitsForTheWinnerToListen() {
        SingleInstance winner(folder());
        QVERIFY(winner.tryLock());
        QList<QByteArray> received;
        winner.onMessage = [&](const QByteArray& message) { received.append(message); };
        auto sent = claimAsync("reopen");
        // The timer fires on this thread's loop once QTRY_VERIFY turns it, so for about 300 ms the
        // sender meets a held lock and no listener.
        QTimer::singleShot(300, &winner, [&] { winner.listen(); });
        QTRY_VERIFY_WITH_TIMEOUT(finished(sent), 10000);
        QCOMPARE(sent.get(), Role::handedOver);
        QCOMPARE(received, QList<QByteArray>{"reopen"});
    }

    void aHolderThatNeverListensFailsTheStart() {
        SingleInstance holder(folder());
        QVERIFY(holder.tryLock());
        // The log may already hold this line, so the check counts from here.
        const qsizetype before =
            logLines(QStringLiteral("single-instance: the running instance never listened")).size();
        // A short timeout lets the claim give up well within the five seconds QTRY_VERIFY waits by
        // default.
        auto sent = claimAsync("reopen", 300);
        QTRY_VERIFY(finished(sent));
        QCOMPARE(sent.get(), Role::failed);
        QCOMPARE(logLines(QStringLiteral("single-instance: the running instance never listened")).size(),
                 before + 1);
    }

    void staleSocketIsTakenOver() {
        // A socket file whose owner died without removing it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(socketPath()).constData(), sizeof address.sun_path);
        // bind() creates the socket file and close() leaves it in place, so the path exists while
        // nobody answers on it.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(socketPath()));

        SingleInstance running(folder());
        int received = 0;
        running.onMessage = [&](const QByteArray&) { ++received; };
        // The lock is free, so the claim wins despite the socket file. Plain bind() fails on an
        // existing path; the next line shows that the leftover does not stop listen().
        QCOMPARE(running.claim("reopen", false, 500), Role::running);
        QVERIFY(running.listen());
        auto sent = handOffAsync("reopen");
        QTRY_COMPARE(received, 1);
        QTRY_VERIFY(finished(sent));
        QCOMPARE(sent.get(), HandOff::delivered);
    }

    void brokenMessagesAreDroppedAndLogged_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        // Too long and without a line break: the length alone has to end it.
        QTest::newRow("too long") << QByteArray(SingleInstance::maximumMessageLength + 10, 'x')
                                  << QStringLiteral(
                                         "single-instance: message longer than 4096 bytes dropped");
        // One byte over the limit, 4097 against 4096, and properly ended: the line break does not
        // rescue it. longestMessageIsDelivered covers the other side of this boundary.
        QTest::newRow("too long before the break")
            << QByteArray(SingleInstance::maximumMessageLength + 1, 'x') + '\n'
            << QStringLiteral("single-instance: message longer than 4096 bytes dropped");
        // Four bytes and no line break; the message counts as incomplete once the sender closes.
        QTest::newRow("cut off") << QByteArray("reop")
                                 << QStringLiteral("single-instance: incomplete message dropped");
    }
    void brokenMessagesAreDroppedAndLogged() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        SingleInstance running(folder());
        int received = 0;
        running.onMessage = [&](const QByteArray&) { ++received; };
        QVERIFY(running.tryLock() && running.listen());
        const qsizetype before = logLines(line).size();
        auto sent = sendRawAsync(bytes);
        QTRY_COMPARE(logLines(line).size(), before + 1);
        // Blocks the loop, which is harmless here: the sender's own timeouts end it without an
        // answer.
        sent.wait();
        QCOMPARE(received, 0);
        // The instance keeps serving later starts.
        auto next = handOffAsync("reopen");
        QTRY_COMPARE(received, 1);
        QTRY_VERIFY(finished(next));
    }

    void longestMessageIsDelivered() {
        SingleInstance running(folder());
        QByteArray received;
        running.onMessage = [&](const QByteArray& message) { received = message; };
        QVERIFY(running.tryLock() && running.listen());
        // Exactly the limit. The line break that ends a message is not part of this length.
        const QByteArray message(SingleInstance::maximumMessageLength, 'k');
        auto sent = handOffAsync(message);
        QTRY_COMPARE(received.size(), message.size());
        QTRY_VERIFY(finished(sent));
        QCOMPARE(sent.get(), HandOff::delivered);
    }

    // With every descriptor in use, accept() fails: the instance says so and keeps listening, and
    // takes the waiting connection once a descriptor is free again.
    void aFailedAcceptKeepsTheInstanceListening() {
        SingleInstance running(folder());
        QList<QByteArray> received;
        running.onMessage = [&](const QByteArray& message) { received.append(message); };
        QVERIFY(running.tryLock() && running.listen());
        const QString line =
            QStringLiteral("single-instance: cannot accept a connection: Too many open files");
        const qsizetype before = logLines(line).size();

        // From here on nothing in the process can open a file or socket, so the log is counted
        // before this line and read again only after release().
        DescriptorExhaustion exhaustion(256);
        QVERIFY(exhaustion.isExhausted());
        // The one free descriptor goes to the client, which leaves none for accept(). connect()
        // still succeeds, because the kernel queues the connection until it is accepted.
        exhaustion.freeOne();
        const int client = connectedSocket(socketPath());
        QVERIFY(client >= 0);
        // The listener wakes up to the waiting connection and cannot take it.
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        // accept() can succeed from now on, and the connection is still waiting in the queue.
        exhaustion.release();

        QVERIFY(QFileInfo::exists(socketPath()));
        // The raw client speaks the protocol itself: the message, a line break, then "ok" and a
        // line break as the answer.
        QCOMPARE(::write(client, "reopen\n", 7), 7);
        QTRY_COMPARE(received, QList<QByteArray>{"reopen"});
        pollfd answer{client, POLLIN, 0};
        // Bounds the wait, since read() on this blocking descriptor could hang. poll() does not
        // turn the event loop, so the answer must already have been sent by now.
        QCOMPARE(::poll(&answer, 1, 5000), 1);
        // Zeroed and longer than the three bytes expected, so the reply is a terminated string.
        char reply[8] = {};
        QCOMPARE(::read(client, reply, sizeof reply), 3);
        QCOMPARE(QByteArray(reply), QByteArray("ok\n"));
        ::close(client);
        // One line for the whole episode, although the loop was turned five times while the
        // connection waited.
        QCOMPARE(logLines(line).size(), before + 1);
        auto next = handOffAsync("korvel-dock:?id=after");
        QTRY_VERIFY(finished(next));
        QCOMPARE(next.get(), HandOff::delivered);
    }

    // A socket another user bound, in a folder everyone may write to, gets nothing.
    void anotherUsersSocketGetsNothing() {
        OtherUser other;
        if (!other.isValid())
            QSKIP("needs root to add a second user");
        const QDir shared(other.sharedFolder());
        const QString socket = shared.filePath(QStringLiteral("Korvel.socket"));
        const QString record = shared.filePath(QStringLiteral("received"));
        QVERIFY(other.listen(socket, record));

        QCOMPARE(SingleInstance(other.sharedFolder()).handOff("korvel-dock:?id=secret"), HandOff::foreign);
        QVERIFY(logLines(QStringLiteral("belongs to another user; nothing sent")).size() >= 1);
        // The missing record file is checked besides the result and the log line: it would show
        // bytes that had been sent in spite of both.
        QVERIFY(!QFileInfo::exists(record));
    }
};

// A QCoreApplication gives the tests an event loop without a display. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
