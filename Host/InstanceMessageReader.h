#pragma once

#include <QByteArray>

#include <optional>

// Collects the bytes a later start sends over the hand-off socket into its one request: a line of at
// most `maximumLength` bytes ended by a line break. Bytes after the break are ignored.
class InstanceMessageReader {
public:
    static constexpr qsizetype maximumLength = 4096;

    enum class State { reading, complete, tooLong };

    // Adds bytes that arrived; the state after them. Once complete or too long, nothing changes.
    State append(const QByteArray& bytes);

    State state() const { return m_state; }
    // The line without its break, once complete.
    std::optional<QByteArray> message() const;
    // Bytes of an unfinished line (a sender that disconnects now was cut off).
    bool hasPartialLine() const { return m_state == State::reading && !m_buffer.isEmpty(); }

private:
    QByteArray m_buffer;
    State m_state = State::reading;
};
