/*
 * Draws the picture of the dragged item that follows the pointer, with a spring and a deepening
 * shadow as it is picked up. Props decide the content and drop the cached picture; the centre
 * merely moves the widget. layout() gives the unscaled sizes from which extent(), place() and
 * render() derive the widget's bounds and the cached images. paintEvent renders when the cache is
 * empty or the pixel ratio has changed, then composes the layers while m_appear runs and draws one
 * finished image at rest. Showing the widget restarts the spring.
 */
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"

#include "Features/Launcher/Presentation/Folder/FolderContainerView.h"
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"
#include "Features/Launcher/Presentation/Grid/LauncherItemButton.h"
#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/IconRendering/FolderLabelRasterizer.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"
#include "Platform/IconRendering/RasterScale.h"
#include "Platform/Media/BackgroundImageBlurRenderer.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Shadow {
    double opacity;
    double radius;
    double offsetY;
};
// The shadow at the start of the pick-up; it fades out while deepShadow fades in.
constexpr Shadow liftShadow{0.1, 5, 3};
// These numbers also set the room around the stack: 14 * 1.5 + 8 + 2 gives a shadowMargin of 31
// points on each side.
constexpr Shadow deepShadow{0.28, 14, 8};
// Room around the stack for the deepest shadow: its blur reaches about 1.5 radii, plus its offset.
constexpr double shadowMargin = deepShadow.radius * 1.5 + deepShadow.offsetY + 2;
// The pick-up spring overshoots a little.
constexpr double overshootRoom = 1.1;

double positiveOr(double value, double fallback) {
    // Zero, negative and NaN values all fail the comparison and take the fallback.
    return value > 0 ? value : fallback;
}

// The picture's silhouette, black, blurred like a shadow of `radius` points.
QImage blurredSilhouette(const QImage& picture, double radius) {
    // A deep copy, as the caller still draws the original in colour.
    QImage silhouette = picture.copy();
    {
        QPainter painter(&silhouette);
        // SourceIn keeps the picture's alpha and replaces its colour, so transparent areas stay
        // transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), Qt::black);
    }
    // A shadow radius is a Gaussian of half that sigma, in pixels of the picture.
    const int kernel = BackgroundImageBlurRenderer::kernelSide(radius * 0.5 * picture.devicePixelRatio());
    // A radius of 14 at a pixel ratio of 2 asks for a sigma of 14 pixels. A kernel of 0 means
    // there is nothing to blur, and the sharp silhouette is returned.
    if (kernel == 0)
        return silhouette;
    QImage pass;
    QImage result;
    std::vector<quint32> scratch;
    BackgroundImageBlurRenderer::boxBlur(silhouette, kernel, pass, result, scratch);
    // Gives the shadow the same size in points as the picture, so both can be drawn into the same
    // rectangle.
    result.setDevicePixelRatio(picture.devicePixelRatio());
    return result;
}

} // namespace

LauncherDragPreviewView::LauncherDragPreviewView(QWidget* parent)
    : QWidget(parent) {
    // The preview lies under the pointer, so mouse events must pass through to the widgets below
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_appear.onChange = [this](const double&) {
        // Settled, the preview needs no room for the pick-up's overshoot.
        if (!m_appear.isAnimating())
            place();
        update();
    };
    place();
}

void LauncherDragPreviewView::setProps(const Props& props) {
    if (props == m_props)
        return;
    m_props = props;
    // An empty picture makes the next paintEvent render again with the new props.
    m_picture = QImage();
    place();
    update();
}

void LauncherDragPreviewView::setCenter(QPointF centerInParent) {
    if (centerInParent == m_center)
        return;
    // The cached images do not depend on the position, so a move needs no new rendering.
    m_center = centerInParent;
    place();
}

LauncherDragPreviewView::Layout LauncherDragPreviewView::layout() const {
    Layout result;
    result.iconSize = positiveOr(m_props.iconSize, defaultIconSize);
    result.labelFontSize = positiveOr(m_props.labelFontSize, defaultLabelFontSize);
    // An item without a name gets no label, and the stack then shrinks to the icon alone.
    result.showsLabel = m_props.showLabel && !m_props.item.name().isEmpty();
    if (result.showsLabel) {
        const QFontMetricsF metrics(GridBitmapWarmup::labelFont(result.labelFontSize));
        result.labelSize = QSizeF(positiveOr(m_props.labelWidth, defaultLabelWidth),
                                  std::ceil(metrics.ascent() + metrics.descent()));
    }
    // As wide as the wider of icon and label, and as high as both plus the gap. These are sizes
    // before the pick-up scale; callers apply it themselves.
    result.stackSize =
        QSizeF(std::max(result.iconSize, result.labelSize.width()),
               result.iconSize + (result.showsLabel ? labelSpacing + result.labelSize.height() : 0));
    return result;
}

