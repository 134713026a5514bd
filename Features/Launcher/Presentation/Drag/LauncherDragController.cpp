#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"

#include "Features/Launcher/Presentation/LauncherState.h"
#include "Platform/Logging/AppLog.h"

LauncherDragController::LauncherDragController(LauncherState& state, QObject* parent)
    : QObject(parent)
    , m_state(state) {}

bool LauncherDragController::canDrag(const LauncherItem& item) const {
    return !item.isEmpty() && m_state.searchText().isEmpty() && !m_state.isSettingsPresented();
}

void LauncherDragController::startDrag(const LauncherItem&, QPointF, QRectF) {}

void LauncherDragController::cancelDrag() {
    AppLog::info(QStringLiteral("drag.cancel"));
}

void LauncherDragController::setFrame(const QRectF& frame, const QString& itemID) {
    if (frame.isNull() || frame.isEmpty())
        m_frames.remove(itemID);
    else
        m_frames.insert(itemID, frame);
}
