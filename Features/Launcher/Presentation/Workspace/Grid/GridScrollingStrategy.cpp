/*
 * Turns repeated state reports into single change notices. Each setter compares its value with the
 * stored one and runs its callback only on a real change, after storing, so callers may report the
 * same state freely. The pager fills the widget.
 */
#include "Features/Launcher/Presentation/Workspace/Grid/GridScrollingStrategy.h"

#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPager.h"
#include "Features/Launcher/Presentation/Workspace/Grid/ScrollModeLibraryPagerModel.h"

GridScrollingStrategy::GridScrollingStrategy(ScrollModeLibraryPagerModel& model, QWidget* grid,
                                             QWidget* library, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_pager(new ScrollModeLibraryPager(model, grid, library, this))
    , m_callbacks(std::move(callbacks)) {}

namespace {

// Stores `value`; true when it replaced a different, earlier one.
template <typename T> bool changes(std::optional<T>& stored, T value) {
    // An empty optional counts as no change: widths of 800, 800 and 900 in turn give false, false
    // and true.
    const bool changed = stored && *stored != value;
    stored = value;
    return changed;
}

} // namespace

void GridScrollingStrategy::setShowsLibrary(bool showsLibrary) {
    if (changes(m_showsLibrary, showsLibrary))
        m_callbacks.onChangeShowsLibrary(showsLibrary);
}

void GridScrollingStrategy::setPageWidth(double pageWidth) {
    if (changes(m_pageWidth, pageWidth))
        m_callbacks.onChangePageWidth(pageWidth);
}

void GridScrollingStrategy::setDragging(bool isDragging) {
    if (changes(m_isDragging, isDragging))
        m_callbacks.onChangeDragActive(isDragging);
}

void GridScrollingStrategy::showEvent(QShowEvent*) {
    // Hiding and showing again does not repeat `onAppear`.
    if (m_hasAppeared)
        return;
    m_hasAppeared = true;
    m_callbacks.onAppear();
}

void GridScrollingStrategy::resizeEvent(QResizeEvent*) {
    m_pager->setGeometry(rect());
}