QSizeF LauncherDragPreviewView::extent() const {
    const double scale = positiveOr(m_props.pickupScale, defaultPickupScale);
    const QSizeF stack = layout().stackSize;
    const double room = m_appear.isAnimating() ? overshootRoom : 1;
    // For a stack 100 wide and a pick-up scale of 1.2, the settled width is (100 + 62) * 1.2 =
    // 194.4; while the spring runs it is (110 + 62) * 1.2 = 206.4.
    return {(stack.width() * room + 2 * shadowMargin) * scale,
            (stack.height() * room + 2 * shadowMargin) * scale};
}

void LauncherDragPreviewView::place() {
    const QSizeF size = extent();
    const QPoint origin(int(std::floor(m_center.x() - size.width() * 0.5)),
                        int(std::floor(m_center.y() - size.height() * 0.5)));
    // Rounding the origin down can uncover up to a point at the far edge, which the extra 1 makes
    // up for. A span from 75.9 to 125.9 starts at 75 with a width of 51 and so reaches 126.
    setGeometry(QRect(origin, QSize(int(std::ceil(size.width())) + 1, int(std::ceil(size.height())) + 1)));
}

LauncherDragPreviewView::Geometry LauncherDragPreviewView::previewGeometry() const {
    const Layout shape = layout();
    const double pickup = positiveOr(m_props.pickupScale, defaultPickupScale);
    const double progress = m_appear.value();
    Geometry result;
    result.center = m_center;
    result.iconSize = shape.iconSize;
    result.labelFontSize = shape.labelFontSize;
    if (shape.showsLabel)
        result.labelSize = shape.labelSize;
    // Progress 0 gives appearStartScale of the pick-up scale and progress 1 the full scale; a
    // spring past 1 goes beyond it.
    result.scale = pickup * (appearStartScale + (1 - appearStartScale) * progress);
    const QSizeF scaled = shape.stackSize * result.scale;
    // Centred on the preview's centre and without the shadow margin, so it describes the visible
    // stack and not the widget.
    result.stackRect = QRectF(m_center - QPointF(scaled.width(), scaled.height()) * 0.5, scaled);
    if (const FolderInfo* folder = m_props.item.folderInfo())
        result.folderTileCount =
            int(std::min<qsizetype>(folder->apps.size(), LauncherItemButton::maximumTiles));
    return result;
}

QImage LauncherDragPreviewView::renderPicture(const Layout& shape, double scale) const {
    const double pickup = positiveOr(m_props.pickupScale, defaultPickupScale);
    // The margin is equal on all sides, so the middle of the image is also the middle of the
    // stack, and paintEvent can centre the whole image.
    const QSizeF canvasSize(shape.stackSize.width() + 2 * shadowMargin,
                            shape.stackSize.height() + 2 * shadowMargin);
    // Laid out in the stack's points and drawn enlarged, so the lifted picture stays sharp.
    QImage picture = RasterScale::canvas(canvasSize * pickup, scale);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(pickup, pickup);
    const double midX = canvasSize.width() * 0.5;
    const QRectF slot(midX - shape.iconSize * 0.5, shadowMargin, shape.iconSize, shape.iconSize);
    if (m_props.item.isFolder()) {
        FolderContainerView::paint(painter, slot, LauncherItemButton::folderTiles(m_props.item),
                                   shape.iconSize, FolderContainerView::cornerRadiusRatio, false, 1,
                                   m_props.materialOpacity, scale * pickup);
    } else if (const AppInfo* app = m_props.item.appInfo()) {
        // Requested at the enlarged size because the painter scales the slot up by the same
        // factor; an icon made for the plain size would be stretched.
        const QImage icon = IconRasterizer::shared().rasterized(
            IconSourceResolver::shared().displayIcon(*app), app->id(), shape.iconSize * pickup, scale);
        // Without an icon the slot stays empty and the label is still drawn.
        if (!icon.isNull())
            painter.drawImage(slot, icon);
    }
    if (!shape.showsLabel)
        return picture;
    const QFont font = GridBitmapWarmup::labelFont(shape.labelFontSize);
    // A name wider than the label is cut with an ellipsis before it is rasterized.
    const QString text =
        QFontMetricsF(font).elidedText(m_props.item.name(), Qt::ElideRight, shape.labelSize.width());
    const std::optional<QImage> label = FolderLabelRasterizer::shared().label(
        text, font, GridBitmapWarmup::labelColor(), shape.labelSize, scale * pickup);
    if (label) {
        const QSizeF size = label->deviceIndependentSize();
        // The label is centred in its line by its own size, which need not equal the size asked
        // for.
        const QPointF centre(midX, slot.bottom() + labelSpacing + shape.labelSize.height() * 0.5);
        painter.drawImage(QRectF(centre - QPointF(size.width(), size.height()) * 0.5, size), *label);
    }
    return picture;
}

