/*
 * Launches a detached process that carries this one's id in an environment variable, then ends
 * this process from the main queue. In the new process awaitPreviousInstance reads the id, clears
 * it and polls until that process is gone.
 */
#include "Platform/AppLifecycle/ApplicationRestarter.h"

#include "Host/Dispatch.h"
#include "Platform/Logging/AppLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <signal.h>

namespace ApplicationRestarter {

void restart() {
    restart(Launch{});
}

void restart(const Launch& launch) {
    // The program and its arguments go to the new process as they are; no shell is involved.
    QProcess process;
    process.setProgram(launch.program.isEmpty() ? QCoreApplication::applicationFilePath() : launch.program);
    process.setArguments(launch.arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(restartedFromVariable),
                       QString::number(QCoreApplication::applicationPid()));
    process.setProcessEnvironment(environment);
    const bool started = process.startDetached();
    const QString error = started ? QString() : process.errorString();
    const auto terminate = launch.terminate;
    // The block holds copies, since `process` and `launch` may no longer exist when it runs. After
    // a failed start this instance keeps running.
    DispatchQueue::main().async([started, error, terminate] {
        if (!started) {
            AppLog::error(QStringLiteral("restart: 新实例启动失败 ") + error);
            return;
        }
        if (terminate)
            terminate();
        else
            QCoreApplication::quit();
    });
}

bool awaitPreviousInstance(int timeoutMs) {
    bool isNumber = false;
    const qint64 pid = qEnvironmentVariable(restartedFromVariable).toLongLong(&isNumber);
    qunsetenv(restartedFromVariable);
    // kill() takes 0 and negative ids as process groups, and process 1 would not end before the
    // deadline.
    if (!isNumber || pid <= 1)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    // Signal 0 only tests for existence; EPERM means the process exists but may not be signalled.
    // Running out of time also returns true.
    while ((::kill(pid_t(pid), 0) == 0 || errno == EPERM) && !deadline.hasExpired())
        QThread::msleep(5);
    return true;
}

} // namespace ApplicationRestarter
