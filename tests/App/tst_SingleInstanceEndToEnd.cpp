#include "Support/OtherUser.h"
#include "Support/ProgramSession.h"
#include "Support/XvfbDisplay.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString program = QStringLiteral(KORVEL_TEST_BUNDLE_DIR "/Contents/MacOS/Korvel");

// A file lock the test holds while the starts line up behind it (each one flock --shared --no-fork,
// which becomes the program once it has the lock), and lets go of to release them all at once.
class StartingGate {
public:
    explicit StartingGate(const QString& path)
        : m_path(path)
        , m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        ::flock(m_fd, LOCK_EX);
    }
    ~StartingGate() { ::close(m_fd); }
    const QString& path() const { return m_path; }
    void open() { ::flock(m_fd, LOCK_UN); }

private:
    QString m_path;
    int m_fd;
};

} // namespace

// The built program started many times at once, and beside a second user of the machine.
class tst_SingleInstanceEndToEnd : public QObject {
    Q_OBJECT

public:
    explicit tst_SingleInstanceEndToEnd(XvfbDisplay& xvfb)
        : m_xvfb(xvfb) {}

private:
    XvfbDisplay& m_xvfb;
    std::unique_ptr<ProgramSession> m_home;

    bool launched(QProcess& process) const {
        return process.state() == QProcess::Running &&
               m_home->logged(QStringLiteral("applicationDidFinishLaunching: end"));
    }

    // A session without XDG_RUNTIME_DIR whose temporary folder is `temporary`.
    static QProcessEnvironment withoutRuntimeFolder(const QString& temporary) {
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
        environment.insert(QStringLiteral("TMPDIR"), temporary);
        return environment;
    }

private Q_SLOTS:
    void init() {
        m_home = std::make_unique<ProgramSession>(m_xvfb);
        m_home->writeApp(QStringLiteral("Notes"), ProgramSession::iconColor(1));
        m_home->store({});
    }
    void cleanup() { m_home.reset(); }

    // Twenty starts released at the same moment, round after round: one instance survives each round,
    // the others hand their request to it and end with 0, and every request reaches the survivor.
    void twentyStartsAtOnceLeaveOneInstance() {
        constexpr int rounds = 3;
        constexpr int starts = 20;
        for (int round = 0; round < rounds; ++round) {
            StartingGate gate(m_home->path(QStringLiteral("gate")));
            std::vector<std::unique_ptr<QProcess>> processes;
            for (int n = 0; n < starts; ++n) {
                auto process = std::make_unique<QProcess>();
                process->setProcessEnvironment(m_home->environment());
                process->setStandardOutputFile(QProcess::nullDevice());
                process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                process->start(QStringLiteral("flock"),
                               {QStringLiteral("--shared"), QStringLiteral("--no-fork"), gate.path(), program,
                                QStringLiteral("korvel-dock:?id=r%1-n%2").arg(round).arg(n)});
                QVERIFY(process->waitForStarted(ProgramSession::timeoutMs));
                processes.push_back(std::move(process));
            }
            gate.open();

            QProcess* survivor = nullptr;
            for (const auto& process : processes) {
                if (process->waitForFinished(ProgramSession::timeoutMs)) {
                    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
                    QCOMPARE(process->exitCode(), 0);
                    continue;
                }
                QVERIFY2(!survivor, "two instances are running");
                survivor = process.get();
            }
            QVERIFY(survivor);
            QVERIFY(m_home->logged(QStringLiteral("applicationDidFinishLaunching: end"), round + 1));
            for (int n = 0; n < starts; ++n) {
                const QString id = QStringLiteral("id=r%1-n%2\"").arg(round).arg(n);
                QTRY_VERIFY_WITH_TIMEOUT(m_home->count(id) > 0, ProgramSession::timeoutMs);
                QCOMPARE(m_home->count(QStringLiteral("dock: open urls=[\"korvel-dock:?") + id), 1);
            }
            ::kill(pid_t(survivor->processId()), SIGTERM);
            QVERIFY(survivor->waitForFinished(ProgramSession::timeoutMs));
            QCOMPARE(survivor->exitCode(), 0);
        }
    }

    // Without a session runtime folder, another user who took the program's place in the shared
    // temporary folder (the private folder's name, the old socket name) gets no request: the start
    // runs on its own.
    void anotherUsersSocketIsNeverUsed() {
        OtherUser other;
        if (!other.isValid())
            QSKIP("needs root to add a second user");
        const QDir shared(other.sharedFolder());
        const QString folder = shared.filePath(QStringLiteral("Korvel-%1").arg(::geteuid()));
        const QString record = shared.filePath(QStringLiteral("received"));
        QVERIFY(other.listen(folder + QStringLiteral("/Korvel.socket"), record));
        QVERIFY(other.listen(shared.filePath(QStringLiteral("Korvel-%1.socket").arg(::geteuid())), record));

        const QProcessEnvironment environment = withoutRuntimeFolder(other.sharedFolder());
        QVERIFY(launched(m_home->start({QStringLiteral("korvel-dock:?id=secret")}, environment)));
        QVERIFY(m_home->logged(QStringLiteral("single-instance: no private runtime folder (") + folder +
                               QStringLiteral(": owned by another user); this start runs on its own")));
        QVERIFY(!QFileInfo::exists(record));
    }

    // The same, where the other user only took the old socket name: the program makes its private
    // folder beside it, and a second start reaches the first through it.
    void aPrivateFolderServesTheNextStart() {
        OtherUser other;
        if (!other.isValid())
            QSKIP("needs root to add a second user");
        const QDir shared(other.sharedFolder());
        const QString record = shared.filePath(QStringLiteral("received"));
        QVERIFY(other.listen(shared.filePath(QStringLiteral("Korvel-%1.socket").arg(::geteuid())), record));

        const QProcessEnvironment environment = withoutRuntimeFolder(other.sharedFolder());
        QVERIFY(launched(m_home->start({}, environment)));
        const QFileInfo folder(shared.filePath(QStringLiteral("Korvel-%1").arg(::geteuid())));
        QVERIFY(folder.isDir());
        QCOMPARE(folder.ownerId(), ::geteuid());
        QCOMPARE(int(folder.permissions() & 0x0077), 0);
        QProcess& second = m_home->start({QStringLiteral("korvel-dock:?id=second")}, environment);
        QVERIFY(second.waitForFinished(ProgramSession::timeoutMs));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(m_home->logged(QStringLiteral("id=second")));
        QVERIFY(!QFileInfo::exists(record));
    }
};

KORVEL_XVFB_TEST_MAIN(tst_SingleInstanceEndToEnd, QCoreApplication, false)
#include "tst_SingleInstanceEndToEnd.moc"
