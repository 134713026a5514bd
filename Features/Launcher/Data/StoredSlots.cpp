/*
 * Keeps a copy of the stored rows in a hash by slot id, so that a save can be worked out without
 * reading the table. A caller asks for a change set, stages it in a ModelContext and hands the
 * same set to apply once the commit has succeeded. Working out a change set leaves the copy as it
 * was, so a failed save puts no uncommitted content here.
 */
#include "Features/Launcher/Data/StoredSlots.h"

#include "Features/Launcher/Data/ModelContext.h"

#include <QSet>

namespace {

PageEntryData makeRow(const WantedSlot& slot, const QDateTime& createdAt, const QDateTime& updatedAt) {
    PageEntryData row;
    row.slotId = slot.slotId;
    slot.descriptor.applyTo(row);
    row.createdAt = createdAt;
    row.updatedAt = updatedAt;
    return row;
}

} // namespace

void SlotChanges::stage(ModelContext& context) const {
    for (const QString& slotId : removals)
        context.remove(slotId);
    for (const PageEntryData& row : updates)
        context.update(row);
    for (const PageEntryData& row : inserts)
        context.insert(row);
}

StoredSlots::StoredSlots(const QList<PageEntryData>& rows) {
    m_slots.reserve(rows.size());
    for (const PageEntryData& row : rows)
        store(row);
}

SlotChanges StoredSlots::changesTo(const QList<WantedSlot>& wanted, const QDateTime& now) const {
    SlotChanges changes;
    // Counts the wanted slots that are stored. With 40 stored slots and 35 wanted ones, all found,
    // it ends at 35 and the other 5 are removed.
    qsizetype kept = 0;
    for (const WantedSlot& slot : wanted) {
        const auto stored = m_slots.constFind(slot.slotId);
        if (stored == m_slots.cend()) {
            changes.inserts.append(makeRow(slot, now, now));
            continue;
        }
        ++kept;
        // Only content is compared, not dates. A changed row keeps its stored creation date, which
        // is why each slot remembers it.
        if (stored->descriptor != slot.descriptor)
            changes.updates.append(makeRow(slot, stored->createdAt, now));
    }
    // Wanted slot ids are unique, so every stored slot is still wanted when all of them were found.
    if (kept < m_slots.size())
        changes.removals = removedBy(wanted);
    return changes;
}

QStringList StoredSlots::removedBy(const QList<WantedSlot>& wanted) const {
    QSet<QString> wantedIDs;
    wantedIDs.reserve(wanted.size());
    for (const WantedSlot& slot : wanted)
        wantedIDs.insert(slot.slotId);
    QStringList removed;
    for (auto it = m_slots.cbegin(); it != m_slots.cend(); ++it) {
        if (!wantedIDs.contains(it.key()))
            removed.append(it.key());
    }
    return removed;
}

SlotChanges StoredSlots::removalOfAll() const {
    SlotChanges changes;
    changes.removals = m_slots.keys();
    return changes;
}

void StoredSlots::apply(const SlotChanges& changes) {
    for (const QString& slotId : changes.removals)
        m_slots.remove(slotId);
    for (const QList<PageEntryData>* rows : {&changes.updates, &changes.inserts}) {
        for (const PageEntryData& row : *rows)
            store(row);
    }
}

void StoredSlots::store(const PageEntryData& row) {
    // Inserting replaces an earlier entry of the same slot, so changed and new rows can share this
    // path.
    m_slots.insert(row.slotId, {SlotDescriptor(row), row.createdAt});
}
