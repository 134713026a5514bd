#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QWidget>

class CombineFlyIcon;
class LauncherDragController;
class LauncherDragPreviewView;

// The topmost layer of the launcher window: the floating preview of the item the window's drag
// controller drags, and the icons flying into a new folder after a combining drop. It covers its
// parent, keeps itself above every sibling added later and takes no mouse events. It paints nothing
// of its own; its children move as the controller publishes a new preview, so a move repaints only
// the places the preview left and entered. Main thread only.
class DragOverlayView : public QWidget {
    Q_OBJECT

public:
    static constexpr double defaultIconSize = 72;

    struct Props {
        // Not positive: 72 points (13 for the label).
        double iconSize = 0;
        bool showLabel = true;
        double labelFontSize = 0;
        double materialOpacity = 0.72;

        friend bool operator==(const Props&, const Props&) = default;
    };

    DragOverlayView(LauncherDragController& drag, QWidget* parent);

    void setProps(const Props& props);
    const Props& props() const { return m_props; }

    // Shown while the controller drags an item.
    LauncherDragPreviewView& preview() const { return *m_preview; }
    QList<CombineFlyIcon*> flyIcons() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    double iconSize() const;
    QPointF fromWindow(QPointF windowPoint) const;
    void updatePreview();
    void updateFly();

    LauncherDragController& m_drag;
    Props m_props;
    LauncherDragPreviewView* m_preview;
    QList<QPointer<CombineFlyIcon>> m_fly;
};
