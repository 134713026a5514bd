// A full scan of 1,000 and 5,000 bundles (Info.plist, three lproj folders with InfoPlist.strings,
// an icon each) spread over three search folders, against the bare cost of reading the same files in
// one loop. The "ratio" counter is scan time over bare-read time (icons are never decoded by a scan).
#include "Features/Launcher/Application/Scanning/AppScanner.h"
#include "Host/PropertyList.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

const QStringList kLanguages{"de", "en", "fr"};

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray iconBytes() {
    QImage image(128, 128, QImage::Format_ARGB32);
    image.fill(qRgba(40, 120, 220, 255));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Fixture {
    QTemporaryDir root;
    QStringList folders;
    QStringList files; // every file a scan could read, for the bare loop
};

std::unique_ptr<Fixture> makeFixture(int bundles) {
    auto fixture = std::make_unique<Fixture>();
    const QByteArray icon = iconBytes();
    for (int f = 0; f < 3; ++f)
        fixture->folders.append(fixture->root.filePath(QStringLiteral("Folder%1").arg(f)));
    for (int i = 0; i < bundles; ++i) {
        const QString name = QStringLiteral("App %1").arg(i, 5, 10, QLatin1Char('0'));
        const QString contents = fixture->folders[i % 3] + u'/' + name + QStringLiteral(".app/Contents");
        const QString resources = contents + QStringLiteral("/Resources");
        QDir().mkpath(contents + QStringLiteral("/MacOS"));
        const QVariantMap info{{"CFBundleIdentifier", "com.example.app" + QString::number(i)},
                               {"CFBundleName", name},
                               {"CFBundleExecutable", "run"},
                               {"CFBundleIconFile", "AppIcon"},
                               {"CFBundleDevelopmentRegion", "en"}};
        writeFile(contents + QStringLiteral("/Info.plist"),
                  PropertyList::serialize(info, PropertyList::Format::Xml));
        writeFile(contents + QStringLiteral("/MacOS/run"), "#!/bin/sh\n");
        fixture->files.append(contents + QStringLiteral("/Info.plist"));
        for (const QString& lang : kLanguages) {
            const QString lproj = resources + u'/' + lang + QStringLiteral(".lproj");
            QDir().mkpath(lproj);
            const QString strings = lproj + QStringLiteral("/InfoPlist.strings");
            writeFile(strings, ("\"CFBundleDisplayName\" = \"" + name + " " + lang + "\";\n").toUtf8());
            fixture->files.append(strings);
        }
        writeFile(resources + QStringLiteral("/AppIcon.png"), icon);
        fixture->files.append(resources + QStringLiteral("/AppIcon.png"));
    }
    return fixture;
}

Fixture& fixture(int bundles) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& entry = made[bundles];
    if (!entry)
        entry = makeFixture(bundles);
    return *entry;
}

qint64 bareRead(const QStringList& files) {
    qint64 total = 0;
    for (const QString& path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            total += file.readAll().size();
    }
    return total;
}

void BM_FullScan(benchmark::State& state) {
    const int bundles = int(state.range(0));
    Fixture& files = fixture(bundles);
    double scanSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QList<AppInfo> apps = AppScanner::scan(files.folders);
        const qint64 scanNs = clock.nsecsElapsed();
        if (apps.size() != bundles)
            state.SkipWithError("the scan missed bundles");
        clock.restart();
        benchmark::DoNotOptimize(bareRead(files.files));
        const qint64 bareNs = clock.nsecsElapsed();
        state.SetIterationTime(double(scanNs) / 1e9);
        scanSeconds += double(scanNs) / 1e9;
        bareSeconds += double(bareNs) / 1e9;
    }
    state.counters["bare_ms"] = benchmark::Counter(bareSeconds * 1e3 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(bareSeconds > 0 ? scanSeconds / bareSeconds : 0);
}

} // namespace

BENCHMARK(BM_FullScan)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
