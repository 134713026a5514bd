#pragma once

#include <QPointer>
#include <QWidget>

class LauncherDragController;
class LauncherDragPreviewView;

// The library page's drag preview: while an app is dragged in the open card, its picture follows
// the pointer above the cards (the page shows no combine flight). The layer covers its parent, the
// library surface, stays above the open card's grid and takes no clicks. The pointer's window
// position becomes the surface's own coordinates each time, so the preview stays under the pointer
// while the page scrolls.
class DragPreviewLayer : public QWidget {
    Q_OBJECT

public:
    explicit DragPreviewLayer(QWidget* parent);

    // The open grid's drag engine, or none.
    void setDrag(LauncherDragController* drag);
    void setIconSize(double iconSize);
    LauncherDragPreviewView& preview() const { return *m_preview; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updatePreview();

    QPointer<LauncherDragController> m_drag;
    LauncherDragPreviewView* m_preview;
    double m_iconSize = 72;
};
