#pragma once

#include <QtGlobal>

#include <mutex>

// A generation counter shared by the program-icon controller and its compositions: a composition is
// applied only while the value it was scheduled with is still current. Thread-safe.
class ComposeTicket {
public:
    // Raises the value and returns the new one.
    qint64 next() {
        std::lock_guard guard(m_lock);
        return ++m_value;
    }
    // Raises the value: every composition in flight becomes stale.
    void bump() {
        std::lock_guard guard(m_lock);
        ++m_value;
    }
    qint64 current() const {
        std::lock_guard guard(m_lock);
        return m_value;
    }

private:
    mutable std::mutex m_lock;
    qint64 m_value = 0;
};
