// Importing a 12,000 x 8,000 JPEG as the background picture: wall time and the process's peak
// memory. The source file is made in a child process, so the parent's peak is the import's own.
#include "Features/Settings/Data/FileBackgroundImageLibrary.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The pixels alone take 12,000 x 8,000 x 4 = 384,000,000 bytes, all of it charged to the child.
bool makeSource(const QString& path) {
    const pid_t child = fork();
    if (child == 0) {
        QImage image(12000, 8000, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb(x % 256, y % 256, (x ^ y) % 256);
        }
        // _exit skips the exit handlers and static destructors inherited from the parent, and does
        // not flush a second copy of its buffered output.
        _exit(QImageWriter(path, "jpeg").write(image) ? 0 : 1);
    }
    int status = 0;
    // A failed fork gives -1, and waitpid(-1) would wait for any child, so `child` is tested
    // first. A child killed by a signal fails WIFEXITED and counts as a failure.
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports kilobytes, as a high-water mark that never falls.
    return usage.ru_maxrss / 1024.0;
}

void BM_Import12000x8000(benchmark::State& state) {
    QTemporaryDir folder;
    const QString source = folder.filePath(QStringLiteral("big.jpg"));
    if (!makeSource(source)) {
        state.SkipWithError("could not write the source picture");
        return;
    }
    // Read before the first import because the mark only rises: an import that stays under it
    // leaves both counters equal.
    const double before = peakMegabytes();
    const QString destination = folder.filePath(QStringLiteral("Korvel/Background.custom.jpg"));
    for (auto _ : state) {
        if (!FileBackgroundImageLibrary::writeDownsampled(source, destination))
            state.SkipWithError("import failed");
    }
    state.counters["peak_rss_MB"] = peakMegabytes();
    state.counters["peak_rss_before_MB"] = before;
}
BENCHMARK(BM_Import12000x8000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
