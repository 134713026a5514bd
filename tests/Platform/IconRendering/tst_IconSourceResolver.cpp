#include "Platform/IconRendering/IconSourceResolver.h"

#include "Support/BundleWriter.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

class tst_IconSourceResolver : public QObject {
    Q_OBJECT

    IconSourceResolver& resolver = IconSourceResolver::shared();

private Q_SLOTS:
    void init() { resolver.clear(); }

    void cachesTheWorkspaceIconByPath() {
        QTemporaryDir dir;
        const QString bundle = BundleWriter(dir.path(), QStringLiteral("Notes")).icon().write();
        const IconImage first = resolver.icon(bundle);
        QVERIFY(first.sourcePath().endsWith(QStringLiteral("/Resources/AppIcon.png")));
        QCOMPARE(first.size(), QSize(64, 64));
        QCOMPARE(resolver.icon(bundle).cacheKey(), first.cacheKey());

        resolver.invalidate(bundle);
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
        a.icon = IconImage::fromImage(QImage(4, 4, QImage::Format_ARGB32_Premultiplied));
        QCOMPARE(resolver.displayIcon(a), a.icon);
    }

    void alwaysAnswersAnIcon() {
        const IconImage icon = resolver.icon(QStringLiteral("/nowhere/Missing.app"));
        QVERIFY(!icon.isNull());
        QVERIFY(icon.width() > 0);
    }

    void keepsAtMostItsCountLimit() {
        for (int i = 0; i < IconSourceResolver::countLimit + 10; ++i)
            resolver.icon(QStringLiteral("/nowhere/%1.app").arg(i));
        QCOMPARE(resolver.cachedCount(), IconSourceResolver::countLimit);
    }
};

QTEST_MAIN(tst_IconSourceResolver)
#include "tst_IconSourceResolver.moc"
