#pragma once

#include "Features/Launcher/Public/LauncherItem.h"
#include "Platform/Animation/AnimatedValue.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

// One icon flying into a new folder after a combining drop: once shown it moves from its start to
// the target's centre, shrinks to 0.4 of its size and fades out in one ease-in of 0.28 s. Items
// without an icon of their own (folders) fly invisibly. It takes no mouse events; centres are in
// the parent's coordinates. Main thread only.
class CombineFlyIcon : public QWidget {
    Q_OBJECT

public:
    static constexpr double endScale = 0.4;

    CombineFlyIcon(const LauncherItem& item, QPointF fromCenter, QPointF toCenter, double iconSize,
                   QWidget* parent = nullptr);

    const LauncherItem& item() const { return m_item; }
    // 0 at the start, 1 when it has arrived.
    double progress() const { return m_progress.value(); }
    QPointF currentCenter() const;
    double currentScale() const;
    double currentOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void place();

    LauncherItem m_item;
    QPointF m_from;
    QPointF m_to;
    double m_iconSize;
    AnimatedValue<double> m_progress{0};
    bool m_started = false;
};
