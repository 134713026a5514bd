#pragma once

#include "Platform/IconRendering/BitmapCache.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// Draws names under icons once into small shadowed bitmaps and caches them, so that paging and
// the folder flight never lay out text during an animation. Safe to use from any thread: labels
// are drawn into QImage.
class FolderLabelRasterizer {
public:
    struct WarmRequest {
        QString text;
        QFont font;
        QColor color;
        QSizeF size;
        double scale = 1;
    };

    static constexpr qsizetype countLimit = 1200;
    static constexpr qint64 costLimit = 33554432;

    static FolderLabelRasterizer& shared();

    // The cached label bitmap, drawn and cached on a miss; none for an empty text, a size that is
    // not positive in both dimensions, or a bitmap that cannot be allocated.
    std::optional<QImage> label(const QString& text, const QFont& font, const QColor& color, QSizeF size,
                                double scale);
    // The same lookup without drawing.
    std::optional<QImage> cached(const QString& text, const QFont& font, const QColor& color, QSizeF size,
                                 double scale);

    // The single-line size of `text` in `font`.
    static QSizeF measure(const QString& text, const QFont& font);
    // The label bitmap's size in points for a requested label box.
    static QSizeF bitmapSize(QSizeF requested, const QFont& font, const QString& text);
    static QString key(const QString& text, const QFont& font, const QColor& color, int pixelsW, int pixelsH);

    void clear();

    qsizetype cachedCount() const { return m_cache.count(); }

private:
    FolderLabelRasterizer() = default;

    struct Box {
        QSizeF points;
        int pixelsW;
        int pixelsH;
    };
    static std::optional<Box> box(const QString& text, const QFont& font, QSizeF size, double scale);
    static QImage draw(const QString& text, const QFont& font, const QColor& color, const Box& box,
                       double scale);

    BitmapCache<QImage> m_cache{countLimit, costLimit};
};
