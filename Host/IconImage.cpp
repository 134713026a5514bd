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

QImage renderSvg(const QString& path, QSize size) {
    const std::optional<QByteArray> bytes = GuardedFile::read(path, GuardedFile::iconLimit);
    QSvgRenderer renderer(bytes.value_or(QByteArray()));
    if (!renderer.isValid() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

} // namespace

struct IconImage::Source {
    const quint64 key = nextCacheKey();
    const QString path;
    // One file per representation; empty when `path` holds them all.
    const std::vector<Representation> files;
    std::mutex lock;
    std::optional<std::vector<QSize>> sizes; // one per representation, read on first need
    std::map<int, QImage> decoded;           // by representation index
    std::shared_ptr<Source> fallback;
    bool failedToDecode = false;

    explicit Source(QString filePath, std::vector<Representation> representations = {})
        : path(std::move(filePath))
        , files(std::move(representations)) {}

    QSize largestSize() {
        QSize largest;
        for (QSize size : representationSizes())
            if (size.isValid() && longerSide(size) > longerSide(largest))
                largest = size;
        return largest;
    }

    QString fileOf(int index) const { return files.empty() ? path : files[size_t(index)].path; }

    // Formats that tell a representation's size only by decoding it (ICNS among them) decode each
    // one once here; the images go to `decodedWhileSizing` when given, else they are dropped, so that
    // an icon never keeps more than the representations asked for.
    const std::vector<QSize>& representationSizes(std::map<int, QImage>* decodedWhileSizing = nullptr) {
        if (!sizes && !files.empty()) {
            sizes.emplace();
            for (const Representation& file : files)
                sizes->push_back(file.size.isEmpty() ? Source(file.path).representationSizes().front()
                                                     : file.size);
        }
        if (!sizes && isSvg(path))
            sizes.emplace(1, QSize(scalableSide, scalableSide));
        if (!sizes) {
            sizes.emplace();
            GuardedImageReader guarded(path);
            QImageReader& reader = guarded.reader;
            const int count = qMax(1, reader.imageCount());
            for (int i = 0; i < count; ++i) {
                if (i > 0 && !reader.jumpToImage(i))
                    break;
                QSize size = reader.size();
                if (!size.isValid()) {
                    QImage image = reader.read();
                    size = image.size();
                    if (decodedWhileSizing)
                        decodedWhileSizing->emplace(i, std::move(image));
                }
                sizes->push_back(size);
            }
        }
        return *sizes;
    }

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

    QImage decode(int index) {
        const QString file = fileOf(index);
        if (isSvg(file))
            return renderSvg(file, (*sizes)[size_t(index)]);
        GuardedImageReader guarded(file);
        QImageReader& reader = guarded.reader;
        if (files.empty() && index > 0 && !reader.jumpToImage(index))
            return {};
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
    icon.d = std::make_shared<Source>(QString());
    icon.d->sizes.emplace(1, image.size());
    icon.d->decoded.emplace(0, image);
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

IconImage IconImage::usableFallback() const {
    IconImage fallback;
    if (!d->fallback)
        return fallback;
    std::lock_guard guard(d->lock);
    const QSize largest = d->largestSize();
    if (largest.isEmpty() || longerSide(largest) > maximumSide || d->failedToDecode)
        fallback.d = d->fallback;
    return fallback;
}

QImage IconImage::image(int pixelSize) const {
    if (!d)
        return {};
    if (const IconImage fallback = usableFallback(); !fallback.isNull())
        return fallback.image(pixelSize);
    QImage image = decoded(pixelSize);
    if (image.isNull() && d->fallback) {
        {
            std::lock_guard guard(d->lock);
            d->failedToDecode = true;
        }
        return usableFallback().image(pixelSize);
    }
    return image;
}

QImage IconImage::decoded(int pixelSize) const {
    std::lock_guard guard(d->lock);
    std::map<int, QImage> decodedWhileSizing;
    const int index = Source::nearestRepresentation(d->representationSizes(&decodedWhileSizing), pixelSize);
    auto found = d->decoded.find(index);
    if (found == d->decoded.end()) {
        const auto sized = decodedWhileSizing.find(index);
        QImage image = sized != decodedWhileSizing.end() ? std::move(sized->second) : d->decode(index);
        found = d->decoded.emplace(index, std::move(image)).first;
    }
    return found->second;
}

QString IconImage::sourcePath() const {
    return d ? d->path : QString();
}

quint64 IconImage::cacheKey() const {
    return d ? d->key : 0;
}
