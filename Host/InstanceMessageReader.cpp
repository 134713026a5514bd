/*
 * Gathers arriving bytes into one bounded line; complete and tooLong are final states.
 */
#include "Host/InstanceMessageReader.h"

InstanceMessageReader::State InstanceMessageReader::append(const QByteArray& bytes) {
    if (m_state != State::reading)
        return m_state;
    // Only the part that can still end the line within the bound is kept.
    const qsizetype room = maximumLength + 1 - m_buffer.size();
    m_buffer.append(bytes.left(room));
    const qsizetype end = m_buffer.indexOf('\n');
    // A line of exactly 4096 bytes has its break at index 4096 and still counts; 4097 bytes
    // without a break are too long.
    if (end >= 0 && end <= maximumLength) {
        m_buffer.truncate(end);
        m_state = State::complete;
    } else if (m_buffer.size() > maximumLength) {
        m_buffer.clear();
        m_state = State::tooLong;
    }
    return m_state;
}

std::optional<QByteArray> InstanceMessageReader::message() const {
    if (m_state != State::complete)
        return std::nullopt;
    return m_buffer;
}
