/*
 * Creates a virtual multitouch touchpad through uinput and writes finger reports to it. The
 * constructor describes the device and asks the kernel to create it; report() then turns a finger
 * count into slot events, using the previous count to tell which fingers are new, kept or lifted.
 * If creation fails, writes do nothing and devnode() is empty.
 */
#include "Support/UinputTouchpad.h"

#include <libevdev/libevdev-uinput.h>
#include <libevdev/libevdev.h>

#include <cmath>
#include <unistd.h>

namespace {

// The same ranges and slot count as TouchReplay::axes(); the two have to change together.
constexpr int width = 4000;
constexpr int height = 3000;
constexpr int slots = 5;

void enableAxis(libevdev* device, int axis, int maximum) {
    input_absinfo info{};
    info.maximum = maximum;
    // Resolution is in units per millimetre, so 4000 by 3000 units describe a pad of 100 by 75 mm.
    info.resolution = 40;
    libevdev_enable_event_code(device, EV_ABS, axis, &info);
}

} // namespace

bool UinputTouchpad::isAvailable() {
    return access("/dev/uinput", W_OK) == 0;
}

UinputTouchpad::UinputTouchpad() {
    m_device = libevdev_new();
    libevdev_set_name(m_device, "Korvel test touchpad");
    libevdev_enable_property(m_device, INPUT_PROP_POINTER);
    libevdev_enable_property(m_device, INPUT_PROP_BUTTONPAD);
    libevdev_enable_event_type(m_device, EV_KEY);
    for (int key : {BTN_LEFT, BTN_TOUCH, BTN_TOOL_FINGER, BTN_TOOL_DOUBLETAP, BTN_TOOL_TRIPLETAP,
                    BTN_TOOL_QUADTAP, BTN_TOOL_QUINTTAP})
        libevdev_enable_event_code(m_device, EV_KEY, key, nullptr);
    libevdev_enable_event_type(m_device, EV_ABS);
    enableAxis(m_device, ABS_X, width);
    enableAxis(m_device, ABS_Y, height);
    // Slots count from 0, so five slots have a maximum of 4.
    enableAxis(m_device, ABS_MT_SLOT, slots - 1);
    enableAxis(m_device, ABS_MT_TRACKING_ID, 65535);
    enableAxis(m_device, ABS_MT_POSITION_X, width);
    enableAxis(m_device, ABS_MT_POSITION_Y, height);
    // In managed mode libevdev opens and closes the uinput device file itself.
    if (libevdev_uinput_create_from_device(m_device, LIBEVDEV_UINPUT_OPEN_MANAGED, &m_uinput) < 0)
        m_uinput = nullptr;
}

UinputTouchpad::~UinputTouchpad() {
    if (m_uinput)
        libevdev_uinput_destroy(m_uinput);
    libevdev_free(m_device);
}

QString UinputTouchpad::devnode() const {
    const char* node = m_uinput ? libevdev_uinput_get_devnode(m_uinput) : nullptr;
    return node ? QString::fromLocal8Bit(node) : QString();
}

void UinputTouchpad::write(int type, int code, int value) {
    if (m_uinput)
        libevdev_uinput_write_event(m_uinput, unsigned(type), unsigned(code), value);
}

void UinputTouchpad::report(int fingers, double radius) {
    // Covers the larger of the old and new counts, so lifted fingers are visited too: going from 3
    // to 1 moves slot 0 and sends -1 for slots 1 and 2.
    for (int slot = 0; slot < std::max(fingers, m_fingers); ++slot) {
        write(EV_ABS, ABS_MT_SLOT, slot);
        if (slot >= fingers) {
            write(EV_ABS, ABS_MT_TRACKING_ID, -1);
            continue;
        }
        // Just a newly used slot gets a tracking id; a finger that stays keeps its own and reads
        // as moving.
        if (slot >= m_fingers)
            write(EV_ABS, ABS_MT_TRACKING_ID, m_nextTrackingId++);
        // With radius 0.25, slot 0 lies at angle 0.3, which gives x 2955 and y 1722. A radius up
        // to 0.5 stays within the axes.
        const double angle = 2 * M_PI * slot / fingers + 0.3;
        write(EV_ABS, ABS_MT_POSITION_X, int(std::lround((0.5 + radius * std::cos(angle)) * width)));
        write(EV_ABS, ABS_MT_POSITION_Y, int(std::lround((0.5 + radius * std::sin(angle)) * height)));
    }
    m_fingers = fingers;
    write(EV_KEY, BTN_TOUCH, fingers > 0);
    // The sync event closes the report, so readers take all the changes above as one frame.
    write(EV_SYN, SYN_REPORT, 0);
}
