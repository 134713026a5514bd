// A full scan of 1,000, 5,000 and 10,000 bundles (Info.plist, three lproj folders with
// InfoPlist.strings, an icon each) spread over three search folders, against the bare cost of
// reading what a scan cannot avoid reading: each Info.plist and the one InfoPlist.strings the names
// come from (icons are never decoded by a scan). Warm: the files are in the page cache; cold: it is
// emptied of the fixture's files before each scan and before each bare read. The "ratio" counter is
// scan time over bare-read time, both measured in the same iteration.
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

#include <fcntl.h>
#include <unistd.h>

namespace {

const QStringList kLanguages{"de", "en", "fr"};
// With no preferred language the names come from the development localization.
const QString kNamedBy = QStringLiteral("en");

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
    QStringList mustRead; // Info.plist and the naming InfoPlist.strings of every bundle
    QStringList written;  // every file of the fixture
};

QString displayName(const QString& name, const QString& language) {
    return name + u' ' + language;
}

std::unique_ptr<Fixture> makeFixture(int bundles) {
    auto fixture = std::make_unique<Fixture>();
    const QByteArray icon = iconBytes();
    for (int f = 0; f < 3; ++f)
        fixture->folders.append(fixture->root.filePath(QStringLiteral("Folder%1").arg(f)));
    const auto add = [&](const QString& path, const QByteArray& bytes) {
        writeFile(path, bytes);
        fixture->written.append(path);
    };
    for (int i = 0; i < bundles; ++i) {
        const QString name = QStringLiteral("App %1").arg(i, 5, 10, QLatin1Char('0'));
        const QString contents = fixture->folders[i % 3] + u'/' + name + QStringLiteral(".app/Contents");
        const QString resources = contents + QStringLiteral("/Resources");
        QDir().mkpath(contents + QStringLiteral("/MacOS"));
        const QVariantMap info{{"CFBundleIdentifier", "com.example.app" + QString::number(i)},
                               {"CFBundleName", name},
                               {"CFBundleExecutable", "run"},
                               {"CFBundleIconFile", "AppIcon"},
                               {"CFBundleDevelopmentRegion", kNamedBy}};
        add(contents + QStringLiteral("/Info.plist"),
            PropertyList::serialize(info, PropertyList::Format::Xml));
        fixture->mustRead.append(contents + QStringLiteral("/Info.plist"));
        add(contents + QStringLiteral("/MacOS/run"), "#!/bin/sh\n");
        for (const QString& lang : kLanguages) {
            const QString lproj = resources + u'/' + lang + QStringLiteral(".lproj");
            QDir().mkpath(lproj);
            const QString strings = lproj + QStringLiteral("/InfoPlist.strings");
            add(strings, ("\"CFBundleDisplayName\" = \"" + displayName(name, lang) + "\";\n").toUtf8());
            if (lang == kNamedBy)
                fixture->mustRead.append(strings);
        }
        add(resources + QStringLiteral("/AppIcon.png"), icon);
    }
    // Written back, so that the page cache can let go of the files.
    ::sync();
    return fixture;
}

Fixture& fixture(int bundles) {
    static std::map<int, std::unique_ptr<Fixture>> made;
    auto& entry = made[bundles];
    if (!entry)
        entry = makeFixture(bundles);
    return *entry;
}

// Drops the files' pages from the page cache.
void evict(const QStringList& files) {
    for (const QString& path : files) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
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

// The scan found every bundle, named from the strings file the bare read reads.
bool namedAsExpected(const QList<AppInfo>& apps, int bundles) {
    if (apps.size() != bundles)
        return false;
    for (const AppInfo& app : apps) {
        if (!app.name.endsWith(u' ' + kNamedBy))
            return false;
    }
    return true;
}

void BM_FullScan(benchmark::State& state) {
    const int bundles = int(state.range(0));
    const bool cold = state.range(1) != 0;
    Fixture& files = fixture(bundles);
    double scanSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        if (cold)
            evict(files.written);
        QElapsedTimer clock;
        clock.start();
        const QList<AppInfo> apps = AppScanner::scan(files.folders);
        const qint64 scanNs = clock.nsecsElapsed();
        if (!namedAsExpected(apps, bundles))
            state.SkipWithError("the scan missed bundles or named them from another file");
        if (cold)
            evict(files.written);
        clock.restart();
        benchmark::DoNotOptimize(bareRead(files.mustRead));
        const qint64 bareNs = clock.nsecsElapsed();
        state.SetIterationTime(double(scanNs) / 1e9);
        scanSeconds += double(scanNs) / 1e9;
        bareSeconds += double(bareNs) / 1e9;
    }
    state.counters["bare_ms"] = benchmark::Counter(bareSeconds * 1e3 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(bareSeconds > 0 ? scanSeconds / bareSeconds : 0);
}

} // namespace

BENCHMARK(BM_FullScan)
    ->ArgNames({"bundles", "cold"})
    ->ArgsProduct({{1000, 5000, 10000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
