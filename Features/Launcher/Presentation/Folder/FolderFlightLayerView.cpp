#include "Features/Launcher/Presentation/Folder/FolderFlightLayerView.h"

#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QPainter>

FolderFlightLayerView::FolderFlightLayerView(FolderPresentationController& presentation, QWidget* parent)
    : QWidget(parent)
    , m_presentation(&presentation) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    presentation.attachFlightLayer(this);
}

FolderFlightLayerView::~FolderFlightLayerView() {
    if (m_presentation)
        m_presentation->detachFlightLayer(this);
}

void FolderFlightLayerView::configure(const FolderFlightLayerContent& content) {
    if (m_content == content) {
        apply(m_progress);
        return;
    }
    m_content = content;
    m_labelBoxes = FolderFlightGeometry::labelBoxes(content);
    m_icons = QList<std::optional<QImage>>(content.items.size());
    m_labels = QList<std::optional<QImage>>(content.items.size());
    apply(m_progress);
}

void FolderFlightLayerView::setCoversPanel(bool covers) {
    if (covers == m_coversPanel)
        return;
    m_coversPanel = covers;
    update();
}

void FolderFlightLayerView::apply(double progress) {
    m_progress = progress;
    if (!m_content)
        return;
    resolveImages();
    update();
}

void FolderFlightLayerView::resolveImages() {
    const FolderFlightLayerContent& content = *m_content;
    const QColor color = FolderFlightGeometry::labelColor();
    for (qsizetype i = 0; i < content.items.size(); ++i) {
        const FolderFlightLayerItem& item = content.items[i];
        if (!m_icons[i] && item.pointSize > 0)
            m_icons[i] = IconRasterizer::shared().cached(item.key, item.pointSize, item.scale);
        if (!m_labels[i] && item.labelText && !item.labelText->isEmpty() && !content.labelSize.isEmpty())
            m_labels[i] = FolderLabelRasterizer::shared().cached(
                *item.labelText, FolderFlightGeometry::labelFont(item.labelFontSize), color,
                content.labelSize, item.scale);
    }
}

FolderFlightFrame FolderFlightLayerView::currentFrame() const {
    if (!m_content)
        return {};
    return FolderFlightGeometry::frame(*m_content, m_labelBoxes, m_progress, m_coversPanel);
}

void FolderFlightLayerView::paintEvent(QPaintEvent*) {
    if (!m_content)
        return;
    QPainter painter(this);
    const double glassAlpha = m_presentation ? m_presentation->snapshot().gridAlpha : 0;
    paint(painter, rect(), *m_content, currentFrame(), glassAlpha, m_content->materialOpacity, m_icons,
          m_labels);
}

void FolderFlightLayerView::paint(QPainter& painter, const QRectF& bounds,
                                  const FolderFlightLayerContent& content, const FolderFlightFrame& frame,
                                  double panelGlassAlpha, double materialOpacity,
                                  const QList<std::optional<QImage>>& icons,
                                  const QList<std::optional<QImage>>& labels) {
    painter.setRenderHint(QPainter::Antialiasing);
    if (frame.scrimOpacity > 0) {
        painter.setOpacity(frame.scrimOpacity);
        painter.fillRect(bounds, content.scrimColor);
    }
    if (panelGlassAlpha > 0) {
        painter.setOpacity(panelGlassAlpha);
        GlassPainter::paintGlass(painter, content.expandedGlass,
                                 AppCornerShape(AppCornerRole::panel, content.expandedRadius),
                                 GlassStyle{materialOpacity, 24});
    }
    if (frame.glassOpacity > 0 && frame.glass.width() > 0 && frame.glass.height() > 0) {
        painter.setOpacity(frame.glassOpacity);
        const QPainterPath path = AppCornerShape(AppCornerRole::panel, frame.glassRadius).path(frame.glass);
        painter.fillPath(path, content.containerFill);
        painter.setPen(QPen(content.containerStroke, 1));
        painter.drawPath(path);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (qsizetype i = 0; i < frame.items.size(); ++i) {
        const FolderFlightFrame::Item& item = frame.items[i];
        if (item.iconOpacity > 0 && i < icons.size() && icons[i]) {
            painter.setOpacity(item.iconOpacity);
            painter.drawImage(item.icon, *icons[i]);
        }
        if (item.labelOpacity > 0 && i < labels.size() && labels[i]) {
            painter.setOpacity(item.labelOpacity);
            painter.drawImage(item.label, *labels[i]);
        }
    }
    painter.setOpacity(1);
}
