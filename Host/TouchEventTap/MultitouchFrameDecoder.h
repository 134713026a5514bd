#pragma once

#include "Host/TouchEventTap/TouchFrame.h"

#include <linux/input.h>

#include <optional>
#include <vector>

// The value ranges of a touchpad's multi-touch axes and its number of slots.
struct TouchpadAxes {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int slotCount = 0;

    // Both axes span a range and there is at least one slot, so positions can be normalised.
    bool isUsable() const { return maxX > minX && maxY > minY && slotCount > 0; }
};

// Turns a touchpad's multi-touch events (the slotted protocol: ABS_MT_SLOT, ABS_MT_TRACKING_ID,
// ABS_MT_POSITION_X/Y) into one frame per SYN_REPORT. A SYN_DROPPED means reports were lost: the
// report in progress is not delivered, and the frame completed by the next SYN_REPORT (after the
// events that bring the slots back in step) is marked as a resynchronisation. Events of slots beyond
// the device's count are ignored. Pure: no device, no clock.
class MultitouchFrameDecoder {
public:
    struct Output {
        TouchFrame frame;
        // The first frame after lost reports.
        bool resynced = false;
    };

    // `axes` must be usable.
    explicit MultitouchFrameDecoder(TouchpadAxes axes);

    std::optional<Output> feed(const input_event& event);
    // Puts a slot's state as the device reports it (a finger already down when the device opens).
    void setSlot(int slot, int trackingId, int x, int y);
    void setCurrentSlot(int slot);

    static double eventTime(const input_event& event);

private:
    // More slots than any touchpad has; a device claiming more is decoded over its first ones.
    static constexpr int maxSlots = 64;

    struct Slot {
        int trackingId = -1;
        int x = 0;
        int y = 0;
    };

    Slot* currentSlot();
    TouchFrame frame(double time) const;

    TouchpadAxes m_axes;
    std::vector<Slot> m_slots;
    int m_currentSlot = 0;
    bool m_resyncing = false;
};
