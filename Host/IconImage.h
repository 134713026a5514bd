#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

// An app icon as the model carries it: immutable and implicitly shared, holding its source (an icon
// file, or an image already rendered) rather than pixels. Nothing is decoded until a pixel size is
// asked for; then the smallest representation at least that size is decoded at that size, through
// QImageReader's scaled read (and so under its allocation limit; an SVG file through QSvgRenderer at
// the size asked) from a file opened by GuardedFile (a regular file of at most GuardedFile::iconLimit;
// anything else reads as undecodable). The pixels are the caller's: an icon keeps only its
// representations' sizes, so thousands of icons cost next to nothing until drawn, and the bitmaps
// drawn from them live in bounded caches. Safe to copy and to read from any thread. Copies share one
// identity, `cacheKey()`; two icons made separately never compare equal, even from the same file.
class IconImage {
public:
    IconImage() = default;
    // One file per representation; an empty size is read from the file's header when needed.
    struct Representation {
        QString path;
        QSize size;
    };

    // `fallback` stands in for a source that cannot be read, is larger than maximumSide or does not
    // decode (a corrupt or hostile file); without one such a source is empty.
    static IconImage fromFile(const QString& path, const IconImage& fallback = {});
    static IconImage fromRepresentations(const std::vector<Representation>& representations,
                                         const IconImage& fallback = {});
    // No icon representation is larger than this on its longer side.
    static constexpr int maximumSide = 4096;
    // The size an SVG file offers when nothing else says: it renders sharp at any size.
    static constexpr int scalableSide = 256;
    static IconImage fromImage(const QImage& image);

    bool isNull() const { return !d; }
    // The largest representation's size, read from the file's header where the format allows (for an
    // .icns file, from its representations' types). Empty when the source cannot be read.
    QSize size() const;
    int width() const { return size().width(); }
    int height() const { return size().height(); }

    // The smallest representation at least `pixelSize` on its longer side, else the largest, decoded
    // now and scaled down to `pixelSize` on its longer side where it is larger (an SVG file rendered
    // at that size). An icon made from an image gives that image. A null image when the source cannot
    // be decoded.
    QImage image(int pixelSize) const;

    // The file the icon is read from (its largest representation's); empty for an icon made from an
    // image.
    QString sourcePath() const;
    quint64 cacheKey() const;

    friend bool operator==(const IconImage& a, const IconImage& b) { return a.cacheKey() == b.cacheKey(); }

private:
    struct Source;
    std::shared_ptr<Source> d;

    // The fallback when the source's own representations are unusable, else null.
    IconImage usableFallback() const;
};
