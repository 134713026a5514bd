#include "Platform/AppLifecycle/ApplicationRestarter.h"

#include "Host/Dispatch.h"
#include "Platform/Logging/AppLog.h"

#include <QCoreApplication>
#include <QProcess>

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
    const bool started = process.startDetached();
    const QString error = started ? QString() : process.errorString();
    const auto terminate = launch.terminate;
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

} // namespace ApplicationRestarter
