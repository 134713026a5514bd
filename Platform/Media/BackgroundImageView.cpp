/*
 * Shows a background picture and keeps at most one render running at a time. Setters that affect
 * the bitmap put the current blur in a single slot; the render loop empties the slot, starts the
 * renderer and looks at it again when the render completes. Bitmaps arrive through display() as a
 * thumbnail or a blurred result, and painting draws them from a cached frame. Whatever changes the
 * bitmap or the scrim must clear that frame, while opacity is applied at paint time and leaves it
 * alone.
 */
#include "Platform/Media/BackgroundImageView.h"

#include "Platform/IconRendering/RasterScale.h"

#include <QPainter>

#include <cmath>

BackgroundImageView::BackgroundImageView(QWidget* parent,
                                         std::unique_ptr<BackgroundImageBlurRenderer> renderer)
    : QWidget(parent)
    , m_renderer(renderer ? std::move(renderer) : std::make_unique<BackgroundImageBlurRenderer>()) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

BackgroundImageView::~BackgroundImageView() = default;

void BackgroundImageView::setURL(const std::optional<QString>& path) {
    if (path == m_url)
        return;
    m_url = path;
    reload();
}

void BackgroundImageView::setVersion(int version) {
    if (version == m_version)
        return;
    m_version = version;
    reload();
}

void BackgroundImageView::setBlur(double blur) {
    if (blur == m_blur)
        return;
    m_blur = blur;
    scheduleRender();
}

void BackgroundImageView::setScrim(const QColor& scrim) {
    if (scrim == m_scrim)
        return;
    m_scrim = scrim;
    m_frame = QImage();
    update();
}

void BackgroundImageView::setOpacity(double opacity) {
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

std::optional<QImage> BackgroundImageView::shownBitmap() const {
    if (!m_blurred.isNull())
        return m_blurred;
    if (!m_preview.isNull())
        return m_preview;
    return std::nullopt;
}

void BackgroundImageView::reload() {
    // Must come before the render is queued: the renderer knows its picture by path alone, so a
    // new version of the same path would otherwise reuse the old thumbnail.
    m_renderer->invalidate();
    scheduleRender();
}

void BackgroundImageView::scheduleRender() {
    // A newer value overwrites a waiting one. If 0.4 and then 0.6 are set while 0.2 renders, the
    // next render uses 0.6 and 0.4 is never rendered.
    m_scheduledBlur = m_blur;
    // A view hidden by its owner renders once shown; one merely not shown yet starts at once.
    const bool hiddenByOwner = isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (!m_isRendering && !hiddenByOwner)
        runRenderLoop();
}

void BackgroundImageView::runRenderLoop() {
    // Without a path the slot stays filled, so the waiting blur is used once a path is set.
    if (!m_scheduledBlur || !m_url) {
        m_isRendering = false;
        return;
    }
    const double blur = *m_scheduledBlur;
    m_scheduledBlur.reset();
    m_isRendering = true;
    m_renderer->render(
        *m_url, blur, this, [this](const QImage& thumbnail) { display(thumbnail, false); },
        [this, blur](const std::optional<QImage>& result) {
            // No image means the picture could not be decoded, and what is on screen stays.
            if (result)
                display(*result, true);
            m_isRendering = false;
            Q_EMIT renderFinished(blur);
            runRenderLoop();
        });
}

void BackgroundImageView::display(const QImage& bitmap, bool isBlurred) {
    if (isBlurred) {
        m_blurred = bitmap;
    } else {
        // Uses the blur set now, which may be newer than the one this render began with. The old
        // blurred bitmap has to go, since shownBitmap() would prefer it to the new preview.
        m_preview = preview(bitmap, m_blur, size());
        m_blurred = QImage();
    }
    m_frame = QImage();
    update();
}

QImage BackgroundImageView::preview(const QImage& thumbnail, double blur, QSizeF viewSize) {
    if (thumbnail.isNull())
        return thumbnail;
    // Points of the view per thumbnail pixel when the thumbnail fills it.
    const double pointsPerPixel = viewSize.isEmpty() ? 1
                                                     : std::max(viewSize.width() / thumbnail.width(),
                                                                viewSize.height() / thumbnail.height());
    // Turns view points into thumbnail pixels. At blur 0.5 the radius is 20 points; a 1024 x 640
    // thumbnail filling 2048 x 1280 has 2 points per pixel, so sigma is 10. It then shrinks by 5
    // to 205 x 128, where the remaining sigma of 2 needs a box of side 3.
    const double sigma = previewRadius(blur) / pointsPerPixel;
    if (BackgroundImageBlurRenderer::kernelSide(sigma) == 0)
        return thumbnail;
    // Down to where the blur is about two pixels wide; the frame scales the preview up smoothly.
    const double shrink = std::max(1.0, sigma / 2);
    const QSize small(std::max(1, int(std::lround(thumbnail.width() / shrink))),
                      std::max(1, int(std::lround(thumbnail.height() / shrink))));
    const QImage source = thumbnail.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int kernel = BackgroundImageBlurRenderer::kernelSide(sigma / shrink);
    if (kernel == 0)
        return source;
    QImage pass(source.size(), source.format());
    QImage result(source.size(), source.format());
    std::vector<quint32> scratch;
    BackgroundImageBlurRenderer::boxBlur(source, kernel, pass, result, scratch);
    return result;
}

QImage BackgroundImageView::frame(const QImage& bitmap, QSizeF size, double scale, const QColor& scrim) {
    QImage image = RasterScale::canvas(size, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture covers the whole area and its overhang is cut equally on both sides: 1000 x 500
    // in a 400 x 400 view becomes 800 x 400, drawn from x = -200.
    const QSizeF filled = QSizeF(bitmap.size()).scaled(size, Qt::KeepAspectRatioByExpanding);
    const QRectF target(QPointF((size.width() - filled.width()) / 2, (size.height() - filled.height()) / 2),
                        filled);
    painter.drawImage(target, bitmap);
    if (scrim.alpha() > 0)
        painter.fillRect(QRectF(QPointF(0, 0), size), scrim);
    return image;
}

void BackgroundImageView::paintEvent(QPaintEvent*) {
    const std::optional<QImage> bitmap = shownBitmap();
    if (!bitmap || m_opacity <= 0)
        return;
    const double scale = devicePixelRatioF();
    // Only size and pixel ratio are checked here, as a new bitmap or scrim has already cleared the
    // frame.
    if (m_frame.isNull() || m_frame.deviceIndependentSize() != QSizeF(size()) ||
        m_frame.devicePixelRatio() != scale)
        m_frame = frame(*bitmap, size(), scale, m_scrim);
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.drawImage(QPointF(0, 0), m_frame);
}

void BackgroundImageView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Picks up a blur that was scheduled while the view was hidden.
    if (m_scheduledBlur && !m_isRendering)
        runRenderLoop();
}

void BackgroundImageView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hidden by its owner, not with its window: the frame is not needed until shown again.
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
        m_frame = QImage();
}
