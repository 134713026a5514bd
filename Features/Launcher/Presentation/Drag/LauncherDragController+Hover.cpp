/*
 * Follows the pointer during a drag: finds the item under it, decides between combining and
 * reordering, and applies reorders live through the grid. Top-level and in-folder drags take
 * separate paths, and the in-folder one also watches for the pointer leaving the panel. The
 * target, its zone and its side are remembered between moves, so work is done when one of them
 * changes and not for each mouse move. Frames and points are in window coordinates.
 */
#include "Features/Launcher/Domain/LauncherReorderPlan.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Platform/Animation/AnimationTransaction.h"
#include "Platform/DesignSystem/AppMotion.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

// A fraction of the frame's longer side: a cell of 80 by 100 attracts points up to 75 from its
// centre.
constexpr double nearestCentreReach = 0.75;
constexpr double folderZoneInset = 4;
// Taken off both sides, so a frame 100 wide keeps an inner zone of 76; the rim is left for
// reordering.
constexpr double appZoneHorizontalMargin = 0.12;
constexpr double appZoneVerticalMargin = 0.14;
constexpr double placeAfterHysteresis = 0.08;

// The frame less a fraction of its size on each side; at least 1 point wide and high, from the
// same leading margin.
QRectF innerZone(const QRectF& frame) {
    const double left = frame.width() * appZoneHorizontalMargin;
    const double top = frame.height() * appZoneVerticalMargin;
    return {frame.left() + left, frame.top() + top, std::max(frame.width() - 2 * left, 1.0),
            std::max(frame.height() - 2 * top, 1.0)};
}

} // namespace

