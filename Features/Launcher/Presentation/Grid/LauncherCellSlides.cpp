/*
 * Moves cell views to their frames, at once or through one reusable animated position per item.
 * Each placement records the frame first, then either jumps or retargets the item's slide from
 * where the view is now; forget() drops both records.
 */
#include "Features/Launcher/Presentation/Grid/LauncherCellSlides.h"

#include "Platform/Animation/AnimationTransaction.h"

void LauncherCellSlides::place(const QString& itemID, QWidget* view, const QRect& frame, bool wasPlaced,
                               const QMargins& overflow) {
    m_frames.insert(itemID, frame);
    const QRect geometry = frame.marginsAdded(overflow);
    const std::optional<MotionCurve> motion = AnimationTransaction::current();
    const std::shared_ptr<Slide> running = m_slides.value(itemID);
    const QPoint from = view->pos();
    if (!motion || !wasPlaced || from == geometry.topLeft()) {
        // A slide left running would carry the view on to its old target.
        if (running)
            running->position.set(geometry.topLeft());
        view->setGeometry(geometry);
        return;
    }
    std::shared_ptr<Slide> slide = running;
    if (!slide) {
        slide = std::make_shared<Slide>();
        slide->view = view;
        // Seeded before onChange is set, so the start value does not move the view.
        slide->position.set(from);
        // The slide can outlive its view, hence the guarded pointer.
        slide->position.onChange = [weak = slide->view](const QPointF& point) {
            if (weak)
                weak->move(point.toPoint());
        };
        m_slides.insert(itemID, slide);
    }
    view->resize(geometry.size());
    slide->position.animate(geometry.topLeft(), *motion);
}

void LauncherCellSlides::forget(const QString& itemID) {
    m_frames.remove(itemID);
    m_slides.remove(itemID);
}

bool LauncherCellSlides::isSliding(const QString& itemID) const {
    const std::shared_ptr<Slide> slide = m_slides.value(itemID);
    return slide && slide->position.isAnimating();
}
