#include "Features/Launcher/Presentation/Folder/FolderFlightLayerView.h"

#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

double pixelRatio(const QPainter& painter) {
    return std::max(1.0, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
}

// The raster engine hands a fill taller than about 96 device lines to its worker threads; on a busy
// machine that hand-over costs more than the fill. Large areas are filled in bands of fewer lines,
// each starting on a device pixel so that no line is blended twice.
void fillInBands(QPainter& painter, const QRectF& rect, const QColor& color) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    const double ratio = pixelRatio(painter);
    const double band = 64 / ratio;
    // The rectangles here lie on device pixels: no edge to smooth.
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::Antialiasing, false);
    double top = rect.top();
    while (top < rect.bottom()) {
        const double next = std::min(rect.bottom(), (std::floor(top * ratio / 64) + 1) * band);
        painter.fillRect(QRectF(rect.left(), top, rect.width(), next - top), color);
        top = next;
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

// `outer` less `hole` (which lies inside it), as up to four rectangles.
QList<QRectF> around(const QRectF& outer, const QRectF& hole) {
    if (hole.isEmpty())
        return {outer};
    return {QRectF(QPointF(outer.left(), outer.top()), QPointF(outer.right(), hole.top())),
            QRectF(QPointF(outer.left(), hole.bottom()), QPointF(outer.right(), outer.bottom())),
            QRectF(QPointF(outer.left(), hole.top()), QPointF(hole.left(), hole.bottom())),
            QRectF(QPointF(hole.right(), hole.top()), QPointF(outer.right(), hole.bottom()))};
}

// A plate in the launcher's continuous-corner panel shape on device pixels: filled, with a
// one-point line inside its edge, at an opacity.
struct Plate {
    QRectF rect;
    double radius = 0;
    QColor fill;
    QColor line;
    double opacity = 1;

    Plate(const QRectF& bounds, double radius, QColor fill, QColor line, double opacity, double ratio)
        : rect(QPointF(std::round(bounds.left() * ratio) / ratio, std::round(bounds.top() * ratio) / ratio),
               QPointF(std::round(bounds.right() * ratio) / ratio,
                       std::round(bounds.bottom() * ratio) / ratio))
        , radius(AppCornerShape(AppCornerRole::panel, radius).radius(rect))
        , fill(fill)
        , line(line)
        , opacity(opacity) {
        // Below its corners the plate is a plain rectangle.
        const double reach = AppCornerShape::cornerReach * this->radius + 1;
        const double top = std::ceil((rect.top() + reach) * ratio) / ratio;
        const double bottom = std::floor((rect.bottom() - reach) * ratio) / ratio;
        if (bottom - top >= 1)
            middle = QRectF(QPointF(rect.left(), top), QPointF(rect.right(), bottom));
    }

    QRectF middle;
    // The part of the middle that holds neither the line nor an edge pixel.
    QRectF interior() const { return middle.isEmpty() ? QRectF() : middle.adjusted(2, 0, -2, 0); }

    // Everything but `hole`, a part of the interior that is filled elsewhere.
    void paint(QPainter& painter, const QRectF& hole) const {
        painter.setOpacity(opacity);
        const QPainterPath shape = AppCornerShape(AppCornerRole::panel, radius).path(rect);
        const QPainterPath outline = AppCornerShape(AppCornerRole::panel, std::max(0.0, radius - 0.5))
                                         .path(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        const auto drawShape = [&](const QRectF& clip) {
            painter.save();
            painter.setClipRect(clip);
            painter.fillPath(shape, fill);
            painter.strokePath(outline, QPen(line, 1));
            painter.restore();
        };
        const QRectF outer = rect.adjusted(-1, -1, 1, 1);
        if (middle.isEmpty()) {
            drawShape(outer);
            return;
        }
        drawShape(QRectF(outer.topLeft(), QPointF(outer.right(), middle.top())));
        drawShape(QRectF(QPointF(outer.left(), middle.bottom()), outer.bottomRight()));
        for (const QRectF& part : around(middle, hole))
            fillInBands(painter, part, fill);
        fillInBands(painter, QRectF(middle.left(), middle.top(), 1, middle.height()), line);
        fillInBands(painter, QRectF(middle.right() - 1, middle.top(), 1, middle.height()), line);
    }
};

// Premultiplied colour, to stack uniform layers.
struct Premultiplied {
    double r = 0, g = 0, b = 0, a = 0;

    void over(const QColor& color, double opacity) {
        const double alpha = color.alphaF() * std::clamp(opacity, 0.0, 1.0);
        r = color.redF() * alpha + r * (1 - alpha);
        g = color.greenF() * alpha + g * (1 - alpha);
        b = color.blueF() * alpha + b * (1 - alpha);
        a = alpha + a * (1 - alpha);
    }
    QColor color() const {
        if (a <= 0)
            return QColor(0, 0, 0, 0);
        return QColor::fromRgbF(float(r / a), float(g / a), float(b / a), float(a));
    }
};

} // namespace

FolderFlightImages::FolderFlightImages(qsizetype count)
    : icons(count)
    , labels(count)
    , m_levels(count) {}

// The copies' sides fall by this ratio from the full bitmap's. Drawn without filtering, an icon then
// loses at most one line in seven, which does not show while it flies.
static constexpr double levelRatio = 0.86;
// The icons of a flight share one size: each series starts at its own fraction of a step, so that a
// frame makes the copies of a few icons, not of all of them at once.
static constexpr int levelPhases = 5;

const QImage* FolderFlightImages::icon(qsizetype index, double pixels) {
    if (index < 0 || index >= icons.size() || !icons[index] || icons[index]->isNull())
        return nullptr;
    const QImage& full = *icons[index];
    const double fullSide = full.width();
    const double phase = double(index % levelPhases + 1) / levelPhases;
    // Copy k (from 1) is fullSide * ratio^(k - 1 + phase) wide; the one to draw is the smallest at
    // least `pixels` wide.
    const auto side = [&](int k) { return int(std::round(fullSide * std::pow(levelRatio, k - 1 + phase))); };
    const double wanted = std::max(1.0, pixels - 0.5);
    if (wanted >= side(1))
        return &full;
    int level = int(std::floor(std::log(wanted / fullSide) / std::log(levelRatio) + 1 - phase));
    while (level > 1 && side(level) < wanted)
        --level;
    level = std::max(1, level);
    QHash<int, QImage>& levels = m_levels[index];
    auto found = levels.find(level);
    if (found == levels.end()) {
        const int pixelsWide = std::max(1, side(level));
        QImage copy = full.scaled(pixelsWide, pixelsWide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        copy.setDevicePixelRatio(full.devicePixelRatio());
        found = levels.insert(level, std::move(copy));
    }
    return &*found;
}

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
    m_images = FolderFlightImages(content.items.size());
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
        if (!m_images.icons[i] && item.pointSize > 0)
            m_images.icons[i] = IconRasterizer::shared().cached(item.key, item.pointSize, item.scale);
        if (!m_images.labels[i] && wantsLabel(item))
            m_images.labels[i] = FolderLabelRasterizer::shared().cached(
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
        missing += item.pointSize > 0 && !m_images.icons[i];
        missing += wantsLabel(item) && !m_images.labels[i];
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
    paint(painter, rect(), *m_content, currentFrame(), glassAlpha, m_content->materialOpacity, m_images);
}

// The scrim and the plates are uniform colours: where every plate covers the window with its plain
// middle, the layers are stacked into one colour and that area is blended once, not once per layer.
void FolderFlightLayerView::paint(QPainter& painter, const QRectF& bounds,
                                  const FolderFlightLayerContent& content, const FolderFlightFrame& frame,
                                  double panelGlassAlpha, double materialOpacity,
                                  FolderFlightImages& images) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double ratio = pixelRatio(painter);
    QList<Plate> plates;
    if (panelGlassAlpha > 0) {
        // The launcher's glass: the material tint with a subtle line.
        QColor tint = GlassPainter::materialTint();
        tint.setAlphaF(float(std::clamp(materialOpacity, 0.0, 1.0)));
        plates.append(Plate(content.expandedGlass, content.expandedRadius, tint, AppColor::borderSubtle(),
                            panelGlassAlpha, ratio));
    }
    if (frame.glassOpacity > 0 && frame.glass.width() > 0 && frame.glass.height() > 0)
        plates.append(Plate(frame.glass, frame.glassRadius, content.containerFill, content.containerStroke,
                            frame.glassOpacity, ratio));
    QRectF hole = plates.isEmpty() ? QRectF() : bounds;
    for (const Plate& plate : std::as_const(plates))
        hole = hole.intersected(plate.interior());
    if (hole.width() < 1 || hole.height() < 1)
        hole = QRectF();

    Premultiplied stacked;
    if (frame.scrimOpacity > 0) {
        painter.setOpacity(frame.scrimOpacity);
        for (const QRectF& part : around(bounds, hole))
            fillInBands(painter, part, content.scrimColor);
        stacked.over(content.scrimColor, frame.scrimOpacity);
    }
    for (const Plate& plate : std::as_const(plates)) {
        plate.paint(painter, hole);
        stacked.over(plate.fill, plate.opacity);
    }
    if (!hole.isEmpty()) {
        painter.setOpacity(1);
        fillInBands(painter, hole, stacked.color());
    }

    // Icons come from a copy a few percent larger, labels at their own size: both on device pixels.
    const auto onPixels = [ratio](double v) { return std::round(v * ratio) / ratio; };
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    for (qsizetype i = 0; i < frame.items.size(); ++i) {
        const FolderFlightFrame::Item& item = frame.items[i];
        if (item.iconOpacity > 0 && i < images.size()) {
            if (const QImage* icon = images.icon(i, item.icon.width() * ratio)) {
                const QRectF target(QPointF(onPixels(item.icon.left()), onPixels(item.icon.top())),
                                    QPointF(onPixels(item.icon.right()), onPixels(item.icon.bottom())));
                painter.setOpacity(item.iconOpacity);
                if (std::abs(icon->width() - target.width() * ratio) < 0.5)
                    painter.drawImage(target.topLeft(), *icon);
                else
                    painter.drawImage(target, *icon);
            }
        }
        if (item.labelOpacity > 0 && i < images.size() && images.labels[i]) {
            painter.setOpacity(item.labelOpacity);
            painter.drawImage(QPointF(onPixels(item.label.left()), onPixels(item.label.top())),
                              *images.labels[i]);
        }
    }
    painter.setOpacity(1);
}
