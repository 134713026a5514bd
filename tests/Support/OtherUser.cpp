/*
 * Creates a temporary system account and runs programs under it through runuser. The constructor
 * prepares the shared folder, adds the account and looks up its uid; when one of these steps fails
 * the uid stays -1, which is what isValid() reports. Started processes are kept until destruction,
 * where they are ended before the account is deleted.
 */
#include "Support/OtherUser.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int timeoutMs = 30000;

// Gives -1 for a timeout, a failed start or a crash, so a caller that compares with 0 treats them
// like a failing exit code.
int runToEnd(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits again after the kill so that the process is gone before its QProcess is destroyed.
        process.waitForFinished();
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

OtherUser::OtherUser()
    : m_name(QStringLiteral("korvel-t%1").arg(QCoreApplication::applicationPid())) {
    // QTemporaryDir creates its folder for the owner alone, so it is opened to everyone here; the
    // sticky bit keeps users from deleting each other's files.
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("useradd")).isEmpty() ||
        ::chmod(QFile::encodeName(m_shared.path()).constData(), 01777) != 0)
        return;
    if (runToEnd(QStringLiteral("useradd"), {QStringLiteral("--no-create-home"), QStringLiteral("--shell"),
                                             QStringLiteral("/bin/sh"), m_name}) != 0)
        return;
    if (const passwd* entry = ::getpwnam(m_name.toLocal8Bit().constData()))
        m_uid = entry->pw_uid;
}

// Processes go first, since userdel refuses an account that still has some running.
OtherUser::~OtherUser() {
    // runuser passes a SIGTERM on to what it runs.
    for (const auto& process : m_processes) {
        process->terminate();
        if (!process->waitForFinished(timeoutMs))
            process->kill();
        process->waitForFinished();
    }
    if (isValid())
        runToEnd(QStringLiteral("userdel"), {m_name});
}

QProcess& OtherUser::start(const QString& program, const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("runuser"),
                   QStringList{QStringLiteral("-u"), m_name, QStringLiteral("--"), program} + arguments);
    process->waitForStarted(timeoutMs);
    // The vector holds pointers, so references returned earlier stay valid when it grows.
    m_processes.push_back(std::move(process));
    return *m_processes.back();
}

int OtherUser::run(const QString& program, const QStringList& arguments) {
    return runToEnd(QStringLiteral("runuser"),
                    QStringList{QStringLiteral("-u"), m_name, QStringLiteral("--"), program} + arguments);
}

QProcess* OtherUser::listen(const QString& socketPath, const QString& recordPath) {
    // Run from the shared folder: the build tree may lie where the other user cannot reach (a home
    // folder of mode 0700).
    const QString program = sharedFolder() + QStringLiteral("/foreign_listener");
    // Copied on the first call and reused afterwards; mode 0755 lets the other user read and run
    // the copy.
    if (!QFile::exists(program) &&
        (!QFile::copy(QStringLiteral(KORVEL_BUILD_DIR "/tests/foreign_listener"), program) ||
         ::chmod(QFile::encodeName(program).constData(), 0755) != 0))
        return nullptr;
    QProcess& listener = start(program, {socketPath, recordPath});
    // The listener's first full line is its sign that it is ready; the loop also ends if the
    // process exits, and the comparison below then fails on the empty line.
    while (listener.state() == QProcess::Running && !listener.canReadLine())
        listener.waitForReadyRead(timeoutMs);
    return listener.readLine().trimmed() == "listening" ? &listener : nullptr;
}
