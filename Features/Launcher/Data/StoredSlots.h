#pragma once

#include "Features/Launcher/Data/SlotDescriptor.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class ModelContext;

// One row a save wants in the store: its slot and its content. The slots of one save are unique.
struct WantedSlot {
    QString slotId;
    SlotDescriptor descriptor;
};

// The row statements of one save: slots to delete, rows to change, rows to insert.
struct SlotChanges {
    QStringList removals;
    QList<PageEntryData> updates;
    QList<PageEntryData> inserts;

    bool isEmpty() const { return removals.isEmpty() && updates.isEmpty() && inserts.isEmpty(); }
    // Hands the changes to `context`, pending until it saves.
    void stage(ModelContext& context) const;
};

// The layout rows as the store last read them from its file or wrote them there itself: the content
// and creation date of each slot. A save diffs against it instead of reading the table again.
class StoredSlots {
public:
    explicit StoredSlots(const QList<PageEntryData>& rows);

    // The changes that turn the stored rows into `wanted`: the rows of slots no longer wanted go, the
    // rows whose content differs change (their `updatedAt` moves to `now`), new slots get rows dated
    // `now`; rows that match stay untouched.
    SlotChanges changesTo(const QList<WantedSlot>& wanted, const QDateTime& now) const;
    // The deletion of every stored row.
    SlotChanges removalOfAll() const;
    // Takes in `changes` once they are committed.
    void apply(const SlotChanges& changes);

private:
    struct Slot {
        SlotDescriptor descriptor;
        QDateTime createdAt;
    };

    // The stored slots missing from `wanted`.
    QStringList removedBy(const QList<WantedSlot>& wanted) const;
    void store(const PageEntryData& row);

    QHash<QString, Slot> m_slots;
};
