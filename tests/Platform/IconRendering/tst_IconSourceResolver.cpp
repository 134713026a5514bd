/*
 * Tests how an app's icon is found, cached by bundle path and replaced when it cannot be used.
 * icon() asks for the icon of a path and remembers the answer; displayIcon() prefers the icon an
 * app already carries and falls back to icon() when that has no size. Real bundles are written to
 * temporary folders, some with damaged icon files, and the outcome is compared with the generic
 * application icon pixel by pixel.
 */
#include "Platform/IconRendering/IconSourceResolver.h"

#include "Host/Workspace.h"
#include "Platform/AppCatalog/InstalledAppDescriptor.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/SystemAppWatcher/AppFileWatcher.h"

#include "Support/BundleWriter.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A PNG of noise, so that its image data is long enough to be cut in the middle.
QByteArray noisePng(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    // The fixed seed gives the same noise on every run, so the truncated file is cut at the same
    // place each time.
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate());
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

class tst_IconSourceResolver : public QObject {
    Q_OBJECT

    IconSourceResolver& resolver = IconSourceResolver::shared();

private Q_SLOTS:
    // The resolver is shared, so entries of an earlier test would upset the counts below.
    void init() { resolver.clear(); }

    void cachesTheWorkspaceIconByPath() {
        QTemporaryDir dir;
        const QString bundle = BundleWriter(dir.path(), QStringLiteral("Notes")).icon().write();
        const IconImage first = resolver.icon(bundle);
        QVERIFY(first.sourcePath().endsWith(QStringLiteral("/Resources/AppIcon.png")));
        QCOMPARE(first.size(), QSize(64, 64));
        // Equal cache keys show that the second call returned the remembered icon and did not load
        // it again.
        QCOMPARE(resolver.icon(bundle).cacheKey(), first.cacheKey());

        resolver.invalidate(bundle);
        // The file has not changed, so a different key can only mean that the icon was loaded
        // anew.
        QVERIFY(resolver.icon(bundle).cacheKey() != first.cacheKey());
        QCOMPARE(resolver.cachedCount(), 1);
        resolver.clear();
        QCOMPARE(resolver.cachedCount(), 0);
    }

    void displayIconFallsBackToTheWorkspaceIconWhenTheIconHasNoSize() {
        AppInfo a{QStringLiteral("A"), IconImage(), QStringLiteral("/nowhere/A.app"), std::nullopt};
        const IconImage fallback = resolver.displayIcon(a);
        QVERIFY(fallback.width() > 0 && fallback.height() > 0);
        QCOMPARE(fallback, resolver.icon(a.url));
        // Even 4 by 4 pixels count as a size, so the app's own icon is now returned and the
        // fallback is not used.
        a.icon = IconImage::fromImage(QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(resolver.displayIcon(a), a.icon);
    }

    // Whatever the bundle's icon file holds, every surface draws its icon from displayIcon(): one
    // that does not decode draws as the generic icon, exactly as a bundle without an icon file.
    void iconFilesThatDoNotDecodeDrawAsTheGenericIcon_data() {
        QTest::addColumn<QByteArray>("contents");
        const QByteArray png = noisePng(64);
        // The signature and the header chunk: the reader learns a size, then finds no image data.
        const QByteArray header = png.left(33);
        // A null array stands for no file at all, while the next row's array is empty but not null
        // and stands for a file of zero bytes. The test tells them apart with isNull(), so the two
        // must not be merged.
        QTest::newRow("no icon file") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("truncated") << png.left(png.size() / 2);
        QTest::newRow("header and garbage") << header + QByteArray(4096, '\x5a');
    }

    void iconFilesThatDoNotDecodeDrawAsTheGenericIcon() {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        BundleWriter writer(dir.path(), QStringLiteral("Broken"));
        // The writer first adds a valid icon, so that the bundle refers to one; its contents are
        // then overwritten below.
        if (!contents.isNull())
            writer.icon();
        const QString bundle = writer.write();
        QVERIFY(!bundle.isEmpty());
        if (!contents.isNull()) {
            QFile file(bundle + QStringLiteral("/Contents/Resources/AppIcon.png"));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(contents), contents.size());
        }
        const IconImage generic = Workspace::genericApplicationIcon();
        const AppInfo app = AppFileWatcher::descriptor(bundle).appInfo();
        const IconImage shown = resolver.displayIcon(app);
        // Several sizes are compared because an icon may answer each from a different
        // representation.
        for (const int pixels : {32, 64, 256})
            QCOMPARE(shown.image(pixels), generic.image(pixels));
        QCOMPARE(shown.size(), generic.size());
        IconRasterizer& rasterizer = IconRasterizer::shared();
        // Both draws have to be fresh: the "generic" key is the same in all rows, so an entry from
        // a previous row could answer for it.
        rasterizer.clear();
        // Different keys keep the second call from simply returning the first call's bitmap.
        QCOMPARE(rasterizer.rasterized(shown, app.url, 48, 2),
                 rasterizer.rasterized(generic, QStringLiteral("generic"), 48, 2));
        QCOMPARE(resolver.icon(bundle).image(64), generic.image(64));
    }

    void alwaysAnswersAnIcon() {
        const IconImage icon = resolver.icon(QStringLiteral("/nowhere/Missing.app"));
        QVERIFY(!icon.isNull());
        QVERIFY(icon.width() > 0);
    }

    void keepsAtMostItsCountLimit() {
        // The paths are distinct and lead to no bundle, yet their icons are cached as well. Ten
        // more than the limit are asked for, so ten entries have to be dropped.
        for (int i = 0; i < IconSourceResolver::countLimit + 10; ++i)
            resolver.icon(QStringLiteral("/nowhere/%1.app").arg(i));
        QCOMPARE(resolver.cachedCount(), IconSourceResolver::countLimit);
    }
};

QTEST_MAIN(tst_IconSourceResolver)
#include "tst_IconSourceResolver.moc"
