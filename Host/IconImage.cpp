/*
 * Supplies icons as images near a requested pixel size, touching their files only once a size or
 * an image is asked for. The factories merely record a path, a list of files or ready pixels in a
 * shared Source. For file icons, size() and image() first ask usableFallback(), which may pass the
 * call down a chain of fallbacks; otherwise image() picks a representation and decodes it.
 * Measured sizes and a decode failure are remembered under the Source's lock, but decoded pixels
 * are not, so repeated calls decode again.
 */
#include "Host/IconImage.h"

#include "Host/GuardedFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace {

// Keys start at 1, which leaves 0 for the null icon in cacheKey().
quint64 nextCacheKey() {
    static std::atomic<quint64> counter{0};
    return ++counter;
}

int longerSide(QSize size) {
    return qMax(size.width(), size.height());
}

// A reader of an icon file opened through the guard: the path may come from another program's
// bundle and name a FIFO, a device or a huge file. A file the guard refuses reads as undecodable.
struct GuardedImageReader {
    // Must stay declared before the reader, which holds a bare pointer to it: members are built in
    // this order and destroyed in reverse.
    std::unique_ptr<QFile> file;
    QImageReader reader;

    explicit GuardedImageReader(const QString& path)
        : file(GuardedFile::open(path, GuardedFile::iconLimit))
        , reader(file.get(), QFileInfo(path).suffix().toLatin1()) {}
};

bool isSvg(const QString& path) {
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive);
}

// An SVG file rendered into a square of `side` pixels, its aspect kept.
QImage renderSvg(const QString& path, int side) {
    const std::optional<QByteArray> bytes = GuardedFile::read(path, GuardedFile::iconLimit);
    // A refused or unreadable file becomes empty bytes, which the renderer finds invalid, so it
    // ends as a null image like a malformed SVG.
    QSvgRenderer renderer(bytes.value_or(QByteArray()));
    if (!renderer.isValid() || side <= 0)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(image.rect()));
    return image;
}

// The side of an .icns representation, told by its type (QImageReader::subType(): "ic10", or
// "<variant>-ic10"), so that sizing an icon decodes none of its representations.
QSize icnsTypeSize(const QByteArray& subType) {
    static const std::map<QByteArray, int> sides{
        {"icm#", 16},  {"icm4", 16},  {"icm8", 16},  {"ics#", 16},  {"ics4", 16},  {"ics8", 16},
        {"is32", 16},  {"icp4", 16},  {"ic04", 16},  {"icsb", 18},  {"ICN#", 32},  {"icl4", 32},
        {"icl8", 32},  {"il32", 32},  {"icp5", 32},  {"ic05", 32},  {"ic11", 32},  {"icsB", 36},
        {"ich#", 48},  {"ich4", 48},  {"ich8", 48},  {"ih32", 48},  {"icp6", 64},  {"ic12", 64},
        {"it32", 128}, {"ic07", 128}, {"ic08", 256}, {"ic13", 256}, {"ic09", 512}, {"ic14", 512},
        {"ic10", 1024}};
    // Without a hyphen lastIndexOf gives -1, so mid(0) keeps the whole type; an unknown type
    // yields an invalid size and the caller decodes instead.
    const auto found = sides.find(subType.mid(subType.lastIndexOf('-') + 1));
    return found == sides.end() ? QSize() : QSize(found->second, found->second);
}

} // namespace

struct IconImage::Source {
    const quint64 key = nextCacheKey();
    const QString path;
    // One file per representation; empty when `path` holds them all.
    const std::vector<Representation> files;
    // The pixels of an icon made from an image.
    const QImage rendered;
    // Guards sizes and failedToDecode. largestSize() and representationSizes() expect it to be
    // held already and must not take it, as it is not recursive.
    std::mutex lock;
    std::optional<std::vector<QSize>> sizes; // one per representation, read on first need
    std::shared_ptr<Source> fallback;
    // Set when decoding gave nothing and a fallback exists; it is not reset, so later calls go
    // straight to the fallback.
    bool failedToDecode = false;

    explicit Source(QString filePath, std::vector<Representation> representations = {}, QImage image = {})
        : path(std::move(filePath))
        , files(std::move(representations))
        , rendered(std::move(image)) {}

    QSize largestSize() {
        // Starts at -1 by -1, so even a 0 by 0 size from a failed decode replaces it;
        // usableFallback() therefore tests for empty, not just invalid.
        QSize largest;
        for (QSize size : representationSizes())
            if (size.isValid() && longerSide(size) > longerSide(largest))
                largest = size;
        return largest;
    }

    QString fileOf(int index) const { return files.empty() ? path : files[size_t(index)].path; }

    // Formats that tell a representation's size neither in a header nor by its type are decoded once
    // here to learn it, and the pixels dropped.
    const std::vector<QSize>& representationSizes() {
        if (!sizes && !files.empty()) {
            sizes.emplace();
            // A size given with the file is taken as it is; otherwise a temporary Source measures
            // the file and its first image counts. front() exists because at least one size is
            // pushed below.
            for (const Representation& file : files)
                sizes->push_back(file.size.isEmpty() ? Source(file.path).representationSizes().front()
                                                     : file.size);
        }
        // An SVG has no fixed pixel size, so a square of scalableSide stands for it unopened; a
        // broken one shows only when it is decoded.
        if (!sizes && isSvg(path))
            sizes.emplace(1, QSize(scalableSide, scalableSide));
        if (!sizes) {
            sizes.emplace();
            GuardedImageReader guarded(path);
            QImageReader& reader = guarded.reader;
            const int count = qMax(1, reader.imageCount());
            for (int i = 0; i < count; ++i) {
                // The reader already stands at image 0. A failed jump ends the list rather than
                // skipping an entry, so positions in it stay valid for jumpToImage() in decode().
                if (i > 0 && !reader.jumpToImage(i))
                    break;
                QSize size = reader.size();
                if (!size.isValid() && reader.format() == "icns")
                    size = icnsTypeSize(reader.subType());
                if (!size.isValid())
                    size = reader.read().size();
                sizes->push_back(size);
            }
        }
        return *sizes;
    }

