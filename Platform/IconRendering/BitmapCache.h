/*
 * Pairs a list ordered by last use, newest first, with a hash from each key to its list position.
 * Lookups move an entry to the front, and insertions evict from the back until both limits hold.
 * Public methods take the mutex, and eraseLocked() expects it to be held already.
 */
#pragma once

#include <QHash>
#include <QString>

#include <list>
#include <mutex>
#include <optional>

// A thread-safe cache from text keys to shared values, bounded by an entry count and a total cost
// (zero means no cost limit). The least recently used entries leave first when a limit is passed.
template <typename Value> class BitmapCache {
public:
    BitmapCache(qsizetype countLimit, qint64 costLimit)
        : m_countLimit(countLimit)
        , m_costLimit(costLimit) {}

    std::optional<Value> object(const QString& key) {
        std::lock_guard lock(m_mutex);
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return std::nullopt;
        // Splicing relinks the node without copying it, so the iterator stored in the index stays
        // valid.
        m_entries.splice(m_entries.begin(), m_entries, found.value());
        return found.value()->value;
    }

    void setObject(const QString& key, Value value, qint64 cost = 0) {
        std::lock_guard lock(m_mutex);
        // An old entry under this key goes first, so its cost is not counted twice.
        eraseLocked(key);
        m_entries.push_front(Entry{key, std::move(value), cost});
        m_index.insert(key, m_entries.begin());
        m_totalCost += cost;
        // With a cost limit of 100 and entries of 60 (oldest) and 30, adding 50 makes 140, so the
        // 60 goes and 80 remains. An entry costing more than the whole limit pushes out
        // everything, itself included.
        while (!m_entries.empty() &&
               (qsizetype(m_entries.size()) > m_countLimit || (m_costLimit > 0 && m_totalCost > m_costLimit)))
            eraseLocked(m_entries.back().key);
    }

    void removeObject(const QString& key) {
        std::lock_guard lock(m_mutex);
        eraseLocked(key);
    }

    // Drops every entry whose key `matches` says yes to.
    template <typename Predicate> void removeObjectsIf(Predicate matches) {
        // The predicate runs under the lock, which is not recursive, so it must not call back into
        // this cache.
        std::lock_guard lock(m_mutex);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (matches(it->key)) {
                m_totalCost -= it->cost;
                m_index.remove(it->key);
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    void removeAllObjects() {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
        m_index.clear();
        m_totalCost = 0;
    }

    qsizetype count() const {
        std::lock_guard lock(m_mutex);
        return qsizetype(m_entries.size());
    }

    qint64 totalCost() const {
        std::lock_guard lock(m_mutex);
        return m_totalCost;
    }

private:
    struct Entry {
        QString key;
        Value value;
        qint64 cost;
    };

    void eraseLocked(const QString& key) {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return;
        // The key may be a reference into the entry being erased, as in eviction, so it is not
        // read after the list erase.
        m_totalCost -= found.value()->cost;
        m_entries.erase(found.value());
        m_index.erase(found);
    }

    const qsizetype m_countLimit;
    const qint64 m_costLimit;
    mutable std::mutex m_mutex;
    std::list<Entry> m_entries;
    QHash<QString, typename std::list<Entry>::iterator> m_index;
    qint64 m_totalCost = 0;
};
