// The one entry point of every benchmark. Qt loads plugins (the SQL driver, image formats) and runs
// queued work only with an application object, so each benchmark runs under one; a widgets one, so
// that the surfaces can be painted (run-isolated gives it the offscreen platform).
#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
