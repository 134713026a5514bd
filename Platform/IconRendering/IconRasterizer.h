#pragma once

#include "Host/IconImage.h"
#include "Platform/IconRendering/BitmapCache.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>

// Square icon bitmaps of exactly the pixel size a view needs, drawn once per application key and
// pixel size and shared by every view. Callable from any thread: bitmaps are QImage.
class IconRasterizer {
public:
    struct WarmRequest {
        IconImage image;
        QString key; // the application key: the bundle path
        double pointSize = 0;
        double scale = 1;
    };

    static constexpr qsizetype countLimit = 600;
    static constexpr qint64 costLimit = 25165824;
    // One warm-up draws at most this share of the cache, so that what it draws pushes out neither
    // what is on screen nor what it drew itself.
    static constexpr qsizetype warmCountLimit = countLimit / 2;
    static constexpr qint64 warmCostLimit = costLimit / 2;
    // Bitmaps beyond this side are refused: no view needs them, and icons come from arbitrary bundles.
    static constexpr int maximumPixels = 4096;
    // Sources whose largest representation is beyond this side are refused without being decoded.
    static constexpr int maximumSourceSide = 4096;

    static IconRasterizer& shared();

    // The cached bitmap for (key, pixel size), drawn and cached on a miss. When nothing can be
    // drawn (no positive size, no usable source, no bitmap) the source's own image comes back and
    // nothing is cached; a source of absurd size gives a null image.
    QImage rasterized(const IconImage& source, const QString& key, double pointSize, double scale);
    // A lookup only; none when pointSize is not above 0 or nothing is cached.
    std::optional<QImage> cached(const QString& key, double pointSize, double scale);

    // Drops every cached pixel size of one application key, or of several.
    void invalidate(const QString& key);
    void invalidate(const QStringList& keys);
    void clear();
    // Counts the invalidations and clears: a view that keeps pictures made of these bitmaps draws
    // them again when it changes.
    quint64 generation() const { return m_generation.load(std::memory_order_relaxed); }

    // Draws the missing requests on the warm queue, then calls the completion on the main queue.
    // The requests come nearest first: those past the warm limits (counted over the distinct
    // entries, cached or not) are dropped. A request whose entry (key and pixel size) is already
    // queued is dropped too; with nothing queued the completion runs at once on the calling thread.
    void warmInBackground(const QList<WarmRequest>& requests, std::function<void()> completion = {});

    static QString entryKey(const QString& key, int pixels);
    // The bitmap the icon is drawn from: its smallest representation at least `pixels` wide, decoded
    // at `pixels` (a 16-pixel tile never decodes a 1024-pixel representation); none for a source of
    // absurd size.
    static QImage sourceBitmap(const IconImage& source, int pixels);
    static bool isAbsurd(const IconImage& source);

    qsizetype cachedCount() const { return m_cache.count(); }
    // How many bitmaps were drawn from their sources (each one a decode) since the program started.
    quint64 drawCount() const { return m_drawCount.load(std::memory_order_relaxed); }

private:
    IconRasterizer() = default;

    std::optional<QImage> draw(const IconImage& source, const QString& key, double pointSize, double scale);
    // The requests within the warm limits, one per entry, with their entry keys.
    static QList<std::pair<WarmRequest, QString>> withinWarmLimits(const QList<WarmRequest>& requests);

    BitmapCache<QImage> m_cache{countLimit, costLimit};
    std::mutex m_warmStateLock;
    QSet<QString> m_pendingWarmEntries;
    std::atomic<quint64> m_generation{0};
    std::atomic<quint64> m_drawCount{0};
};
