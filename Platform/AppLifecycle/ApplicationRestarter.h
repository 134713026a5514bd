#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Starts a new instance of the program and, once it has started, terminates this one.
namespace ApplicationRestarter {

struct Launch {
    // The program to start; empty means this program's own executable.
    QString program;
    QStringList arguments;
    // Called after the new instance started; the default quits the application.
    std::function<void()> terminate;
};

void restart();
void restart(const Launch& launch);

} // namespace ApplicationRestarter
