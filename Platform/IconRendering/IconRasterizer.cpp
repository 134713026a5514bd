#include "Platform/IconRendering/IconRasterizer.h"

#include "Host/Dispatch.h"
#include "Platform/IconRendering/RasterScale.h"

#include <QPainter>

#include <algorithm>

namespace {

DispatchQueue& warmQueue() {
    static DispatchQueue queue(QStringLiteral("com.korvel.icon-rasterizer.warm"));
    return queue;
}

} // namespace

IconRasterizer& IconRasterizer::shared() {
    static IconRasterizer instance;
    return instance;
}

QString IconRasterizer::entryKey(const QString& key, int pixels) {
    return key + u'#' + QString::number(pixels);
}

bool IconRasterizer::isAbsurd(const IconImage& source) {
    const QSize largest = source.size();
    return std::max(largest.width(), largest.height()) > maximumSourceSide;
}

QImage IconRasterizer::sourceBitmap(const IconImage& source, int pixels) {
    return isAbsurd(source) ? QImage() : source.image(pixels);
}

std::optional<QImage> IconRasterizer::cached(const QString& key, double pointSize, double scale) {
    if (!(pointSize > 0))
        return std::nullopt;
    return m_cache.object(entryKey(key, RasterScale::pixels(pointSize, scale)));
}

QImage IconRasterizer::rasterized(const IconImage& source, const QString& key, double pointSize,
                                  double scale) {
    if (auto drawn = draw(source, key, pointSize, scale))
        return *drawn;
    if (isAbsurd(source))
        return {};
    return source.image(RasterScale::pixels(std::max(pointSize, 0.0), scale));
}

std::optional<QImage> IconRasterizer::draw(const IconImage& source, const QString& key, double pointSize,
                                           double scale) {
    if (!(pointSize > 0) || source.width() <= 0)
        return std::nullopt;
    const int pixels = RasterScale::pixels(pointSize, scale);
    const QString entry = entryKey(key, pixels);
    if (auto hit = m_cache.object(entry))
        return hit;
    if (pixels > maximumPixels)
        return std::nullopt;
    const QImage bitmap = sourceBitmap(source, pixels);
    if (bitmap.isNull())
        return std::nullopt;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(QRectF(0, 0, pixels, pixels), bitmap, QRectF(bitmap.rect()));
    }
    image.setDevicePixelRatio(RasterScale::effectiveScale(scale));
    m_cache.setObject(entry, image, qint64(pixels) * pixels * 4);
    track(key, pixels);
    return image;
}

void IconRasterizer::track(const QString& key, int pixels) {
    std::lock_guard lock(m_cacheStateLock);
    m_trackedPixelsByKey[key].insert(pixels);
    if (m_trackedPixelsByKey.size() > trackedKeyLimit) {
        m_trackedPixelsByKey.clear();
        m_cache.removeAllObjects();
    }
}

void IconRasterizer::invalidate(const QString& key) {
    QSet<int> sizes;
    {
        std::lock_guard lock(m_cacheStateLock);
        sizes = m_trackedPixelsByKey.take(key);
    }
    for (int pixels : std::as_const(sizes))
        m_cache.removeObject(entryKey(key, pixels));
    ++m_generation;
}

void IconRasterizer::clear() {
    {
        std::lock_guard lock(m_cacheStateLock);
        m_trackedPixelsByKey.clear();
    }
    m_cache.removeAllObjects();
    ++m_generation;
}

void IconRasterizer::warmInBackground(const QList<WarmRequest>& requests, std::function<void()> completion) {
    QList<WarmRequest> batch;
    QStringList entries;
    {
        std::lock_guard lock(m_warmStateLock);
        for (const WarmRequest& request : requests) {
            const QString entry =
                entryKey(request.key, RasterScale::pixels(request.pointSize, request.scale));
            if (m_pendingWarmEntries.contains(entry))
                continue;
            m_pendingWarmEntries.insert(entry);
            batch.append(request);
            entries.append(entry);
        }
    }
    if (batch.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    warmQueue().async([this, batch, entries, completion = std::move(completion)] {
        for (const WarmRequest& request : batch)
            draw(request.image, request.key, request.pointSize, request.scale);
        {
            std::lock_guard lock(m_warmStateLock);
            for (const QString& entry : entries)
                m_pendingWarmEntries.remove(entry);
        }
        if (completion)
            DispatchQueue::main().async(completion);
    });
}
