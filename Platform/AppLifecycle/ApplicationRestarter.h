#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts a new instance of the program and, once it has started, terminates this one. The new
// instance carries this one's process id in its environment, so it waits for this one to end instead
// of handing itself over to it as a second start would.
namespace ApplicationRestarter {

inline constexpr char restartedFromVariable[] = "KORVEL_RESTARTED_FROM";

struct Launch {
    // The program to start; empty means this program's own executable.
    QString program;
    QStringList arguments;
    // Called after the new instance started; the default quits the application.
    std::function<void()> terminate;
};

void restart();
void restart(const Launch& launch);

// In an instance started by restart(): waits, at most `timeoutMs`, until the instance that started it
// has ended, and removes the mark so that processes started later do not inherit it. False, at once,
// in an instance that was not started by a restart.
bool awaitPreviousInstance(int timeoutMs);

} // namespace ApplicationRestarter
