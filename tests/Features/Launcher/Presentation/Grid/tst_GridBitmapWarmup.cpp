/*
 * Checks how launcher items are turned into a batch of bitmaps to draw ahead, and how drawing that
 * batch fills the shared icon and label caches. The batch tests only inspect what makeBatch
 * returns for given items and cell sizes. The warm-up tests hand a batch to warm and spin the
 * event loop until the completion callback has run. Both rasterizers are shared by the whole
 * process, so a test that counts drawings first waits for running warm-ups and clears the icon
 * cache.
 */
#include "Features/Launcher/Presentation/Grid/GridBitmapWarmup.h"

#include "Support/UI/BitmapWarmups.h"

#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(QList<LauncherItem>)

namespace {

// The path comes from the name and serves as the icon's cache key, so "A" is found under
// "/Apps/A.app". Tests that count drawings need a different name for each app.
AppInfo app(const QString& name) {
    QImage pixels(8, 8, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::red);
    return {name, IconImage::fromImage(pixels), QStringLiteral("/Apps/%1.app").arg(name), std::nullopt};
}

// Members are named after the folder's id and their index: folder("f", 2) holds "f-0" and "f-1".
// The order test recognises them by the paths made from these names.
FolderInfo folder(const QString& id, int members) {
    FolderInfo result{id, QStringLiteral("Folder ") + id, {}, {}};
    for (int i = 0; i < members; ++i)
        result.apps.append(app(QStringLiteral("%1-%2").arg(id).arg(i)));
    return result;
}

LauncherLayoutCells cells(double iconSize = 90) {
    LauncherLayoutCells cells;
    cells.iconSize = iconSize;
    cells.cellWidth = 72;
    cells.labelHeight = 14;
    cells.labelFontSize = 14;
    return cells;
}

} // namespace

