#include "Host/IconImage.h"

#include "Host/GuardedFile.h"

#include <QFileInfo>
#include <QImageReader>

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

} // namespace

struct IconImage::Source {
    const quint64 key = nextCacheKey();
    const QString path;
    std::mutex lock;
    std::optional<std::vector<QSize>> sizes; // one per representation, read on first need
    std::map<int, QImage> decoded;           // by representation index

    explicit Source(QString filePath)
        : path(std::move(filePath)) {}

    // Formats that tell a representation's size only by decoding it (ICNS among them) decode each
    // one once here; the images go to `decodedWhileSizing` when given, else they are dropped, so that
    // an icon never keeps more than the representations asked for.
    const std::vector<QSize>& representationSizes(std::map<int, QImage>* decodedWhileSizing = nullptr) {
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
        GuardedImageReader guarded(path);
        QImageReader& reader = guarded.reader;
        if (index > 0 && !reader.jumpToImage(index))
            return {};
        return reader.read();
    }
};

IconImage IconImage::fromFile(const QString& path) {
    IconImage icon;
    icon.d = std::make_shared<Source>(path);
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
    std::lock_guard guard(d->lock);
    QSize largest;
    for (QSize size : d->representationSizes())
        if (size.isValid() && longerSide(size) > longerSide(largest))
            largest = size;
    return largest;
}

QImage IconImage::image(int pixelSize) const {
    if (!d)
        return {};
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
