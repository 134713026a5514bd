// Desktop entries: a full scan of 1,000 fixture entries (names in three languages, a theme icon
// each) against the bare cost of loading the same files with GKeyFile in one loop ("ratio" is scan
// time over that); a scan of this machine's /usr/share/applications; and the icon-theme resolution
// of 1,000 names, nothing decoded: with the index built, after refresh() (the folders checked for
// changes), and with the theme folders listed again.
#include "Features/Launcher/Application/Scanning/AppScanner.h"
#include "Host/IconTheme.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <glib.h>

#include <memory>

namespace {

constexpr int kEntries = 1000;

bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString iconName(int i) {
    return QStringLiteral("korvel-bench-%1").arg(i, 4, 10, QLatin1Char('0'));
}

// The entries in an applications folder; a hicolor theme in the data folder with a 48-pixel PNG and
// an SVG of every icon.
struct Fixture {
    QTemporaryDir root;
    QString applications;
    QStringList files;

    Fixture() {
        qputenv("XDG_DATA_DIRS", root.path().toUtf8());
        applications = root.filePath(QStringLiteral("applications"));
        const QString hicolor = root.filePath(QStringLiteral("icons/hicolor"));
        writeFile(
            hicolor + QStringLiteral("/index.theme"),
            "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n"
            "[48x48/apps]\nSize=48\nType=Threshold\n[scalable/apps]\nSize=128\nMaxSize=256\nType=Scalable\n");
        QImage image(48, 48, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QDir().mkpath(hicolor + QStringLiteral("/48x48/apps"));
        for (int i = 0; i < kEntries; ++i) {
            const QString name = QStringLiteral("App %1").arg(i, 4, 10, QLatin1Char('0'));
            const QString path = applications + QStringLiteral("/app%1.desktop").arg(i);
            writeFile(path, ("[Desktop Entry]\nType=Application\nName=" + name + "\nName[de]=" + name +
                             " de\nName[fr]=" + name + " fr\nComment=An application\nExec=true %U\nIcon=" +
                             iconName(i) + "\nCategories=Utility;\n")
                                .toUtf8());
            files.append(path);
            image.save(hicolor + QStringLiteral("/48x48/apps/") + iconName(i) + QStringLiteral(".png"));
            writeFile(hicolor + QStringLiteral("/scalable/apps/") + iconName(i) + QStringLiteral(".svg"),
                      "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'/>");
        }
    }
};

Fixture& fixture() {
    static Fixture made;
    return made;
}

qint64 loadWithKeyFile(const QStringList& files) {
    qint64 groups = 0;
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        GKeyFile* keys = g_key_file_new();
        if (g_key_file_load_from_data(keys, bytes.constData(), gsize(bytes.size()),
                                      G_KEY_FILE_KEEP_TRANSLATIONS, nullptr))
            ++groups;
        g_key_file_unref(keys);
    }
    return groups;
}

void BM_ScanDesktopEntries(benchmark::State& state) {
    Fixture& files = fixture();
    double scanSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QList<AppInfo> apps = AppScanner::scan({files.applications});
        const qint64 scanNs = clock.nsecsElapsed();
        if (apps.size() != kEntries)
            state.SkipWithError("the scan missed entries");
        clock.restart();
        benchmark::DoNotOptimize(loadWithKeyFile(files.files));
        const qint64 bareNs = clock.nsecsElapsed();
        state.SetIterationTime(double(scanNs) / 1e9);
        scanSeconds += double(scanNs) / 1e9;
        bareSeconds += double(bareNs) / 1e9;
    }
    state.counters["bare_ms"] = benchmark::Counter(bareSeconds * 1e3 / double(state.iterations()));
    state.counters["ratio"] = benchmark::Counter(bareSeconds > 0 ? scanSeconds / bareSeconds : 0);
}

void BM_ScanThisMachine(benchmark::State& state) {
    qsizetype found = 0;
    for (auto _ : state)
        found = AppScanner::scan({QStringLiteral("/usr/share/applications")}).size();
    state.counters["apps"] = benchmark::Counter(double(found));
}

// `state.range(0)`: 0 the index as built, 1 refresh() first, 2 a new index first.
void BM_ResolveThemeIcons(benchmark::State& state) {
    fixture();
    IconTheme& theme = IconTheme::shared();
    theme.setThemeName(QStringLiteral("hicolor"));
    qsizetype resolved = 0;
    for (auto _ : state) {
        if (state.range(0) == 1)
            theme.refresh();
        if (state.range(0) == 2) {
            theme.setThemeName(QString());
            theme.setThemeName(QStringLiteral("hicolor"));
        }
        resolved = 0;
        for (int i = 0; i < kEntries; ++i)
            resolved += qsizetype(theme.lookup(iconName(i)).size());
    }
    if (resolved != 2 * kEntries)
        state.SkipWithError("names without their two files");
}

} // namespace

BENCHMARK(BM_ScanDesktopEntries)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScanThisMachine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResolveThemeIcons)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
