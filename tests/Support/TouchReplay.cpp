/*
 * Loads recorded input events and plays them through the frame decoder without a device. The
 * decoder is a member, so its state carries over from one play() call to the next.
 */
#include "Support/TouchReplay.h"

#include <QFile>

#include <cstring>

static_assert(sizeof(input_event) == 24, "the fixtures hold 64-bit input_event records");

namespace TouchReplay {

TouchpadAxes axes() {
    return {0, 4000, 0, 3000, 5};
}

QString fixturePath(const QString& name) {
    return QStringLiteral(KORVEL_SOURCE_DIR "/tests/Fixtures/touch/") + name + QStringLiteral(".events");
}

std::optional<std::vector<input_event>> read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    // A partial record rejects the whole file: 48 bytes give two events, 50 give none. An empty
    // file is valid and gives an empty vector.
    if (data.size() % qsizetype(sizeof(input_event)) != 0)
        return std::nullopt;
    std::vector<input_event> events(size_t(data.size()) / sizeof(input_event));
    std::memcpy(events.data(), data.constData(), size_t(data.size()));
    return events;
}

} // namespace TouchReplay

void ReplayTouchEventTap::play(const std::vector<input_event>& events) {
    for (const input_event& event : events) {
        // Not every event completes a frame. A resync is announced before the frame that carries
        // it.
        if (std::optional<MultitouchFrameDecoder::Output> output = m_decoder.feed(event)) {
            if (output->resynced)
                onResync();
            onFrame(output->frame);
        }
    }
}
