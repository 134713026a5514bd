/*
 * Mirrors the drag controller's published state in child widgets. Its signals lead to two
 * independent updates, one for the floating preview and one for the flying icons, and both read
 * the controller afresh instead of relying on signal arguments. Points arrive in window
 * coordinates and are mapped to this widget before use. An event filter on the parent keeps the
 * layer at full size and on top.
 */
#include "Features/Launcher/Presentation/Drag/DragOverlayView.h"

#include "Features/Launcher/Presentation/Drag/CombineFlyIcon.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"

#include <QEvent>

DragOverlayView::DragOverlayView(LauncherDragController& drag, QWidget* parent)
    : QWidget(parent)
    , m_drag(drag)
    , m_preview(new LauncherDragPreviewView(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_preview->hide();
    // Qt does not resize a plain child with its parent, so the filter has to follow the parent's
    // size.
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    raise();
    for (auto signal :
         {&LauncherDragController::previewChanged, &LauncherDragController::draggingItemIDChanged})
        connect(&drag, signal, this, &DragOverlayView::updatePreview);
    connect(&drag, &LauncherDragController::combineFlyChanged, this, &DragOverlayView::updateFly);
    // Catches a drag that was already running when the overlay was created.
    updatePreview();
}

void DragOverlayView::setProps(const Props& props) {
    if (props == m_props)
        return;
    m_props = props;
    updatePreview();
}

QList<CombineFlyIcon*> DragOverlayView::flyIcons() const {
    QList<CombineFlyIcon*> result;
    // An entry turns null when its icon was destroyed elsewhere, for example as a child of this
    // widget, so dead ones are skipped.
    for (const QPointer<CombineFlyIcon>& icon : m_fly) {
        if (icon)
            result.append(icon);
    }
    return result;
}

double DragOverlayView::iconSize() const {
    return m_props.iconSize > 0 ? m_props.iconSize : defaultIconSize;
}

QPointF DragOverlayView::fromWindow(QPointF windowPoint) const {
    return mapFrom(window(), windowPoint);
}

void DragOverlayView::updatePreview() {
    const std::optional<LauncherDragController::Preview>& preview = m_drag.preview();
    const std::optional<LauncherItem>& item = m_drag.draggingItem();
    // Preview and item are announced by separate signals, so one may be present without the other;
    // nothing is shown until both are.
    if (!preview || !item) {
        m_preview->hide();
        return;
    }
    LauncherDragPreviewView::Props props;
    props.item = *item;
    props.iconSize = iconSize();
    props.showLabel = m_props.showLabel;
    props.labelFontSize = m_props.labelFontSize;
    props.materialOpacity = m_props.materialOpacity;
    m_preview->setProps(props);
    m_preview->setCenter(fromWindow(preview->center()));
    // Stacking is settled once, when the preview appears. Later moves just set the props and the
    // centre.
    if (!m_preview->isVisible()) {
        m_preview->raise();
        m_preview->show();
    }
}

void DragOverlayView::updateFly() {
    // A new flight replaces the running one, and a cleared flight ends here with no icons left.
    // Deleting a null pointer is harmless.
    for (const QPointer<CombineFlyIcon>& icon : std::as_const(m_fly))
        delete icon.data();
    m_fly.clear();
    const std::optional<LauncherDragController::CombineFly>& fly = m_drag.combineFly();
    if (!fly)
        return;
    // The participants share one destination, so it is mapped once.
    const QPointF to = fromWindow(fly->toCenter);
    for (const LauncherDragController::CombineFly::Participant& participant : fly->participants) {
        auto* icon =
            new CombineFlyIcon(participant.item, fromWindow(participant.fromCenter), to, iconSize(), this);
        // Under the preview, which a next drag may show while the icons still fly.
        icon->stackUnder(m_preview);
        icon->show();
        m_fly.append(icon);
    }
}

bool DragOverlayView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        else if (event->type() == QEvent::ChildAdded)
            raise();
    }
    // The event is passed on, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}
