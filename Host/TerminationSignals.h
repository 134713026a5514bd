#pragma once

#include <functional>

// Turns SIGTERM and SIGINT into one call of `terminate` on the main thread, through a pipe that the
// signal handler writes to (the only thing a handler may safely do). Repeated signals while the
// first is handled call it once. Install once, after the application object exists.
namespace TerminationSignals {

void install(std::function<void()> terminate);

} // namespace TerminationSignals
