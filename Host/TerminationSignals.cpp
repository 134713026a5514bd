/*
 * Carries a signal from its handler into the event loop: onSignal() writes one byte to a
 * non-blocking pipe, and a notifier on the read end calls `terminate`.
 */
#include "Host/TerminationSignals.h"

#include "Host/HostLog.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int pipeEnds[2] = {-1, -1};

void onSignal(int signalNumber) {
    const char byte = char(signalNumber);
    // A full pipe already holds a wake-up; nothing else can be done here.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

namespace TerminationSignals {

void install(std::function<void()> terminate) {
    // An open read end marks an earlier install(), whose handler stays in force.
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        HostLog::error(QStringLiteral("signals: cannot install the termination handler"));
        return;
    }
    auto* notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [notifier, terminate = std::move(terminate)] {
                         char bytes[16];
                         while (::read(pipeEnds[0], bytes, sizeof bytes) > 0) {
                         }
                         // Switched off before `terminate` runs and not switched on again, so a
                         // later signal only adds a byte to the pipe.
                         notifier->setEnabled(false);
                         HostLog::info(QStringLiteral("signals: termination requested"));
                         terminate();
                     });
    // The handlers are set last, when the pipe they write to is open and has its notifier.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace TerminationSignals
