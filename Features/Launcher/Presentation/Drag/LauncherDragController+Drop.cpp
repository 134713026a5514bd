/*
 * Decides what a drop does and runs the timed steps that lead up to it: arming a combine target,
 * ending the fly animation and taking an app out of its folder. Hovering sets the target and the
 * armed state; finishDrag turns them into a combine or a reorder, then stores the layout once if
 * anything changed during the drag. An app that leaves its folder goes on as a top-level drag, so
 * the same drop path serves it afterwards.
 */
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragLog.h"
#include "Platform/Animation/AnimationTransaction.h"
#include "Platform/DesignSystem/AppMotion.h"

// A folder is armed at once, since dropping into it is the plain intention; an app has to be
// hovered for the dwell time first, because it is also a reorder target.
void LauncherDragController::armCombine(const QString& targetID, const LauncherItem& target) {
    if (target.isFolder()) {
        clearArmedState();
        setArmedCombineTargetID(targetID);
        return;
    }
    if (m_armedCombineTargetID == targetID)
        return;
    clearArmedState();
    m_dwellTask = schedule(combineDwell, [this, targetID] {
        m_dwellTask.reset();
        // The pointer may have moved on during the dwell, so the target, the zone and the
        // top-level drag are checked again.
        if (!m_draggingSourceFolderID && m_hoverTargetID == targetID && m_hoverInCombineZone)
            setArmedCombineTargetID(targetID);
    });
}

void LauncherDragController::finishDrag(const QString& draggingItemID) {
    LauncherDragLog::finish(draggingItemID, m_draggingSourceFolderID);
    if (m_draggingSourceFolderID) {
        // Reorders inside the folder were applied while hovering, so the drop has just to save
        // them.
        if (m_layoutChangedDuringDrag) {
            m_grid->persistOrder();
            m_grid->refreshAfterMutation();
        }
        finish();
        return;
    }
    // Looked up anew by ID: a target that has gone since arming gives no item, and the drop falls
    // through to the reorder.
    const std::optional<LauncherItem> armed =
        m_armedCombineTargetID ? item(*m_armedCombineTargetID) : std::nullopt;
    if (armed && canCombine(draggingItemID, *armed)) {
        // Comes before the combine, which changes the items: the flight needs the target's frame
        // as it is now.
        startCombineFly(draggingItemID, *armed, *m_armedCombineTargetID);
        const AnimationTransaction animated(AppMotion::reorder);
        performCombine(draggingItemID, *armed);
    } else if (m_hoverTargetID && *m_hoverTargetID != draggingItemID) {
        // Hovering in a combine zone holds reordering back. A drop there before the dwell ends is
        // therefore applied here as a reorder.
        applyTopLevelReorder(draggingItemID, *m_hoverTargetID, m_hoverPlaceAfter);
    }
    if (m_layoutChangedDuringDrag) {
        // Compaction comes first so that the stored order is the compacted one, and the refresh
        // last so that it shows the final items.
        m_grid->compactLayout();
        m_grid->persistOrder();
        m_grid->refreshAfterMutation();
    }
    finish();
}

void LauncherDragController::performCombine(const QString&, const LauncherItem& target) {
    const AppInfo* dragged = m_draggingItem ? m_draggingItem->appInfo() : nullptr;
    if (!dragged)
        return;
    if (const FolderInfo* folder = target.folderInfo()) {
        m_layoutChangedDuringDrag = true;
        m_grid->addAppToFolder(*dragged, folder->id);
    } else if (const AppInfo* other = target.appInfo(); other && other->url != dragged->url) {
        // A refusal leaves the flag as it was, so reorders made earlier in the drag are still
        // saved.
        if (!m_grid->canCreateFolder())
            return;
        m_layoutChangedDuringDrag = true;
        m_grid->createFolder({*dragged, *other});
    }
}

void LauncherDragController::startCombineFly(const QString&, const LauncherItem& target,
                                             const QString& targetID) {
    const std::optional<QRectF> targetFrame = frame(targetID);
    if (!targetFrame || !m_draggingItem)
        return;
    const QPointF toCenter = targetFrame->center();
    // The dragged icon starts at the preview, or at the target when there is no preview. A target
    // app starts and ends at its own centre, so it shrinks in place.
    CombineFly fly{{{*m_draggingItem, m_preview ? m_preview->center() : toCenter}}, toCenter};
    if (target.isApp())
        fly.participants.append({target, toCenter});
    setCombineFly(fly);
    // Otherwise the end of an earlier flight would cut this one short.
    cancel(m_combineFlyTask);
    m_combineFlyTask = schedule(combineFlyDuration, [this] {
        m_combineFlyTask.reset();
        setCombineFly(std::nullopt);
    });
}

void LauncherDragController::removeFromFolder(const AppInfo& app, const QString& folderID) {
    const std::optional<FolderInfo> folder = m_grid->folder(folderID);
    if (!folder)
        return;
    m_layoutChangedDuringDrag = true;
    const AnimationTransaction animated(AppMotion::reorder);
    m_grid->removeAppFromFolder(app, folder->id);
}

void LauncherDragController::beginFolderExitCountdown() {
    // Called for each move outside the panel; a running countdown is kept, so the dwell counts
    // from the first one.
    if (m_folderExitTask || m_isExitingFolder)
        return;
    m_folderExitTask = schedule(folderExitDwell, [this] {
        m_folderExitTask.reset();
        if (m_draggingSourceFolderID)
            performFolderExitHandoff();
    });
}

void LauncherDragController::performFolderExitHandoff() {
    if (!m_draggingItemID || !m_draggingSourceFolderID)
        return;
    // A copy, because the member is cleared below while the ID is still in use as an argument
    // before that.
    const QString folderID = *m_draggingSourceFolderID;
    const std::optional<AppInfo> app = folderApp(*m_draggingItemID, folderID);
    if (!app)
        return;
    LauncherDragLog::handoff(*m_draggingItemID, folderID);
    // The removal needs the source folder. Clearing it afterwards makes later moves top-level
    // hovers, and the hover reset keeps a target inside the folder from carrying over.
    removeFromFolder(*app, folderID);
    setDraggingSourceFolderID(std::nullopt);
    setExitingFolder(true);
    resetHover();
    if (onRequestCloseFolder)
        onRequestCloseFolder();
}
