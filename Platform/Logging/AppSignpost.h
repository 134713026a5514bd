#pragma once

#include <cstdint>

// Named intervals and events for performance analysis of the window and folder transitions, written
// to the system log at debug priority. Never logs to the process log and never fails.
//
//   const AppSignpost::IntervalState state = AppSignpost::begin("window.show");
//   ...
//   AppSignpost::end("window.show", state);
namespace AppSignpost {

struct IntervalState {
    std::uint64_t id = 0;
    bool isOpen = false;
};

// `name` is a static text such as "window.show", "window.hide", "folder.open", "folder.close".
IntervalState begin(const char* name);
void end(const char* name, IntervalState state);
// A single event such as "folder.reveal".
void event(const char* name);

} // namespace AppSignpost
