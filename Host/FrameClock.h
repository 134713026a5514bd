#pragma once

#include "Host/MainClock.h"

// The media time: the main clock's time in seconds. Frame timestamps, fades, animated values and the
// timed progress driver read time only through it, so a test's ManualClock moves them together with
// the main queue's delayed work.
namespace FrameClock {

// On the main thread the current MainClock's time; on other threads the steady clock, which is what
// the real main clock runs on (a manual clock is main-thread only).
double currentTime();

double seconds(MainClock::TimePoint time);

} // namespace FrameClock