    // Picks the smallest representation that reaches pixelSize, or the largest if none does. With
    // sides 16, 32, 128 and 512, a request for 48 climbs to 128 and stays there; 1000 ends at 512.
    static int nearestRepresentation(const std::vector<QSize>& all, int pixelSize) {
        int best = -1;
        for (int i = 0; i < int(all.size()); ++i) {
            const int side = longerSide(all[i]);
            if (best < 0) {
                best = i;
                continue;
            }
            const int bestSide = longerSide(all[best]);
            const bool bestTooSmall = bestSide < pixelSize;
            if ((bestTooSmall && side > bestSide) || (!bestTooSmall && side >= pixelSize && side < bestSide))
                best = i;
        }
        return qMax(best, 0);
    }

    // Representation `index` of size `size`, decoded at `pixelSize` on its longer side where it is
    // larger: the reader scales while it decodes, so no larger copy outlives the call.
    QImage decode(int index, QSize size, int pixelSize) const {
        const QString file = fileOf(index);
        if (isSvg(file))
            return renderSvg(file, qBound(1, pixelSize, maximumSide));
        GuardedImageReader guarded(file);
        QImageReader& reader = guarded.reader;
        // With separate files the index has already chosen the file; only a single file holding
        // several images needs a jump.
        if (files.empty() && index > 0 && !reader.jumpToImage(index))
            return {};
        // Only ever scales down. A 1000 by 2 image at 100 would become 100 by 0, so each side is
        // raised to at least 1.
        if (pixelSize > 0 && longerSide(size) > pixelSize)
            reader.setScaledSize(
                size.scaled(pixelSize, pixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        return reader.read();
    }
};

IconImage IconImage::fromFile(const QString& path, const IconImage& fallback) {
    IconImage icon;
    icon.d = std::make_shared<Source>(path);
    icon.d->fallback = fallback.d;
    return icon;
}

IconImage IconImage::fromRepresentations(const std::vector<Representation>& representations,
                                         const IconImage& fallback) {
    // Handled as a plain file so that every image inside it is considered; as a list entry only
    // its first would be.
    if (representations.size() == 1 && representations.front().size.isEmpty())
        return fromFile(representations.front().path, fallback);
    IconImage icon;
    const auto largest = std::max_element(representations.cbegin(), representations.cend(),
                                          [](const Representation& a, const Representation& b) {
                                              return longerSide(a.size) < longerSide(b.size);
                                          });
    icon.d = std::make_shared<Source>(largest == representations.cend() ? QString() : largest->path,
                                      representations);
    icon.d->fallback = fallback.d;
    return icon;
}

IconImage IconImage::fromImage(const QImage& image) {
    IconImage icon;
    icon.d = std::make_shared<Source>(QString(), std::vector<Representation>(), image);
    // Filled in at once, so size() does not try to read a file for an icon that has none.
    icon.d->sizes.emplace(1, image.size());
    return icon;
}

QSize IconImage::size() const {
    if (!d)
        return {};
    if (const IconImage fallback = usableFallback(); !fallback.isNull())
        return fallback.size();
    std::lock_guard guard(d->lock);
    return d->largestSize();
}

// Callers check d first and must not hold the lock, which is taken here. A null result means this
// icon is to be used itself, or has no fallback.
IconImage IconImage::usableFallback() const {
    IconImage fallback;
    if (!d->fallback)
        return fallback;
    std::lock_guard guard(d->lock);
    const QSize largest = d->largestSize();
    // Judged on the largest representation, so a single one beyond maximumSide sends the whole
    // icon to its fallback.
    if (largest.isEmpty() || longerSide(largest) > maximumSide || d->failedToDecode)
        fallback.d = d->fallback;
    return fallback;
}

QImage IconImage::image(int pixelSize) const {
    if (!d)
        return {};
    // Ready pixels come back in their own size, whatever pixelSize asks for.
    if (!d->rendered.isNull())
        return d->rendered;
    if (const IconImage fallback = usableFallback(); !fallback.isNull())
        return fallback.image(pixelSize);
    int index = 0;
    QSize size;
    {
        // Held only to choose the representation; index and size are copied out so that a slow
        // decode does not block other threads using this icon.
        std::lock_guard guard(d->lock);
        const std::vector<QSize>& sizes = d->representationSizes();
        index = Source::nearestRepresentation(sizes, pixelSize);
        size = sizes.empty() ? QSize() : sizes[size_t(index)];
    }
    QImage image = d->decode(index, size, pixelSize);
    if (image.isNull() && d->fallback) {
        {
            std::lock_guard guard(d->lock);
            d->failedToDecode = true;
        }
        // The flag just set makes usableFallback() return the fallback, so this moves one step
        // down the chain instead of retrying the same file.
        return usableFallback().image(pixelSize);
    }
    return image;
}

QString IconImage::sourcePath() const {
    return d ? d->path : QString();
}

quint64 IconImage::cacheKey() const {
    return d ? d->key : 0;
}