void LauncherDragPreviewView::render() {
    const double scale = devicePixelRatioF();
    m_picture = renderPicture(layout(), scale);
    m_liftShadow = blurredSilhouette(m_picture, liftShadow.radius);
    m_deepShadow = blurredSilhouette(m_picture, deepShadow.radius);
    // The resting look, shadow beneath picture, is composed once here, so following the pointer
    // costs one image draw per paint.
    m_settled = QImage(m_picture.size(), QImage::Format_ARGB32_Premultiplied);
    m_settled.setDevicePixelRatio(m_picture.devicePixelRatio());
    m_settled.fill(Qt::transparent);
    {
        QPainter painter(&m_settled);
        painter.setOpacity(deepShadow.opacity);
        painter.drawImage(QPointF(0, deepShadow.offsetY), m_deepShadow);
        painter.setOpacity(1);
        painter.drawImage(QPointF(0, 0), m_picture);
    }
    // Remembered so that paintEvent notices a move to a screen with another pixel ratio and
    // renders again.
    m_renderedScale = scale;
}

void LauncherDragPreviewView::paintEvent(QPaintEvent*) {
    if (m_picture.isNull() || m_renderedScale != devicePixelRatioF())
        render();
    const double progress = m_appear.value();
    const QSizeF size = m_picture.deviceIndependentSize();
    // The centre is kept in the parent's coordinates, while painting uses the widget's own.
    const QPointF centre = m_center - QPointF(pos());
    QPainter painter(this);
    // Both tests are needed: a spring can pass through exactly 1 while it is still moving.
    if (progress == 1 && !m_appear.isAnimating()) {
        // At rest: one blit at whole device pixels.
        const double pixel = 1 / m_renderedScale;
        // At a ratio of 2 a pixel is 0.5 points, so an origin of 10.3 becomes 10.5; a position
        // between pixels would blur the picture.
        const QPointF origin(std::round((centre.x() - size.width() * 0.5) / pixel) * pixel,
                             std::round((centre.y() - size.height() * 0.5) / pixel) * pixel);
        painter.drawImage(origin, m_settled);
        return;
    }
    // Picking up: the picture grows to its full size while the shadow deepens from the lift's.
    const double grow = appearStartScale + (1 - appearStartScale) * progress;
    // The size may overshoot but the shadow blend may not: a progress of 1.05 would otherwise push
    // the deep shadow past its full opacity.
    const double depth = std::clamp(progress, 0.0, 1.0);
    const QRectF target(-size.width() * 0.5, -size.height() * 0.5, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const auto draw = [&](const QImage& image, double opacity, double offsetY) {
        if (opacity <= 0)
            return;
        painter.save();
        // Moving to the centre before scaling makes the image grow about its middle. The shadow
        // offset is added before the scale and so stays the same throughout.
        painter.translate(centre + QPointF(0, offsetY));
        painter.scale(grow, grow);
        painter.setOpacity(opacity);
        painter.drawImage(target, image);
        painter.restore();
    };
    // The two shadows cross-fade: at half progress the lift's is drawn at 0.05 and the deep one at
    // 0.14. The picture comes last, on top of both.
    draw(m_liftShadow, liftShadow.opacity * (1 - depth), liftShadow.offsetY);
    draw(m_deepShadow, deepShadow.opacity * depth, deepShadow.offsetY);
    draw(m_picture, 1, 0);
}

void LauncherDragPreviewView::showEvent(QShowEvent*) {
    m_appear.set(0);
    m_appear.animate(1, AppMotion::reorder);
    // Called after the spring has started, so that extent() includes the room for its overshoot.
    place();
}

void LauncherDragPreviewView::hideEvent(QHideEvent*) {
    m_appear.set(0);
}
