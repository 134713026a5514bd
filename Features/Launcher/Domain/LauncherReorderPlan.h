#pragma once

#include "Features/Launcher/Public/LauncherItem.h"

#include <QList>

#include <optional>

// The list moves behind live drag reordering. A move takes the dragged cell out of the flat list and
// puts it back elsewhere, shifting the cells in between by one place across page boundaries.
// Cells are found by id and apps by path, the first match counting.
namespace LauncherReorderPlan {

struct MoveResult {
    QList<LauncherItem> items;
    qsizetype from = 0; // in the list before the move
    qsizetype to = 0;   // in the list after the move
};

// Puts the dragged cell before (or after) the target cell; none when nothing would move.
std::optional<MoveResult> moveDelta(const QList<LauncherItem>& items, const QString& draggingId,
                                    const QString& overId, bool placeAfter);
// Puts the dragged cell at an index of the list as it was before the move; none when nothing moves.
std::optional<MoveResult> moveToSlot(const QList<LauncherItem>& items, const QString& draggingId,
                                     qsizetype slotIndex);
// moveDelta on a folder's members, by path; the input when either path is missing or they are equal.
QList<AppInfo> moveApps(const QList<AppInfo>& apps, const QString& draggingPath, const QString& overPath,
                        bool placeAfter);

} // namespace LauncherReorderPlan