// Two passes: a frame that contains the point wins, and failing that the nearest centre within
// reach, which covers the gaps between cells. Far from all frames there is no hit.
std::optional<QString> LauncherDragController::itemID(QPointF windowPoint) const {
    std::optional<QString> smallest;
    double smallestArea = 0;
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it) {
        if (!it->contains(windowPoint))
            continue;
        const double area = it->width() * it->height();
        // The smallest frame wins where frames overlap. Equal areas are settled by the lower ID,
        // so the answer does not depend on the container's order.
        if (!smallest || area < smallestArea || (area == smallestArea && it.key() < *smallest)) {
            smallest = it.key();
            smallestArea = area;
        }
    }
    if (smallest)
        return smallest;
    std::optional<QString> nearest;
    double nearestDistance = 0;
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it) {
        const double distance = QLineF(it->center(), windowPoint).length();
        if (distance > nearestCentreReach * std::max(it->width(), it->height()))
            continue;
        // Ties go to the lower ID here too, for a stable target midway between two cells.
        if (!nearest || distance < nearestDistance || (distance == nearestDistance && it.key() < *nearest)) {
            nearest = it.key();
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::optional<LauncherItem> LauncherDragController::item(const QString& itemID) const {
    for (const LauncherItem& candidate : m_grid->items()) {
        if (candidate.hasId(itemID))
            return candidate;
    }
    return std::nullopt;
}

std::optional<AppInfo> LauncherDragController::folderApp(const QString& itemID,
                                                         const QString& folderID) const {
    const std::optional<FolderInfo> folder = m_grid->folder(folderID);
    if (!folder)
        return std::nullopt;
    static const QString appPrefix = QStringLiteral("app_");
    if (!itemID.startsWith(appPrefix))
        return std::nullopt;
    // An app's item ID is the prefix followed by its url: "app_/a/b" is compared as "/a/b". The
    // view avoids a copy and stays valid while itemID lives.
    const QStringView path = QStringView(itemID).mid(appPrefix.size());
    for (const AppInfo& app : folder->apps) {
        if (app.url == path)
            return app;
    }
    return std::nullopt;
}

// The dragged item must be an app: a folder can be a target but cannot be put into another item.
// An app is not combined with itself, judged by url.
bool LauncherDragController::canCombine(const QString&, const LauncherItem& target) const {
    // Only a grid with folders has combine zones: elsewhere the whole cell is a reorder target.
    if (m_draggingSourceFolderID || !m_draggingItem || !m_grid->capabilities().allowsFolders)
        return false;
    const AppInfo* dragged = m_draggingItem->appInfo();
    if (!dragged)
        return false;
    if (target.isFolder())
        return true;
    const AppInfo* other = target.appInfo();
    return other && other->url != dragged->url;
}

bool LauncherDragController::isInCombineZone(const QString& targetID, QPointF windowLocation,
                                             const LauncherItem& target) const {
    const std::optional<QRectF> registered = frame(targetID);
    if (!registered)
        return false;
    // A folder keeps a fixed rim of 4 points for reordering, whatever its size; an app's rim grows
    // with its frame.
    if (target.isFolder())
        return registered->adjusted(folderZoneInset, folderZoneInset, -folderZoneInset, -folderZoneInset)
            .contains(windowLocation);
    if (target.isApp())
        return innerZone(*registered).contains(windowLocation);
    return false;
}

// Without a previous side the centre line decides. With one, the pointer must cross it by 8% of
// the width to flip, which stops flicker as cells move. For a frame from 100 to 200 the middle is
// 150: before turns to after beyond 158, and after turns back at 142 or less.
bool LauncherDragController::shouldPlaceAfter(const QString& targetID, QPointF windowLocation,
                                              std::optional<bool> previous) const {
    const std::optional<QRectF> registered = frame(targetID);
    if (!registered)
        return false;
    const double mid = registered->center().x();
    const double band = registered->width() * placeAfterHysteresis;
    if (!previous)
        return windowLocation.x() > mid;
    return windowLocation.x() > (*previous ? mid - band : mid + band);
}

void LauncherDragController::updateHover(QPointF point, const QString& draggingItemID) {
    if (m_draggingSourceFolderID) {
        updateFolderHover(point, *m_draggingSourceFolderID, draggingItemID);
        return;
    }
    const std::optional<QString> hit = itemID(point);
    // Over nothing or over the dragged item itself the target is forgotten, so coming back to the
    // same cell counts as a new hover and is applied again.
    if (!hit || *hit == draggingItemID) {
        m_hoverTargetID.reset();
        m_hoverInCombineZone = false;
        setCombineCandidateTargetID(std::nullopt);
        clearArmedState();
        return;
    }
    const QString& targetID = *hit;
    const std::optional<LauncherItem> target = item(targetID);
    const bool combinable = target && canCombine(draggingItemID, *target);
    const bool inZone = combinable && isInCombineZone(targetID, point, *target);
    const bool same = m_hoverTargetID == targetID;
    // The remembered side belongs to the old target, so it is passed on just when the target is
    // the same.
    const bool placeAfter =
        shouldPlaceAfter(targetID, point, same ? std::optional<bool>(m_hoverPlaceAfter) : std::nullopt);
    // Nothing changed: a running dwell goes on undisturbed and the reorder is not repeated.
    if (same && m_hoverInCombineZone == inZone && m_hoverPlaceAfter == placeAfter)
        return;
    // A countdown or an armed state of the old target must not survive into the new one.
    if (!same) {
        setCombineCandidateTargetID(std::nullopt);
        clearArmedState();
    }
    const bool wasInZone = m_hoverInCombineZone;
    m_hoverTargetID = targetID;
    m_hoverInCombineZone = inZone;
    m_hoverPlaceAfter = placeAfter;
    if (combinable && inZone) {
        setCombineCandidateTargetID(targetID);
        // The side can flip while the pointer stays in the zone. Arming again then would restart
        // an app's dwell, so it happens on entry alone.
        if (!(same && wasInZone))
            armCombine(targetID, *target);
        return;
    }
    setCombineCandidateTargetID(std::nullopt);
    clearArmedState();
    // Reached outside the zone or when combining is not possible. In the zone the cells must hold
    // still, or the target would move away from under the pointer.
    applyTopLevelReorder(draggingItemID, targetID, placeAfter);
}

void LauncherDragController::updateFolderHover(QPointF point, const QString& sourceFolderID,
                                               const QString& draggingItemID) {
    // Without a known panel frame the pointer counts as inside. Outside, the last target is kept
    // while the countdown runs, so the order in the folder stays as it is.
    if (m_folderPanelFrame && !m_folderPanelFrame->contains(point)) {
        beginFolderExitCountdown();
        return;
    }
    // Coming back before the dwell ends calls the exit off.
    cancelFolderExit();
    setExitingFolder(false);
    const std::optional<QString> hit = itemID(point);
    if (hit && *hit != draggingItemID) {
        const std::optional<bool> previous =
            m_hoverTargetID == *hit ? std::optional<bool>(m_hoverPlaceAfter) : std::nullopt;
        const bool placeAfter = shouldPlaceAfter(*hit, point, previous);
        // This target and side were handled by an earlier move.
        if (m_hoverTargetID == *hit && m_hoverPlaceAfter == placeAfter)
            return;
        m_hoverTargetID = *hit;
        m_hoverPlaceAfter = placeAfter;
        applyFolderReorder(draggingItemID, *hit, sourceFolderID, placeAfter);
        return;
    }
    m_hoverTargetID.reset();
    clearArmedState();
}

void LauncherDragController::applyTopLevelReorder(const QString& draggingItemID, const QString& targetID,
                                                  bool placeAfter) {
    // One copy serves for both the search and the plan, so the slot's index fits the list that is
    // planned on.
    const QList<LauncherItem> items = m_grid->items();
    std::optional<LauncherReorderPlan::MoveResult> result;
    const auto slot = std::find_if(items.cbegin(), items.cend(),
                                   [&](const LauncherItem& candidate) { return candidate.hasId(targetID); });
    // An empty slot takes the item at its exact index, so the side of the pointer does not matter
    // there; an occupied one is moved around, before or after.
    if (slot != items.cend() && slot->isEmpty())
        result = LauncherReorderPlan::moveToSlot(items, draggingItemID, slot - items.cbegin());
    else
        result = LauncherReorderPlan::moveDelta(items, draggingItemID, targetID, placeAfter);
    // No move, no write: the changed flag stays untouched, and a drop after such hovers alone has
    // nothing to save.
    if (!result)
        return;
    m_layoutChangedDuringDrag = true;
    // Noted first: the grid that redraws for the new items rebuilds only the pages it touched.
    noteReorder(result->from, result->to);
    {
        // The inner scope ends the transaction right after the two writes, which belong to the
        // same animation.
        const AnimationTransaction animated(AppMotion::reorder);
        m_grid->setItems(result->items);
        m_grid->refreshAfterMutation();
    }
}

void LauncherDragController::applyFolderReorder(const QString& draggingItemID, const QString& targetID,
                                                const QString& folderID, bool placeAfter) {
    // All three are looked up at this moment; if the folder or either app has gone, the move is
    // dropped.
    const std::optional<FolderInfo> folder = m_grid->folder(folderID);
    const std::optional<AppInfo> dragged = folderApp(draggingItemID, folderID);
    const std::optional<AppInfo> target = folderApp(targetID, folderID);
    if (!folder || !dragged || !target)
        return;
    const QList<AppInfo> apps =
        LauncherReorderPlan::moveApps(folder->apps, dragged->url, target->url, placeAfter);
    // Compares the order by url. With A, B, C, putting A before B gives the same list, so neither
    // an animation nor a save follows. The four-iterator form also copes with lists of different
    // length.
    const bool unchanged = std::equal(apps.cbegin(), apps.cend(), folder->apps.cbegin(), folder->apps.cend(),
                                      [](const AppInfo& a, const AppInfo& b) { return a.url == b.url; });
    if (unchanged)
        return;
    m_layoutChangedDuringDrag = true;
    const AnimationTransaction animated(AppMotion::reorder);
    m_grid->reorderApps(apps, folder->id);
}
