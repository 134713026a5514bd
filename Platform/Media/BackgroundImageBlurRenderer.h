#pragma once

#include "Host/Dispatch.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class QObject;

// Blurs one background picture off the main thread. The picture is decoded once into a thumbnail of
// at most 1024 pixels on its longest side and kept, with two working buffers and the scratch row of
// the box passes, so that a new blur value repeats only the three box passes.
class BackgroundImageBlurRenderer {
public:
    static constexpr int workingLongestSide = 1024;
    // Picture files beyond this size are refused unread; decoded pictures beyond the reader's
    // allocation limit (in MiB) are refused undecoded.
    static constexpr qint64 fileLimit = qint64(256) << 20;
    static constexpr int allocationLimitMiB = 512;

    // Decodes the picture at `path` into a thumbnail of at most `maxPixelSize` on its longest side.
    using Decoder = std::function<std::optional<QImage>(const QString& path, int maxPixelSize)>;
    using Completion = std::function<void(std::optional<QImage>)>;

    explicit BackgroundImageBlurRenderer(Decoder decoder = &decodeThumbnail);
    // Drops the renders not begun yet and waits for the one running.
    ~BackgroundImageBlurRenderer();
    BackgroundImageBlurRenderer(const BackgroundImageBlurRenderer&) = delete;
    BackgroundImageBlurRenderer& operator=(const BackgroundImageBlurRenderer&) = delete;

    // Renders on the queue. `decoded` receives the new thumbnail when this render had to decode the
    // picture, `completion` the result; both on the main queue, dropped once `context` is gone.
    void render(const QString& path, double blur, const QObject* context, std::function<void(QImage)> decoded,
                Completion completion);
    // The next render decodes the picture again.
    void invalidate();

    // The render itself, on the calling thread: the blurred thumbnail, the thumbnail itself for a
    // blur too small to show, none when the picture cannot be decoded. `freshlyDecoded` tells
    // whether the picture had to be decoded. Called only where no queued render can run.
    std::optional<QImage> renderNow(const QString& path, double blur, bool* freshlyDecoded = nullptr);

    // sigma = blur (clamped to [0, 1]) x longest side x 0.035.
    static double sigma(double blur, int longestSide);
    // The odd side of the box that approximates a Gaussian of `sigma` in three passes; 0 when sigma
    // is too small to blur (at most 0.5).
    static int kernelSide(double sigma);
    // A local regular file, decoded upright and scaled down to fit `maxPixelSize`, premultiplied ARGB
    // in sRGB; none for anything else (folders, FIFOs, devices, corrupt or oversized pictures).
    static std::optional<QImage> decodeThumbnail(const QString& path, int maxPixelSize);
    // Three box passes of side `kernel` (odd) with edge extension from `source` into `result`, through
    // `passBuffer` and `scratch`; all images of the source's size and format.
    static void boxBlur(const QImage& source, int kernel, QImage& passBuffer, QImage& result,
                        std::vector<quint32>& scratch);

private:
    // The decoded picture of `path`, decoded now unless it is the one held.
    bool prepare(const QString& path, bool* freshlyDecoded);
    // The held picture blurred by `blur` (or itself, for a blur too small to show).
    QImage blurred(double blur);
    bool prepareSource(const QString& path);
    void releaseSource();

    Decoder m_decoder;
    // Touched on the queue only (or by renderNow where nothing is queued).
    std::optional<QString> m_sourcePath;
    QImage m_source;
    QImage m_bufferA;
    QImage m_bufferB;
    std::vector<quint32> m_scratch;
    std::atomic<bool> m_closing{false};
    // Declared last: destroyed first, so queued work never outlives the buffers.
    DispatchQueue m_queue{QStringLiteral("com.korvel.backgroundImageBlur")};
};
