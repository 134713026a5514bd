#pragma once

// Whether the program may listen to the touchpad's raw events. Here that is read access to a
// touchpad's input device (/dev/input/event*, usually through the "input" group); there is no
// prompt to ask for it.
namespace ListenEventAccess {

// True when at least one touchpad device can be opened for reading.
bool preflight();

} // namespace ListenEventAccess
