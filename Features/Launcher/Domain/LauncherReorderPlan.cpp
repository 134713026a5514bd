/*
 * Works out where a dragged cell or folder app lands and returns a changed copy, leaving the
 * caller's list as it was. Ids or paths are first turned into indexes, with -1 for none. The
 * destination is then corrected for the gap that the removed element leaves, and only after that
 * is the element taken out and put back.
 */
#include "Features/Launcher/Domain/LauncherReorderPlan.h"

#include <algorithm>

namespace {

qsizetype indexOf(const QList<LauncherItem>& items, const QString& id) {
    const auto found =
        std::find_if(items.begin(), items.end(), [&id](const LauncherItem& item) { return item.hasId(id); });
    return found == items.end() ? -1 : found - items.begin();
}

qsizetype indexOf(const QList<AppInfo>& apps, const QString& path) {
    const auto found =
        std::find_if(apps.begin(), apps.end(), [&path](const AppInfo& app) { return app.url == path; });
    return found == apps.end() ? -1 : found - apps.begin();
}

// Removes the element at `from` and reinserts it at `destination` clamped to the shortened list.
template <typename T>
std::optional<LauncherReorderPlan::MoveResult> move(QList<T> list, qsizetype from, qsizetype destination) {
    // The caller must pass a valid index, as takeAt does no range check of its own in release
    // builds; both callers return early on -1.
    T moving = list.takeAt(from);
    destination = std::clamp<qsizetype>(destination, 0, list.size());
    // Compared after clamping, so a drop past the end of the last element counts as no move: with
    // three items, from 2 and destination 3, the shortened list has size 2 and the result is none.
    if (destination == from)
        return std::nullopt;
    list.insert(destination, std::move(moving));
    return LauncherReorderPlan::MoveResult{std::move(list), from, destination};
}

// For A B C D with A dragged to C, from is 0 and target 2. Taking A out shifts C to 1, so placing
// before gives 1 (B A C D) and placing after gives 2 (B C A D).
qsizetype targetAfterRemoval(qsizetype from, qsizetype target, bool placeAfter) {
    if (from < target)
        --target;
    return placeAfter ? target + 1 : target;
}

} // namespace

std::optional<LauncherReorderPlan::MoveResult>
LauncherReorderPlan::moveDelta(const QList<LauncherItem>& items, const QString& draggingId,
                               const QString& overId, bool placeAfter) {
    if (draggingId == overId)
        return std::nullopt;
    const qsizetype from = indexOf(items, draggingId);
    const qsizetype over = indexOf(items, overId);
    if (from < 0 || over < 0)
        return std::nullopt;
    return move(items, from, targetAfterRemoval(from, over, placeAfter));
}

std::optional<LauncherReorderPlan::MoveResult>
LauncherReorderPlan::moveToSlot(const QList<LauncherItem>& items, const QString& draggingId,
                                qsizetype slotIndex) {
    const qsizetype from = indexOf(items, draggingId);
    if (from < 0)
        return std::nullopt;
    // A slot behind the dragged cell moves up by one once the cell is out. Moving B in A B C D to
    // slot 3 inserts at 2 and gives A C B D, while slots 1 and 2 both leave B in place.
    return move(items, from, from < slotIndex ? slotIndex - 1 : slotIndex);
}

QList<AppInfo> LauncherReorderPlan::moveApps(const QList<AppInfo>& apps, const QString& draggingPath,
                                             const QString& overPath, bool placeAfter) {
    const qsizetype from = indexOf(apps, draggingPath);
    const qsizetype over = indexOf(apps, overPath);
    if (draggingPath == overPath || from < 0 || over < 0)
        return apps;
    QList<AppInfo> moved = apps;
    AppInfo app = moved.takeAt(from);
    // The size is read after takeAt, so the clamp allows inserting at the very end of the
    // shortened list.
    moved.insert(std::clamp<qsizetype>(targetAfterRemoval(from, over, placeAfter), 0, moved.size()),
                 std::move(app));
    return moved;
}
