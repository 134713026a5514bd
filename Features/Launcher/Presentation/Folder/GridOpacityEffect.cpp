#include "Features/Launcher/Presentation/Folder/GridOpacityEffect.h"

#include <QPainter>

#include <algorithm>

GridOpacityEffect::GridOpacityEffect(QObject* parent)
    : QGraphicsEffect(parent) {}

void GridOpacityEffect::setOpacity(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

// The source's widgets paint with this painter: they all take its opacity.
void GridOpacityEffect::draw(QPainter* painter) {
    if (m_opacity <= 0)
        return;
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    drawSource(painter);
    painter->restore();
}
