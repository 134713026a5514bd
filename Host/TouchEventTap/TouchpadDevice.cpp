/*
 * Decides from the capability bitmaps of an input device whether it is a touchpad. isTouchpad
 * fetches three bitmaps with ioctl, which consumes no events, and the helpers size and test them.
 */
#include "Host/TouchEventTap/TouchpadDevice.h"

#include <linux/input.h>
#include <sys/ioctl.h>

#include <initializer_list>
#include <utility>

namespace {

// Rounds up, so 64 bits take 8 bytes and 65 take 9.
constexpr size_t bitsToBytes(int bits) {
    return size_t(bits + 7) / 8;
}

bool testBit(const unsigned char* bits, int bit) {
    return bits[bit / 8] & (1u << (bit % 8));
}

// Key codes follow the keyboard's rows, not the alphabet, hence three ranges; a single letter key
// is enough.
bool hasLetterKeys(const unsigned char* keys) {
    for (const auto& [first, last] :
         {std::pair(KEY_Q, KEY_P), std::pair(KEY_A, KEY_L), std::pair(KEY_Z, KEY_M)}) {
        for (int key = first; key <= last; ++key) {
            if (testBit(keys, key))
                return true;
        }
    }
    return false;
}

} // namespace

namespace TouchpadDevice {

bool isTouchpad(int fd) {
    unsigned char abs[bitsToBytes(ABS_MAX + 1)] = {};
    unsigned char keys[bitsToBytes(KEY_MAX + 1)] = {};
    unsigned char props[bitsToBytes(INPUT_PROP_MAX + 1)] = {};
    // A descriptor that fails any of the three queries counts as no touchpad.
    if (ioctl(fd, EVIOCGBIT(EV_ABS, sizeof(abs)), abs) < 0 ||
        ioctl(fd, EVIOCGBIT(EV_KEY, sizeof(keys)), keys) < 0 ||
        ioctl(fd, EVIOCGPROP(sizeof(props)), props) < 0)
        return false;
    return testBit(abs, ABS_MT_POSITION_X) && testBit(abs, ABS_MT_POSITION_Y) &&
           testBit(keys, BTN_TOOL_FINGER) && !testBit(props, INPUT_PROP_DIRECT) && !hasLetterKeys(keys);
}

} // namespace TouchpadDevice
