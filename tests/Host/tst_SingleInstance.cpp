#include "Host/SingleInstance.h"
#include "Support/LogText.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The sender runs on its own thread, as a second process would, since it blocks while the running
// instance answers on the main loop.
class tst_SingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString socketPath() const { return m_dir.filePath(QStringLiteral("Korvel.socket")); }

    std::future<bool> handOffAsync(const QByteArray& message) {
        const QString path = socketPath();
        return std::async(std::launch::async,
                          [path, message] { return SingleInstance(path).handOff(message); });
    }
    // Writes raw bytes, as a broken or hostile sender would, then closes.
    std::future<void> sendRawAsync(const QByteArray& bytes) {
        const QString path = socketPath();
        return std::async(std::launch::async, [path, bytes] {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(2000))
                return;
            socket.write(bytes);
            socket.waitForBytesWritten(2000);
            socket.waitForReadyRead(500);
        });
    }
    static bool finished(std::future<bool>& future) {
        return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

private Q_SLOTS:
    void init() { QFile::remove(socketPath()); }

    void secondStartHandsItsLineToTheRunningInstance() {
        SingleInstance running(socketPath());
        QList<QByteArray> received;
        running.onMessage = [&](const QByteArray& message) { received.append(message); };
        QVERIFY(running.listen());
        auto sent = handOffAsync("korvel-dock://open?x=10&y=20");
        QTRY_VERIFY(finished(sent));
        QVERIFY(sent.get());
        QCOMPARE(received, QList<QByteArray>{"korvel-dock://open?x=10&y=20"});
    }

    void onlyThisUserMayConnect() {
        SingleInstance running(socketPath());
        QVERIFY(running.listen());
        const QFileInfo info(socketPath());
        QVERIFY(info.exists());
        QCOMPARE(info.permissions() &
                     (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    void withoutARunningInstanceTheStartRunsItself() {
        QVERIFY(!SingleInstance(socketPath()).handOff("reopen", 500));
    }

    void staleSocketIsTakenOver() {
        // A socket file whose owner died without removing it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(socketPath()).constData(), sizeof address.sun_path);
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(socketPath()));

        QVERIFY(!SingleInstance(socketPath()).handOff("reopen", 500));
        SingleInstance running(socketPath());
        int received = 0;
        running.onMessage = [&](const QByteArray&) { ++received; };
        QVERIFY(running.listen());
        auto sent = handOffAsync("reopen");
        QTRY_COMPARE(received, 1);
        QTRY_VERIFY(finished(sent));
    }

    void brokenMessagesAreDroppedAndLogged_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("line");
        QTest::newRow("too long") << QByteArray(SingleInstance::maximumMessageLength + 10, 'x')
                                  << QStringLiteral(
                                         "single-instance: message longer than 4096 bytes dropped");
        QTest::newRow("too long before the break")
            << QByteArray(SingleInstance::maximumMessageLength + 1, 'x') + '\n'
            << QStringLiteral("single-instance: message longer than 4096 bytes dropped");
        QTest::newRow("cut off") << QByteArray("reop")
                                 << QStringLiteral("single-instance: incomplete message dropped");
    }
    void brokenMessagesAreDroppedAndLogged() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, line);
        SingleInstance running(socketPath());
        int received = 0;
        running.onMessage = [&](const QByteArray&) { ++received; };
        QVERIFY(running.listen());
        const qsizetype before = logLines(line).size();
        auto sent = sendRawAsync(bytes);
        QTRY_COMPARE(logLines(line).size(), before + 1);
        sent.wait();
        QCOMPARE(received, 0);
        // The instance keeps serving later starts.
        auto next = handOffAsync("reopen");
        QTRY_COMPARE(received, 1);
        QTRY_VERIFY(finished(next));
    }

    void longestMessageIsDelivered() {
        SingleInstance running(socketPath());
        QByteArray received;
        running.onMessage = [&](const QByteArray& message) { received = message; };
        QVERIFY(running.listen());
        const QByteArray message(SingleInstance::maximumMessageLength, 'k');
        auto sent = handOffAsync(message);
        QTRY_COMPARE(received.size(), message.size());
        QTRY_VERIFY(finished(sent));
    }
};

QTEST_GUILESS_MAIN(tst_SingleInstance)
#include "tst_SingleInstance.moc"
