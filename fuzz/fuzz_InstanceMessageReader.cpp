// Feeds arbitrary bytes, cut into arbitrary pieces, to the reader of the hand-off socket. Its answer
// must be what the whole stream says: the line before the first break when that break comes within
// the bound, "too long" when the bound passes without one, and still reading otherwise.
#include "Host/InstanceMessageReader.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte chooses how the rest arrives: in pieces of 1 to 256 bytes.
    const qsizetype piece = qsizetype(data[0]) + 1;
    const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    InstanceMessageReader reader;
    for (qsizetype at = 0; at < stream.size(); at += piece)
        reader.append(stream.mid(at, piece));

    constexpr qsizetype bound = InstanceMessageReader::maximumLength;
    const qsizetype end = stream.left(bound + 1).indexOf('\n');
    if (end >= 0) {
        if (reader.state() != InstanceMessageReader::State::complete || reader.message() != stream.left(end))
            std::abort();
    } else if (stream.size() > bound) {
        if (reader.state() != InstanceMessageReader::State::tooLong || reader.message())
            std::abort();
    } else if (reader.state() != InstanceMessageReader::State::reading ||
               reader.hasPartialLine() != !stream.isEmpty()) {
        std::abort();
    }
    return 0;
}
