// The one entry point of every benchmark. Qt loads plugins (the SQL driver, image formats) and runs
// queued work only with an application object, so each benchmark runs under one; a widgets one, so
// that the surfaces can be painted (run-isolated gives it the offscreen platform). A benchmark that
// needs another one (widgets on an X server of its own) defines makeBenchmarkApplication.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

[[gnu::weak]] std::unique_ptr<QCoreApplication> makeBenchmarkApplication(int& argc, char** argv);

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> application = makeBenchmarkApplication
                                                              ? makeBenchmarkApplication(argc, argv)
                                                              : std::make_unique<QApplication>(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
