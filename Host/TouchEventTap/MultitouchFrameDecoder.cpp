/*
 * Keeps the last known state of each slot and, at every SYN_REPORT, condenses the slots in use
 * into a finger count, a centroid and a spread. Events carry only what changed, so slot values
 * persist between frames.
 */
#include "Host/TouchEventTap/MultitouchFrameDecoder.h"

#include <QLineF>

#include <algorithm>

MultitouchFrameDecoder::MultitouchFrameDecoder(TouchpadAxes axes)
    : m_axes(axes)
    , m_slots(size_t(std::clamp(axes.slotCount, 0, maxSlots))) {}

double MultitouchFrameDecoder::eventTime(const input_event& event) {
    // 12 s and 500000 µs give 12.5.
    return double(event.input_event_sec) + double(event.input_event_usec) / 1e6;
}

MultitouchFrameDecoder::Slot* MultitouchFrameDecoder::currentSlot() {
    if (m_currentSlot < 0 || m_currentSlot >= int(m_slots.size()))
        return nullptr;
    return &m_slots[size_t(m_currentSlot)];
}

void MultitouchFrameDecoder::setSlot(int slot, int trackingId, int x, int y) {
    if (slot >= 0 && slot < int(m_slots.size()))
        m_slots[size_t(slot)] = {trackingId, x, y};
}

void MultitouchFrameDecoder::setCurrentSlot(int slot) {
    m_currentSlot = slot;
}

std::optional<MultitouchFrameDecoder::Output> MultitouchFrameDecoder::feed(const input_event& event) {
    if (event.type == EV_SYN && event.code == SYN_DROPPED) {
        // The slots keep their values; the sync events that follow overwrite those that changed.
        m_resyncing = true;
        return std::nullopt;
    }
    if (event.type == EV_SYN && event.code == SYN_REPORT) {
        const bool resynced = m_resyncing;
        m_resyncing = false;
        return Output{frame(eventTime(event)), resynced};
    }
    if (event.type != EV_ABS)
        return std::nullopt;
    if (event.code == ABS_MT_SLOT) {
        // Stored unchecked. currentSlot() tests the range, so with 5 slots a value of 7 has its
        // events ignored until another slot is selected.
        m_currentSlot = event.value;
        return std::nullopt;
    }
    Slot* slot = currentSlot();
    if (!slot)
        return std::nullopt;
    switch (event.code) {
    case ABS_MT_TRACKING_ID:
        // -1 means the finger was lifted, and frame() then skips the slot.
        slot->trackingId = event.value;
        break;
    case ABS_MT_POSITION_X:
        slot->x = event.value;
        break;
    case ABS_MT_POSITION_Y:
        slot->y = event.value;
        break;
    default:
        break;
    }
    return std::nullopt;
}

TouchFrame MultitouchFrameDecoder::frame(double time) const {
    QPointF positions[maxSlots];
    int count = 0;
    const double width = m_axes.maxX - m_axes.minX;
    const double height = m_axes.maxY - m_axes.minY;
    QPointF sum;
    for (const Slot& slot : m_slots) {
        if (slot.trackingId < 0)
            continue;
        // Each axis is scaled by its own range. On axes 0 to 1000 and 0 to 500, fingers at (200,
        // 100) and (400, 100) become (0.2, 0.2) and (0.4, 0.2): the centroid is (0.3, 0.2) and the
        // mean distance to it 0.1.
        const QPointF position((slot.x - m_axes.minX) / width, (slot.y - m_axes.minY) / height);
        // `count` stays within the array, since the constructor limits the slots to maxSlots.
        positions[count++] = position;
        sum += position;
    }
    // Returned before the divisions by `count` below.
    if (count == 0)
        return {time, std::nullopt};
    const QPointF centroid = sum / count;
    double distances = 0;
    for (int i = 0; i < count; ++i)
        distances += QLineF(positions[i], centroid).length();
    return {time, FingerSample{count, centroid, distances / count}};
}
