/*
 * Keeps one widget in step with the presentation: `update` builds or deletes it whenever its
 * existence differs from `isGridShown`, then signals.
 */
#include "Features/Launcher/Presentation/Folder/GridMountGate.h"

#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"

GridMountGate::GridMountGate(FolderPresentationController& presentation, Build build, QObject* parent)
    : QObject(parent)
    , m_presentation(presentation)
    , m_build(std::move(build)) {
    connect(&presentation, &FolderPresentationController::gridShownChanged, this, &GridMountGate::update);
    // Covers a grid already shown; nobody can be connected yet, so the owner reads `content()`
    // after construction.
    update();
}

GridMountGate::~GridMountGate() {
    delete m_content;
}

void GridMountGate::update() {
    const bool shown = m_presentation.isGridShown();
    if (shown == bool(m_content))
        return;
    if (shown) {
        m_content = m_build();
    } else {
        delete m_content;
        m_content = nullptr;
    }
    Q_EMIT contentChanged();
}
