/*
 * Checks that GuardedFile::read() and GuardedFile::open() give access to a path only if it leads,
 * directly or through links, to a regular file no larger than the limit passed in. initTestCase()
 * fills one temporary folder with a specimen of each kind, and the tests only read them
 * afterwards. The table pairs each specimen with the expected answer, and both functions are held
 * to the same one.
 */
#include "Host/GuardedFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Every kind of file an outside bundle can put where a small regular file is expected. A FIFO would
// block open() forever and a link to /dev/zero would read without end, so each case finishing at all
// is half the test.
class tst_GuardedFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // A short write counts as failure too, so a specimen of the wrong size ends the set-up and
    // does not skew a test.
    bool writeFile(const char* name, const QByteArray& bytes) const {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(writeFile("plain", "hello"));
        QVERIFY(writeFile("empty", ""));
        // One byte more than 1024, so the same file is just within a limit of 1025 and just over
        // one of 1024.
        QVERIFY(writeFile("large", QByteArray(1025, 'x')));
        QVERIFY(QFile::link(path("plain"), path("link")));
        QVERIFY(QFile::link(path("link"), path("link-to-link")));
        // The target is never made: the link itself can be created, but following it fails.
        QVERIFY(QFile::link(path("missing"), path("dangling")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path("zero")));
        QVERIFY(QDir().mkdir(path("folder")));
        QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0600), 0);
        // A listening socket: nothing refuses to connect, yet it is no file to read.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(path("socket"));
        // sun_path is a short fixed array. Strictly less leaves room for the closing zero byte,
        // which the zeroed address supplies, and a long temporary path fails here before the copy
        // could overrun.
        QVERIFY(socketPath.size() < qsizetype(sizeof(address.sun_path)));
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        m_socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // Binding is what creates the socket's entry in the folder.
        QCOMPARE(::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }

    // If the set-up broke off early, m_socket is still -1 and close() just returns an error.
    void cleanupTestCase() { ::close(m_socket); }

    void readsOnlyBoundedRegularFiles_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("regular file") << "plain" << true << QByteArray("hello");
        // An empty file is a success with no bytes, which the optional keeps apart from a refusal.
        QTest::newRow("empty file") << "empty" << true << QByteArray();
        QTest::newRow("file at the bound") << "large" << true << QByteArray(1025, 'x');
        QTest::newRow("link to a file") << "link" << true << QByteArray("hello");
        QTest::newRow("link to a link") << "link-to-link" << true << QByteArray("hello");
        QTest::newRow("missing") << "missing" << false << QByteArray();
        QTest::newRow("dangling link") << "dangling" << false << QByteArray();
        QTest::newRow("link to /dev/zero") << "zero" << false << QByteArray();
        QTest::newRow("folder") << "folder" << false << QByteArray();
        QTest::newRow("fifo") << "fifo" << false << QByteArray();
        QTest::newRow("socket") << "socket" << false << QByteArray();
    }

    void readsOnlyBoundedRegularFiles() {
        QFETCH(QString, name);
        QFETCH(bool, readable);
        QFETCH(QByteArray, content);
        const QString file = m_dir.filePath(name);
        const std::optional<QByteArray> bytes = GuardedFile::read(file, 1025);
        QCOMPARE(bytes.has_value(), readable);
        if (readable)
            QCOMPARE(*bytes, content);
        // open() must agree with read() on each row, and the file it returns must stand at its
        // beginning for readAll() to give the whole content.
        const std::unique_ptr<QFile> opened = GuardedFile::open(file, 1025);
        QCOMPARE(bool(opened), readable);
        if (readable)
            QCOMPARE(opened->readAll(), content);
    }

    // With 1025 bytes against a limit of 1024, the file is refused outright, not cut to the first
    // 1024 bytes.
    void fileOverTheBoundIsRefused() {
        QVERIFY(!GuardedFile::read(path("large"), 1024));
        QVERIFY(!GuardedFile::open(path("large"), 1024));
    }

private:
    int m_socket = -1;
};

QTEST_GUILESS_MAIN(tst_GuardedFile)
#include "tst_GuardedFile.moc"
