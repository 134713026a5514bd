#pragma once

#include "Host/TouchEventTap/MultitouchFrameDecoder.h"
#include "Host/TouchEventTap/TouchEventTap.h"

#include <QString>

#include <optional>
#include <vector>

// Recorded touchpad event streams (tests/Fixtures/touch/<name>.events, written by make-fixtures
// there from the text beside each) and a touch tap that plays them through the real decoder.
namespace TouchReplay {

// The test touchpad the fixtures were recorded on.
TouchpadAxes axes();
QString fixturePath(const QString& name);
// The `struct input_event` records of a file; none when it cannot be read or is not a whole number
// of records.
std::optional<std::vector<input_event>> read(const QString& path);

} // namespace TouchReplay

class ReplayTouchEventTap final : public TouchEventTap {
public:
    explicit ReplayTouchEventTap(bool installs = true)
        : m_installs(installs) {}

    bool install() override { return m_installs; }
    // Decodes `events` and delivers every frame, as a device's reads would.
    void play(const std::vector<input_event>& events);

private:
    bool m_installs;
    MultitouchFrameDecoder m_decoder{TouchReplay::axes()};
};
