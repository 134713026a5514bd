/*
 * Decodes a picture into a small thumbnail and blurs it with repeated box averages. A render first
 * makes sure the thumbnail of its path is held, then derives the box side from the blur value and
 * runs the passes over two reused buffers. Queued renders and invalidations share that state
 * without a lock, because they touch it on one queue; callbacks are posted to the main queue.
 * Images handed out share their pixels with the held ones, so a buffer is checked for other
 * holders before it is written again.
 */
#include "Platform/Media/BackgroundImageBlurRenderer.h"

#include "Host/GuardedFile.h"

#include <QColorSpace>
#include <QImageReader>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Fixed-point reciprocal of the box side: (sum * reciprocal + half) >> 16 is sum / side, rounded.
// Sums stay below 255 x side, so the product fits 32 bits for every side a blur can ask for.
struct BoxDivisor {
    // For side 3 the reciprocal is 65537 / 3 = 21845; a full sum of 765 then gives (765 x 21845 +
    // 32768) >> 16 = 255, so white stays white.
    explicit BoxDivisor(int side)
        : reciprocal((65536u + quint32(side) / 2) / quint32(side)) {}
    uchar operator()(quint32 sum) const { return uchar((sum * reciprocal + 32768u) >> 16); }
    quint32 reciprocal;
};

// One horizontal box pass over every row, the rows' ends extended.
void horizontalPass(const QImage& source, QImage& target, int side) {
    const int width = source.width();
    const int radius = side / 2;
    const BoxDivisor divide(side);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* in = source.constScanLine(y);
        uchar* out = target.scanLine(y);
        // Clamping repeats the end pixel, so the window holds 2 x radius + 1 samples even at the
        // borders. That equals the divisor's side only when the side is odd.
        auto at = [&](int x, int channel) { return quint32(in[std::clamp(x, 0, width - 1) * 4 + channel]); };
        for (int channel = 0; channel < 4; ++channel) {
            quint32 sum = 0;
            for (int x = -radius; x <= radius; ++x)
                sum += at(x, channel);
            for (int x = 0; x < width; ++x) {
                out[x * 4 + channel] = divide(sum);
                // The window slides by one pixel for one addition and one subtraction, whatever
                // its side. With 10, 20, 30 and side 3 the sums are 40, 60, 80 and the output 13,
                // 20, 27. Adding first keeps the unsigned sum from dropping below zero. Pixels
                // behind x are still read, so the target must be another image.
                sum += at(x + radius + 1, channel);
                sum -= at(x - radius, channel);
            }
        }
    }
}

// One vertical box pass, row by row over running column sums, the columns' ends extended.
void verticalPass(const QImage& source, QImage& target, int side, std::vector<quint32>& sums) {
    const int height = source.height();
    const int bytes = source.width() * 4;
    const int radius = side / 2;
    const BoxDivisor divide(side);
    // One sum per byte of a row, so the image is read in memory order. Later passes of the same
    // width reuse the vector's storage.
    sums.assign(std::size_t(bytes), 0);
    auto row = [&](int y) { return source.constScanLine(std::clamp(y, 0, height - 1)); };
    for (int y = -radius; y <= radius; ++y) {
        const uchar* in = row(y);
        for (int i = 0; i < bytes; ++i)
            sums[std::size_t(i)] += in[i];
    }
    for (int y = 0; y < height; ++y) {
        uchar* out = target.scanLine(y);
        const uchar* entering = row(y + radius + 1);
        const uchar* leaving = row(y - radius);
        for (int i = 0; i < bytes; ++i) {
            quint32& sum = sums[std::size_t(i)];
            out[i] = divide(sum);
            sum += entering[i];
            sum -= leaving[i];
        }
    }
}

// A buffer of `like`'s size and format that may be written without copying: the one given when
// nobody else holds it, else a new one.
void makeWritable(QImage& buffer, const QImage& like) {
    // A result returned earlier may still share this buffer. Writing to it would make Qt copy the
    // old pixels first, so a new buffer is taken and the holder keeps its picture.
    if (buffer.size() != like.size() || buffer.format() != like.format() || !buffer.isDetached())
        buffer = QImage(like.size(), like.format());
}

} // namespace

BackgroundImageBlurRenderer::BackgroundImageBlurRenderer(Decoder decoder)
    : m_decoder(std::move(decoder)) {}

BackgroundImageBlurRenderer::~BackgroundImageBlurRenderer() {
    m_closing.store(true);
}

void BackgroundImageBlurRenderer::render(const QString& path, double blur, const QObject* context,
                                         std::function<void(QImage)> decoded, Completion completion) {
    QPointer<const QObject> owner(context);
    m_queue.async(
        [this, path, blur, owner, decoded = std::move(decoded), completion = std::move(completion)] {
            if (m_closing.load())
                return;
            bool fresh = false;
            const bool prepared = prepare(path, &fresh);
            if (prepared && fresh && decoded) {
                // Posted before the blur starts, so the thumbnail can be shown while the blur is
                // still running.
                DispatchQueue::main().async([owner, decoded, thumbnail = m_source] {
                    if (owner)
                        decoded(thumbnail);
                });
            }
            std::optional<QImage> result = prepared ? std::optional(blurred(blur)) : std::nullopt;
            // Runs for a failed decode too, with no image, so the caller learns that its render
            // has ended.
            DispatchQueue::main().async([owner, completion, result = std::move(result)] {
                if (owner && completion)
                    completion(result);
            });
        });
}

