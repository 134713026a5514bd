/*
 * Tests how a flat list of items is cut into pages, when the row of page dots is shown, and how
 * each dot looks during a swipe. The slicer also turns the preferences and the item count into a
 * deck of pages, which isShown then judges together with the same preferences and the current
 * page. The look of the row is worked out from plain numbers alone. No test makes a widget, so the
 * program runs without a GUI application.
 */
#include "Features/Launcher/Presentation/Grid/LauncherPageDotsModel.h"
#include "Features/Launcher/Presentation/Grid/LauncherPageSlicer.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/UserDefaults.h"

#include <QDir>
#include <QTest>

namespace {

// Each hole carries its index in the list as its token, so a test can tell from an item where it
// stood before slicing.
QList<LauncherItem> holes(int count) {
    QList<LauncherItem> items;
    for (int i = 0; i < count; ++i)
        items.append(LauncherItem::empty(QString::number(i)));
    return items;
}

QList<int> pageSizes(const QList<QList<LauncherItem>>& pages) {
    QList<int> sizes;
    for (const auto& page : pages)
        sizes.append(int(page.size()));
    return sizes;
}

} // namespace

class tst_LauncherPageDotsModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void slicing_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QList<int>>("sizes");
        QTest::newRow("no items") << 0 << 35 << QList<int>{};
        // A page size of 0 gives no pages at all, rather than one page with all ten items.
        QTest::newRow("no page size") << 10 << 0 << QList<int>{};
        QTest::newRow("exactly one page") << 35 << 35 << QList<int>{35};
        QTest::newRow("a short last page") << 80 << 35 << QList<int>{35, 35, 10};
    }

    void slicing() {
        QFETCH(int, count);
        QFETCH(int, perPage);
        const QList<QList<LauncherItem>> pages = LauncherPageSlicer::pages(holes(count), perPage);
        QTEST(pageSizes(pages), "sizes");
        // The second page has to begin where the first one ended: with 80 items at 35 a page, its
        // first token is "35". Lists that give a single page or none have nothing to check here.
        if (pages.size() > 1)
            QCOMPARE(*pages[1].front().emptyToken(), QString::number(perPage));
    }

    void visibility_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("library");
        QTest::addColumn<QString>("navigation");
        QTest::addColumn<bool>("indicator");
        QTest::addColumn<int>("currentPage");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<bool>("shown");
        // 16 cells per page.
        QTest::newRow("one page") << 10 << true << false << "pagination" << true << 0 << 1 << false;
        // The slicer makes no page of an empty list, but the deck still counts one, so the grid
        // always has a page to stand on.
        QTest::newRow("no items count as one page")
            << 0 << true << false << "pagination" << true << 0 << 1 << false;
        // 40 items at 16 a page fill 16 + 16 + 8, hence three pages.
        QTest::newRow("three pages") << 40 << true << false << "pagination" << true << 0 << 3 << true;
        QTest::newRow("one grid page and the library")
            << 10 << true << true << "pagination" << true << 0 << 2 << true;
        // The library comes after the single grid page, at index 1. The dots are hidden there
        // although the deck has two pages.
        QTest::newRow("on the library page") << 10 << true << true << "pagination" << true << 1 << 2 << false;
        QTest::newRow("scroll mode") << 40 << true << false << "scroll" << true << 0 << 3 << false;
        QTest::newRow("an unknown mode pages") << 40 << true << false << "sideways" << true << 0 << 3 << true;
        QTest::newRow("indicator off") << 40 << true << false << "pagination" << false << 0 << 3 << false;
        // With the grid off, its 40 items add no pages. The library's single page remains, and one
        // page needs no dots.
        QTest::newRow("library alone") << 40 << false << true << "pagination" << true << 0 << 1 << false;
    }

    void visibility() {
        QFETCH(int, items);
        QFETCH(bool, grid);
        QFETCH(bool, library);
        QFETCH(QString, navigation);
        QFETCH(bool, indicator);
        QFETCH(int, currentPage);
        // All rows name the same file, so the preferences are set again below instead of being
        // left to what it may hold.
        UserDefaults defaults(QDir::temp().filePath(QStringLiteral("dots-defaults.json")));
        LauncherPreferences preferences(std::make_unique<LauncherPreferencesStore>(defaults));
        preferences.setGridColumns(4);
        preferences.setGridRows(4);
        preferences.setShowsAppGrid(grid);
        preferences.setShowsAppLibrary(library);
        preferences.setNavigationMode(navigation);
        preferences.setShowPageIndicator(indicator);
        const WorkspaceDeck deck = LauncherPageSlicer::deck(preferences, items);
        QTEST(deck.pageCount(), "pageCount");
        QTEST(LauncherPageDotsModel::isShown(preferences, deck, currentPage), "shown");
    }

    void row_data() {
        QTest::addColumn<int>("currentPage");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<double>("offset");
        QTest::addColumn<double>("pageWidth");
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<QList<double>>("scales");
        QTest::addColumn<double>("opacity");
        // A dot's scale is 0.82 + 0.36 x weight, so the current dot with weight 1 stands at 1.18
        // and the others at 0.82.
        QTest::newRow("at rest on page 2 of 4") << 2 << 4 << 0.0 << 1000.0 << QList<double>{0, 0, 1, 0}
                                                << QList<double>{0.82, 0.82, 1.18, 0.82} << 1.0;
        // A negative offset moves towards later pages: 2 + 500 / 1000 = 2.5, so dots 2 and 3 share
        // the weight. The opacity falls by 0.18 per page of drift, here 1 - 0.18 x 0.5 = 0.91.
        QTest::newRow("half way to page 3") << 2 << 4 << -500.0 << 1000.0 << QList<double>{0, 0, 0.5, 0.5}
                                            << QList<double>{0.82, 0.82, 1.0, 1.0} << 0.91;
        // The position would be 0 - 0.3, which is held at the first dot, so the weights stay at
        // rest. The drift of 0.3 still dims the row, to 0.946.
        QTest::newRow("rubber band before the first page")
            << 0 << 3 << 300.0 << 1000.0 << QList<double>{1, 0, 0} << QList<double>{1.18, 0.82, 0.82}
            << 0.82 + 0.18 * 0.7;
        QTest::newRow("a page width of 0 gives no drift")
            << 1 << 3 << -500.0 << 0.0 << QList<double>{0, 1, 0} << QList<double>{0.82, 1.18, 0.82} << 1.0;
        // The position 1 + 2.5 is held at the last dot, index 2, and the drift counts as one page
        // at most, so the opacity stops at 0.82.
        QTest::newRow("more than a page dims to 0.82")
            << 1 << 3 << -2500.0 << 1000.0 << QList<double>{0, 0, 1} << QList<double>{0.82, 0.82, 1.18}
            << 0.82;
    }

    void row() {
        QFETCH(int, currentPage);
        QFETCH(int, pageCount);
        QFETCH(double, offset);
        QFETCH(double, pageWidth);
        QFETCH(QList<double>, weights);
        QFETCH(QList<double>, scales);
        QFETCH(double, opacity);
        const LauncherPageDotsModel::Row row =
            LauncherPageDotsModel::row(currentPage, pageCount, offset, pageWidth);
        // Compared first, because the loop below indexes the dots by the number of expected
        // weights.
        QCOMPARE(row.dots.size(), weights.size());
        for (qsizetype i = 0; i < weights.size(); ++i) {
            QVERIFY(qAbs(row.dots[i].weight - weights[i]) < 1e-9);
            QVERIFY(qAbs(row.dots[i].scale - scales[i]) < 1e-9);
        }
        QVERIFY(qAbs(row.opacity - opacity) < 1e-9);
    }
};

QTEST_GUILESS_MAIN(tst_LauncherPageDotsModel)
#include "tst_LauncherPageDotsModel.moc"
