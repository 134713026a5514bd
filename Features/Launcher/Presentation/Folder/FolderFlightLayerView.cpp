#include "Features/Launcher/Presentation/Folder/FolderFlightLayerView.h"

#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QPainter>

#include <cmath>

namespace {

QRectF pixelAligned(const QRectF& rect) {
    return QRectF(QPointF(std::round(rect.left()), std::round(rect.top())),
                  QPointF(std::round(rect.right()), std::round(rect.bottom())));
}

} // namespace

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

bool FolderFlightLayerView::wantsLabel(const FolderFlightLayerItem& item) const {
    return item.labelText && !item.labelText->isEmpty() && !m_content->labelSize.isEmpty();
}

void FolderFlightLayerView::resolveImages() {
    const FolderFlightLayerContent& content = *m_content;
    const QColor color = FolderFlightGeometry::labelColor();
    for (qsizetype i = 0; i < content.items.size(); ++i) {
        const FolderFlightLayerItem& item = content.items[i];
        if (!m_icons[i] && item.pointSize > 0)
            m_icons[i] = IconRasterizer::shared().cached(item.key, item.pointSize, item.scale);
        if (!m_labels[i] && wantsLabel(item))
            m_labels[i] = FolderLabelRasterizer::shared().cached(
                *item.labelText, FolderFlightGeometry::labelFont(item.labelFontSize), color,
                content.labelSize, item.scale);
    }
}

int FolderFlightLayerView::missingImages() const {
    if (!m_content)
        return 0;
    int missing = 0;
    for (qsizetype i = 0; i < m_content->items.size(); ++i) {
        const FolderFlightLayerItem& item = m_content->items[i];
        missing += item.pointSize > 0 && !m_icons[i];
        missing += wantsLabel(item) && !m_labels[i];
    }
    return missing;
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
    // The growing plate on whole pixels: its straight edges then cover whole pixels, which halves the
    // cost of filling it. Its border is the one-point ring just inside the edge, filled rather than
    // stroked (no stroker pass over the whole outline every frame).
    const QRectF plate = pixelAligned(frame.glass);
    if (frame.glassOpacity > 0 && plate.width() > 2 && plate.height() > 2) {
        painter.setOpacity(frame.glassOpacity);
        const QPainterPath path = AppCornerShape(AppCornerRole::panel, frame.glassRadius).path(plate);
        painter.fillPath(path, content.containerFill);
        QPainterPath ring = path;
        ring.addPath(AppCornerShape(AppCornerRole::panel, std::max(0.0, frame.glassRadius - 1))
                         .path(plate.adjusted(1, 1, -1, -1)));
        ring.setFillRule(Qt::OddEvenFill);
        painter.fillPath(ring, content.containerStroke);
    }
    const double deviceScale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    for (qsizetype i = 0; i < frame.items.size(); ++i) {
        const FolderFlightFrame::Item& item = frame.items[i];
        if (item.iconOpacity > 0 && i < icons.size() && icons[i]) {
            painter.setOpacity(item.iconOpacity);
            // Filtering costs several times a plain scaled copy; an icon drawn within a fifth of its
            // bitmap's size looks the same either way while it moves.
            const double ratio = item.icon.width() * deviceScale / std::max(1, icons[i]->width());
            painter.setRenderHint(QPainter::SmoothPixmapTransform, std::abs(ratio - 1) > 0.2);
            painter.drawImage(item.icon, *icons[i]);
        }
        if (item.labelOpacity > 0 && i < labels.size() && labels[i]) {
            painter.setOpacity(item.labelOpacity);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(item.label, *labels[i]);
        }
    }
    painter.setOpacity(1);
}
