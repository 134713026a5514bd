#pragma once

#include <QGraphicsEffect>

// The launcher grid's opacity while it shows through, at 0.6 under an app dragged out of an open
// folder or fading in as the launcher appears: every widget of the grid paints straight into the
// window with the painter's opacity. No picture of the grid is rendered offscreen first, as an opacity
// effect would do on every change; parts that overlap (a label's shadow over an icon) show through
// one another.
class GridOpacityEffect : public QGraphicsEffect {
    Q_OBJECT

public:
    explicit GridOpacityEffect(QObject* parent = nullptr);

    double opacity() const { return m_opacity; }
    void setOpacity(double opacity);

protected:
    void draw(QPainter* painter) override;

private:
    double m_opacity = 1;
};
