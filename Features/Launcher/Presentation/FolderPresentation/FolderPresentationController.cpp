#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"

void FolderPresentationController::open(const FolderInfo& folder, std::optional<QRectF> sourceFrame) {
    m_sourceFrame = sourceFrame;
    setOpenFolder(folder);
    m_isOpen = true;
}

void FolderPresentationController::close() {
    m_isOpen = false;
    clearOpenFolder();
}

void FolderPresentationController::resetClosed() {
    m_isOpen = false;
}
