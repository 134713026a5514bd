/*
 * Scales icons into square bitmaps and caches them by application key and pixel size. rasterized()
 * and background warming both draw through draw(), which fills the cache that cached() reads.
 * Invalidating or clearing drops entries and advances the generation counter. Warming first trims
 * its requests to a count and cost limit, then skips entries another batch is already handling.
 */
#include "Platform/IconRendering/IconRasterizer.h"

#include "Host/Dispatch.h"
#include "Platform/IconRendering/RasterScale.h"

#include <QPainter>

#include <algorithm>

namespace {

qint64 bitmapCost(int pixels) {
    return qint64(pixels) * pixels * 4;
}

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
    // Judged by the reported size alone, before any bitmap is requested from the source.
    return std::max(largest.width(), largest.height()) > maximumSourceSide;
}

QImage IconRasterizer::sourceBitmap(const IconImage& source, int pixels) {
    return isAbsurd(source) ? QImage() : source.image(pixels);
}

std::optional<QImage> IconRasterizer::cached(const QString& key, double pointSize, double scale) {
    // Written as a negation so that NaN is turned away too.
    if (!(pointSize > 0))
        return std::nullopt;
    return m_cache.object(entryKey(key, RasterScale::pixels(pointSize, scale)));
}

QImage IconRasterizer::rasterized(const IconImage& source, const QString& key, double pointSize,
                                  double scale) {
    // When nothing could be drawn, the source's own image is returned uncached, or an empty image
    // if the source is oversized.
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
    // The cache is asked before the size limit and before the source, so a hit costs no rendering.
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
        // The whole bitmap is stretched onto the square, whatever its proportions.
        painter.drawImage(QRectF(0, 0, pixels, pixels), bitmap, QRectF(bitmap.rect()));
    }
    // Set after painting, so the drawing above works in plain pixels; from here on the image
    // measures pointSize when shown.
    image.setDevicePixelRatio(RasterScale::effectiveScale(scale));
    m_cache.setObject(entry, image, bitmapCost(pixels));
    ++m_drawCount;
    return image;
}

void IconRasterizer::invalidate(const QString& key) {
    invalidate(QStringList{key});
}

// An entry's key is the application key, '#', then the pixel size: the part before the last '#'.
void IconRasterizer::invalidate(const QStringList& keys) {
    const QSet<QString> dropped(keys.cbegin(), keys.cend());
    // Every cached size of an application goes at once. Cutting at the last '#' allows one inside
    // the key itself: "a#b#64" belongs to "a#b".
    m_cache.removeObjectsIf(
        [&dropped](const QString& entry) { return dropped.contains(entry.left(entry.lastIndexOf(u'#'))); });
    ++m_generation;
}

void IconRasterizer::clear() {
    m_cache.removeAllObjects();
    ++m_generation;
}

QList<std::pair<IconRasterizer::WarmRequest, QString>>
IconRasterizer::withinWarmLimits(const QList<WarmRequest>& requests) {
    QList<std::pair<WarmRequest, QString>> kept;
    QSet<QString> seen;
    qint64 cost = 0;
    for (const WarmRequest& request : requests) {
        const int pixels = RasterScale::pixels(request.pointSize, request.scale);
        const QString entry = entryKey(request.key, pixels);
        // A repeated entry is skipped before its cost is added, so duplicates use up none of the
        // limits.
        if (seen.contains(entry))
            continue;
        cost += bitmapCost(pixels);
        // Stops at the first request that does not fit, even if a later one is smaller, so callers
        // should put the most important icons first. A 128-pixel icon adds 128 * 128 * 4 = 65536.
        if (kept.size() >= warmCountLimit || cost > warmCostLimit)
            break;
        seen.insert(entry);
        kept.append({request, entry});
    }
    return kept;
}

void IconRasterizer::warmInBackground(const QList<WarmRequest>& requests, std::function<void()> completion) {
    QList<WarmRequest> batch;
    QStringList entries;
    {
        std::lock_guard lock(m_warmStateLock);
        for (const auto& [request, entry] : withinWarmLimits(requests)) {
            // Left to the batch that already claimed it, so overlapping calls do not draw the same
            // icon twice.
            if (m_pendingWarmEntries.contains(entry))
                continue;
            m_pendingWarmEntries.insert(entry);
            batch.append(request);
            entries.append(entry);
        }
    }
    // With nothing left to draw, completion runs at once on the caller's thread, even if another
    // batch is still working on these entries.
    if (batch.isEmpty()) {
        if (completion)
            completion();
        return;
    }
    // The task captures `this`, so the rasterizer must outlive it. Drawing happens outside the
    // warm lock, which keeps other callers from waiting on it.
    warmQueue().async([this, batch, entries, completion = std::move(completion)] {
        for (const WarmRequest& request : batch)
            draw(request.image, request.key, request.pointSize, request.scale);
        {
            // Entries are released whether or not their drawing succeeded, so a failed icon can be
            // requested again.
            std::lock_guard lock(m_warmStateLock);
            for (const QString& entry : entries)
                m_pendingWarmEntries.remove(entry);
        }
        if (completion)
            DispatchQueue::main().async(completion);
    });
}