void BackgroundImageBlurRenderer::invalidate() {
    m_queue.async([this] { releaseSource(); });
}

std::optional<QImage> BackgroundImageBlurRenderer::renderNow(const QString& path, double blur,
                                                             bool* freshlyDecoded) {
    if (!prepare(path, freshlyDecoded))
        return std::nullopt;
    return blurred(blur);
}

bool BackgroundImageBlurRenderer::prepare(const QString& path, bool* freshlyDecoded) {
    // Only the path is compared: a file changed in place is noticed after invalidate(). A failed
    // decode leaves no path behind, so the next render tries again.
    const bool reused = m_sourcePath == path && !m_source.isNull();
    if (freshlyDecoded)
        *freshlyDecoded = !reused;
    return reused || prepareSource(path);
}

QImage BackgroundImageBlurRenderer::blurred(double blur) {
    const int side = kernelSide(sigma(blur, std::max(m_source.width(), m_source.height())));
    if (side == 0)
        return m_source;
    boxBlur(m_source, side, m_bufferB, m_bufferA, m_scratch);
    return m_bufferA;
}

bool BackgroundImageBlurRenderer::prepareSource(const QString& path) {
    releaseSource();
    std::optional<QImage> thumbnail = m_decoder(path, workingLongestSide);
    if (!thumbnail || thumbnail->isNull())
        return false;
    // The passes count on four bytes per pixel, whatever the decoder returned. Premultiplied
    // colour keeps transparent pixels from tinting their neighbours when averaged.
    m_source = thumbnail->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_bufferA = QImage(m_source.size(), m_source.format());
    m_bufferB = QImage(m_source.size(), m_source.format());
    // QImage reports a failed allocation as a null image. The path is recorded only once all three
    // images exist.
    if (m_source.isNull() || m_bufferA.isNull() || m_bufferB.isNull()) {
        releaseSource();
        return false;
    }
    m_sourcePath = path;
    return true;
}

void BackgroundImageBlurRenderer::releaseSource() {
    m_sourcePath.reset();
    m_source = m_bufferA = m_bufferB = QImage();
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<quint32>().swap(m_scratch);
}

double BackgroundImageBlurRenderer::sigma(double blur, int longestSide) {
    // NaN and both infinities count as no blur; clamping alone would let NaN through.
    const double amount = std::isfinite(blur) ? std::clamp(blur, 0.0, 1.0) : 0.0;
    return amount * longestSide * 0.035;
}

int BackgroundImageBlurRenderer::kernelSide(double sigma) {
    if (!(sigma > 0.5))
        return 0;
    // Setting the lowest bit makes the side odd, as the passes need. At blur 0.5 and 1024 pixels
    // sigma is 17.92, which gives 17; at blur 1 it is 35.84, which gives 33.
    const int d = std::max(1, int(std::floor((sigma * 3 * std::sqrt(2 * std::numbers::pi) / 4 + 0.5) * 0.5)));
    return d | 1;
}

std::optional<QImage> BackgroundImageBlurRenderer::decodeThumbnail(const QString& path, int maxPixelSize) {
    std::unique_ptr<QFile> file = GuardedFile::open(path, fileLimit);
    if (!file)
        return std::nullopt;
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMiB);
    const QSize bounds(maxPixelSize, maxPixelSize);
    const QSize size = reader.size();
    // Scaling inside the reader lets formats that support it decode fewer pixels. The bounds are
    // square, so a later quarter turn still fits, and smaller pictures are not enlarged.
    if (size.isValid() && (size.width() > maxPixelSize || size.height() > maxPixelSize))
        reader.setScaledSize(size.scaled(bounds, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Catches pictures whose size the reader could not tell before decoding.
    if (image.width() > maxPixelSize || image.height() > maxPixelSize)
        image = image.scaled(bounds, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void BackgroundImageBlurRenderer::boxBlur(const QImage& source, int kernel, QImage& passBuffer,
                                          QImage& result, std::vector<quint32>& scratch) {
    makeWritable(passBuffer, source);
    makeWritable(result, source);
    // The first round stands outside the loop because it reads the source, which must stay
    // unchanged for the next blur value. Later rounds read and overwrite the result by way of the
    // pass buffer.
    horizontalPass(source, passBuffer, kernel);
    verticalPass(passBuffer, result, kernel, scratch);
    for (int pass = 1; pass < 3; ++pass) {
        horizontalPass(result, passBuffer, kernel);
        verticalPass(passBuffer, result, kernel, scratch);
    }
}
