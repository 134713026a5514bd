/*
 * Keeps one builder per strategy and one live content widget, stretched over the whole surface and
 * replaced when the strategy changes.
 */
#include "Features/Launcher/Presentation/Workspace/Grid/GridSurface.h"

GridSurface::GridSurface(Builder paged, Builder scrolling, QWidget* parent)
    : QWidget(parent)
    , m_paged(std::move(paged))
    , m_scrolling(std::move(scrolling)) {}

void GridSurface::setStrategy(Strategy strategy) {
    // Content destroyed elsewhere leaves the pointer null, so the same strategy then builds again.
    if (m_strategy == strategy && m_content)
        return;
    m_strategy = strategy;
    delete m_content;
    const Builder& build = strategy == Strategy::paged ? m_paged : m_scrolling;
    m_content = build ? build(this) : nullptr;
    if (m_content) {
        m_content->setParent(this);
        m_content->setGeometry(rect());
        m_content->show();
    }
}

void GridSurface::resizeEvent(QResizeEvent*) {
    if (m_content)
        m_content->setGeometry(rect());
}
