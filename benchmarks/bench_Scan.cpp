// A full scan of 1,000, 5,000 and 10,000 bundles (Info.plist, three lproj folders with
// InfoPlist.strings, an icon each) spread over three search folders, against the bare cost of
// reading what a scan cannot avoid reading: each Info.plist and the one InfoPlist.strings the names
// come from (icons are never decoded by a scan), each opened and read whole with plain open() and
// read(). Warm: the files are in the page cache; cold: every cache the benchmark may drop is dropped
// before each scan and before each bare read: as root all of the kernel's (pages, directory entries
// and inodes, through /proc/sys/vm/drop_caches), otherwise only the fixture files' pages
// (posix_fadvise), which leaves the directories cached; the label says which. The "ratio" counter is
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
#include <vector>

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
    std::vector<QByteArray> mustRead; // Info.plist and the naming InfoPlist.strings of every bundle
    QStringList written;              // every file of the fixture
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
        fixture->mustRead.push_back(QFile::encodeName(contents + QStringLiteral("/Info.plist")));
        add(contents + QStringLiteral("/MacOS/run"), "#!/bin/sh\n");
        for (const QString& lang : kLanguages) {
            const QString lproj = resources + u'/' + lang + QStringLiteral(".lproj");
            QDir().mkpath(lproj);
            const QString strings = lproj + QStringLiteral("/InfoPlist.strings");
            add(strings, ("\"CFBundleDisplayName\" = \"" + displayName(name, lang) + "\";\n").toUtf8());
            if (lang == kNamedBy)
                fixture->mustRead.push_back(QFile::encodeName(strings));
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

// Drops every cache the kernel lets this process drop: all of them as root, else the files' pages.
// Answers what it did.
const char* evict(const QStringList& files) {
    ::sync();
    if (QFile dropCaches(QStringLiteral("/proc/sys/vm/drop_caches"));
        dropCaches.open(QIODevice::WriteOnly) && dropCaches.write("3\n") == 2 && dropCaches.flush())
        return "cold: all caches dropped (drop_caches)";
    for (const QString& path : files) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
    return "cold: the files' pages dropped (posix_fadvise; directories stay cached)";
}

// The floor: each file opened and read to its end with the system calls alone.
qint64 bareRead(const std::vector<QByteArray>& files) {
    qint64 total = 0;
    char buffer[65536];
    for (const QByteArray& path : files) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            total += got;
        ::close(fd);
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
            state.SetLabel(evict(files.written));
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
