#pragma once

// What the program asks of an input device before it reads touches from it.
namespace TouchpadDevice {

// A touchpad: multi-touch positions on both axes and finger tools, a pointer rather than a touch
// screen (no INPUT_PROP_DIRECT), and no letter keys, so never a keyboard. `fd` is an open
// /dev/input/event* device.
bool isTouchpad(int fd);

} // namespace TouchpadDevice