class tst_GridBitmapWarmup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void batch_data() {
        QTest::addColumn<QList<LauncherItem>>("items");
        QTest::addColumn<double>("iconSize");
        QTest::addColumn<int>("icons");
        QTest::addColumn<int>("labels");
        const LauncherItem empty = LauncherItem::empty(QStringLiteral("e"));
        QTest::newRow("only empty cells") << QList<LauncherItem>{empty, empty} << 90.0 << 0 << 0;
        // Without an icon size the batch is empty altogether: the app has a name, yet its label is
        // left out too.
        QTest::newRow("icon size 0") << QList<LauncherItem>{LauncherItem::app(app("A"))} << 0.0 << 0 << 0;
        QTest::newRow("two apps and a hole")
            << QList<LauncherItem>{LauncherItem::app(app("A")), empty, LauncherItem::app(app("B"))} << 90.0
            << 2 << 2;
        // Each member is wanted at two sizes, so three members make 3 x 2 = 6 icons, while only
        // the folder itself has a label.
        QTest::newRow("a folder of three: one label, six icons")
            << QList<LauncherItem>{LauncherItem::folder(folder("f", 3))} << 90.0 << 6 << 1;
        // Members past the ninth are not asked for, which gives 9 x 2 = 18 icons rather than 24.
        QTest::newRow("a folder of twelve: the nine its glass shows")
            << QList<LauncherItem>{LauncherItem::folder(folder("f", 12))} << 90.0 << 18 << 1;
        QTest::newRow("an empty folder still has its label")
            << QList<LauncherItem>{LauncherItem::folder(folder("f", 0))} << 90.0 << 0 << 1;
    }

    void batch() {
        QFETCH(QList<LauncherItem>, items);
        QFETCH(double, iconSize);
        const GridBitmapWarmup::Batch batch = GridBitmapWarmup::makeBatch(items, cells(iconSize), 2);
        QTEST(int(batch.icons.size()), "icons");
        QTEST(int(batch.labels.size()), "labels");
    }

    void folderMembersComeAtBothSizesInOrder() {
        const GridBitmapWarmup::Batch batch =
            GridBitmapWarmup::makeBatch({LauncherItem::folder(folder("f", 2))}, cells(), 2);
        // The glass of a 90-point folder: side 72, inset 8, tiles of (72 - 16) / 3.
        const double tile = 56.0 / 3;
        // value(0) gives a default request when the list is empty, so a missing label fails the
        // comparison instead of reading past the end.
        QCOMPARE(batch.labels.value(0).text, QStringLiteral("Folder f"));
        QCOMPARE(batch.labels.value(0).size, QSizeF(72, 14));
        // The requests go member by member, the small tile before the full size. The whole list is
        // compared at once, so a missing, extra or misplaced request fails as well.
        const QList<std::pair<QString, double>> expected{
            {"/Apps/f-0.app", tile}, {"/Apps/f-0.app", 90}, {"/Apps/f-1.app", tile}, {"/Apps/f-1.app", 90}};
        QList<std::pair<QString, double>> actual;
        for (const auto& request : batch.icons)
            actual.append({request.key, request.pointSize});
        QCOMPARE(actual, expected);
        QCOMPARE(batch.icons.value(0).scale, 2.0);
    }

    void emptyBatchCompletesAtOnce() {
        std::optional<bool> drew;
        GridBitmapWarmup::warm({}, [&](bool drewAny) { drew = drewAny; });
        // No event loop has run since the call, so the callback must have been called before warm
        // returned.
        QCOMPARE(drew, std::optional(false));
    }

    // Asked again for what the caches hold, the warm-up draws nothing and says so; asked for more
    // than the icon cache's share, it draws what fits once and then nothing, rather than drawing the
    // rest in turns, each round pushing out the last.
    void aWarmUpDrawsOnlyWhatTheCachesLack_data() {
        QTest::addColumn<int>("apps");
        QTest::addColumn<int>("drawn");
        QTest::newRow("within the cache") << 40 << 40;
        // This row expects exactly the limit to be drawn out of 400 requests, so it holds only
        // while warmCountLimit is no more than 400.
        QTest::newRow("past its share") << 400 << int(IconRasterizer::warmCountLimit);
    }

    void aWarmUpDrawsOnlyWhatTheCachesLack() {
        QFETCH(int, apps);
        QFETCH(int, drawn);
        // An icon still being drawn for an earlier test would land in the cache after the clear
        // and add to the count.
        waitForBitmapWarmups();
        IconRasterizer& rasterizer = IconRasterizer::shared();
        rasterizer.clear();
        QList<LauncherItem> items;
        for (int i = 0; i < apps; ++i)
            items.append(LauncherItem::app(app(QStringLiteral("Lacking %1").arg(i))));
        const GridBitmapWarmup::Batch batch = GridBitmapWarmup::makeBatch(items, cells(), 1);
        // The same batch is warmed twice with no clearing in between; the count is taken anew each
        // round, so the second round must add 0.
        for (const bool first : {true, false}) {
            const quint64 before = rasterizer.drawCount();
            std::optional<bool> drew;
            GridBitmapWarmup::warm(batch, [&](bool drewAny) { drew = drewAny; });
            QTRY_VERIFY(drew.has_value());
            QCOMPARE(*drew, first);
            QCOMPARE(int(rasterizer.drawCount() - before), first ? drawn : 0);
        }
    }

    void iconsThenLabelsThenCompletionOnTheMainThread() {
        const QString longName = QStringLiteral("A name far wider than any cell of the grid");
        const QList<LauncherItem> items{LauncherItem::app(app("Warm")), LauncherItem::app(app(longName))};
        const GridBitmapWarmup::Batch batch = GridBitmapWarmup::makeBatch(items, cells(), 1);
        bool done = false;
        GridBitmapWarmup::warm(batch, [&](bool drewAny) {
            // A failed check in here leaves only the lambda. The flag then stays false, and the
            // wait below is what fails the test.
            QCOMPARE(QThread::currentThread(), qApp->thread());
            QVERIFY(drewAny);
            done = true;
        });
        QTRY_VERIFY(done);
        // The lookup has to repeat the request exactly: path, the 90 points from cells() and the
        // scale 1 given to makeBatch.
        QVERIFY(IconRasterizer::shared().cached(QStringLiteral("/Apps/Warm.app"), 90, 1).has_value());
        const auto& label = batch.labels.front();
        QVERIFY(FolderLabelRasterizer::shared()
                    .cached(label.text, label.font, label.color, label.size, label.scale)
                    .has_value());
        // A long name is cut to the cell on the warm-up's queue; a cell asks for the same text.
        const auto& cut = batch.labels.back();
        const QString shown = GridBitmapWarmup::labelText(longName, cut.font, cut.size.width());
        // U+2026 is the ellipsis. Finding it at the end proves that the name was really cut, so
        // the lookup below is not made with the full name.
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(FolderLabelRasterizer::shared()
                    .cached(shown, cut.font, cut.color, cut.size, cut.scale)
                    .has_value());
    }
};

QTEST_MAIN(tst_GridBitmapWarmup)
#include "tst_GridBitmapWarmup.moc"
