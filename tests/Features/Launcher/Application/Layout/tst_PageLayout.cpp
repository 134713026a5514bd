/*
 * Checks how a flat list of launcher cells is treated as pages of n cells: packing, dropping empty
 * pages, inserting with overflow and moving a cell to another page. Lists are written as text,
 * where a dot is a hole, a letter an app and [F] a folder; grid() turns the text into items and
 * describe() turns a result back into text for comparison. Slots ending in _data supply the rows
 * that the slot of the same name reads by column name. Where whole pages and normalized hole
 * tokens are also required, one shared helper checks them.
 */
#include "Features/Launcher/Application/Layout/MoveLauncherItemToPage.h"
#include "Features/Launcher/Application/Layout/PageEditor.h"
#include "Features/Launcher/Application/Layout/PageLayout.h"

#include "Support/GridNotation.h"

#include <QTest>

using namespace GridNotation;

// Qt Test finds the private slots through Q_OBJECT and runs them, so the helpers above the slot
// section are not run as tests.
class tst_PageLayout : public QObject {
    Q_OBJECT

    static void addListColumns() {
        // Rows must stream their values in this column order, and each QFETCH name must match one
        // of these strings.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
    }

    // A failed check in here returns only from this helper, so the calling slot goes on, though
    // the failure is still recorded. n must not be 0, because the remainder would divide by zero.
    // An empty list passes.
    static void verifyWholeNormalizedPages(const QList<LauncherItem>& result, int n) {
        QCOMPARE(result.size() % n, 0);
        QVERIFY(hasNormalizedTokens(result));
    }

private Q_SLOTS:
    void pageCount() {
        const PageLayout layout(4);
        // The count rounds up but never falls below one: 0 items still have a page, and the fifth
        // item opens the second page of four.
        QCOMPARE(layout.pageCount(0), 1);
        QCOMPARE(layout.pageCount(4), 1);
        QCOMPARE(layout.pageCount(5), 2);
    }

    void compact_data() {
        addListColumns();
        // With n = 3 the input splits into "A . B" and "C". Each page is packed on its own and the
        // last one is padded to full length.
        QTest::newRow("holes move to the page end") << 3 << "A . B C"
                                                    << "A B . C . .";
        QTest::newRow("an all-empty page stays") << 2 << ". . A"
                                                 << ". . A .";
        QTest::newRow("empty list") << 3 << ""
                                    << "";
        // B stays on the second page although the first has room, which is what separates compact
        // from reflow.
        QTest::newRow("cells never change page") << 2 << ". A B ."
                                                 << "A . B .";
    }

    void compact() {
        QFETCH(int, n);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QList<LauncherItem> result = PageLayout(n).compact(grid(input));
        QCOMPARE(describe(result), expected);
        verifyWholeNormalizedPages(result, n);
    }

    void reflow_data() {
        addListColumns();
        // The apps are gathered in order across page limits, and holes come back only as padding
        // of the last page.
        QTest::newRow("repacks into full pages") << 2 << ". A . B C"
                                                 << "A B C .";
        QTest::newRow("only holes give an empty list") << 2 << ". ."
                                                       << "";
        QTest::newRow("folders are occupied") << 3 << ". [F] . . A"
                                              << "[F] A .";
    }

    void reflow() {
        QFETCH(int, n);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QList<LauncherItem> result = PageLayout(n).reflow(grid(input));
        QCOMPARE(describe(result), expected);
        verifyWholeNormalizedPages(result, n);
    }

    void removeEmptyPages_data() {
        addListColumns();
        QTest::newRow("drops the empty page") << 2 << ". . A ."
                                              << "A .";
        QTest::newRow("only holes") << 2 << ". . . ."
                                    << "";
        // Two empty pages go and the third holds only A. Nothing is padded here, so the slot below
        // does not ask for whole pages.
        QTest::newRow("short last page stays short") << 2 << ". . . . A"
                                                     << "A";
    }

    void removeEmptyPages() {
        QFETCH(int, n);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(describe(PageLayout(n).removeEmptyPages(grid(input))), expected);
    }

    void removeEmptyPagesKeepsTokens() {
        const QList<LauncherItem> result = PageLayout(2).removeEmptyPages(grid(". . A ."));
        // The surviving hole stood at index 3 of the input and still carries the token from there,
        // so removing pages must not rewrite tokens.
        QCOMPARE(*result.at(1).emptyToken(), QStringLiteral("written-3"));
    }

    void cascadeInsert_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        // X pushes B off page 0, B pushes D off page 1, and D opens a new page that is padded with
        // a hole.
        QTest::newRow("overflow onto a new page") << 2 << "A B C D" << 1 << "A X B C D .";
        // Only a hole in the last cell of a page absorbs the overflow. Here that cell is B, so B
        // moves on and the inner hole stays.
        QTest::newRow("a hole inside the page is not used") << 3 << "A . B" << 0 << "X A . B . .";
        QTest::newRow("negative index goes first") << 2 << "A ." << -5 << "X A";
        // Page 1 is first padded to "D . .", which makes index 4 a real cell; X then uses up one
        // of the holes.
        QTest::newRow("pads a short list first") << 3 << "A B C D" << 4 << "A B C D X .";
        // B lands on page 1 and pushes out its trailing hole, which ends the cascade, so E F is
        // untouched.
        QTest::newRow("stops at a trailing hole") << 2 << "A B C . E F" << 0 << "X A B C E F";
        QTest::newRow("into an empty list") << 2 << "" << 0 << "X .";
    }

    void cascadeInsert() {
        QFETCH(int, n);
        QFETCH(QString, input);
        QFETCH(int, index);
        QFETCH(QString, expected);
        const QList<LauncherItem> result =
            PageLayout(n).cascadeInsert(grid(input), LauncherItem::app(app("X")), index);
        QCOMPARE(describe(result), expected);
        verifyWholeNormalizedPages(result, n);
    }

    // Index 37 lies on the fourth page of ten, so the list grows from 12 to 40 cells. X keeps its
    // exact index and holes fill the gap before and after it.
    void cascadeInsertPastTheEnd() {
        const QList<LauncherItem> twelve = grid("A B C D E F G H I J K L");
        const QList<LauncherItem> result =
            PageLayout(10).cascadeInsert(twelve, LauncherItem::app(app("X")), 37);
        QCOMPARE(result.size(), 40);
        QCOMPARE(result.at(37).name(), QStringLiteral("X"));
        for (int i = 12; i < 40; ++i)
            QCOMPARE(result.at(i).isEmpty(), i != 37);
        QVERIFY(hasNormalizedTokens(result));
    }

    void insertAtPageEnd_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("after the last occupied cell") << 4 << ". A . B C D E F" << 0 << "A B X . C D E F";
        // On a full page X takes the last cell and the former last app, B, moves on to the next
        // page.
        QTest::newRow("full page cascades") << 2 << "A B C ." << 0 << "A X B C";
        QTest::newRow("pages past the end") << 2 << "A B" << 4 << "A B . . . . . . X .";
        QTest::newRow("negative page") << 2 << "A ." << -1 << "A .";
        // Page 1 becomes "C ." before the insertion, so it can take B. Left as ". C" it would have
        // pushed C onto a third page.
        QTest::newRow("other pages are compacted too") << 2 << "A B . C" << 0 << "A X B C";
    }

    void insertAtPageEnd() {
        QFETCH(int, n);
        QFETCH(QString, input);
        QFETCH(int, page);
        QFETCH(QString, expected);
        const QList<LauncherItem> result =
            PageLayout(n).insertAtPageEnd(grid(input), LauncherItem::app(app("X")), page);
        QCOMPARE(describe(result), expected);
        // A negative page returns the list as it was, so there is no rewritten result to check.
        if (page >= 0)
            verifyWholeNormalizedPages(result, n);
    }

    void moveToPage_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("moving");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("expected");
        QTest::newRow("to the end of another page") << 2 << "A B C ."
                                                    << "A" << 1 << "B . C A";
        QTest::newRow("already on the page") << 2 << "A B C ."
                                             << "C" << 1 << "A B C .";
        // Valid pages run from 0 to the page count minus one. A move cannot open a new page,
        // unlike insertAtPageEnd.
        QTest::newRow("page at the page count") << 2 << "A B C ."
                                                << "A" << 2 << "A B C .";
        QTest::newRow("negative page") << 2 << "A B C ."
                                       << "A" << -1 << "A B C .";
        QTest::newRow("page size 0") << 0 << "A B C ."
                                     << "A" << 1 << "A B C .";
        QTest::newRow("a cell not in the list is added") << 2 << "A . C D"
                                                         << "X" << 0 << "A X C D";
        // An empty list still counts as one page, so page 0 is a valid target.
        QTest::newRow("page 0 of an empty list") << 3 << ""
                                                 << "X" << 0 << "X . .";
        QTest::newRow("vacated cell goes to its page end") << 3 << "A B C D . ."
                                                           << "A" << 1 << "B C . D A .";
    }

    void moveToPage() {
        QFETCH(int, n);
        QFETCH(QString, input);
        QFETCH(QString, moving);
        QFETCH(int, page);
        QFETCH(QString, expected);
        const QList<LauncherItem> items = grid(input);
        const QList<LauncherItem> result =
            MoveLauncherItemToPage::execute(LauncherItem::app(app(moving)), page, items, n);
        QCOMPARE(describe(result), expected);
        // Rows that expect no change skip the page check. This also keeps the row with n = 0 away
        // from the remainder by n.
        if (describe(items) != expected)
            verifyWholeNormalizedPages(result, n);
    }

    void moveUsesTheArgumentValue() {
        AppInfo renamed = app("A");
        renamed.name = QStringLiteral("Renamed");
        const QList<LauncherItem> result =
            MoveLauncherItemToPage::execute(LauncherItem::app(renamed), 1, grid("A B C ."), 2);
        // The old A is gone from page 0 although the names differ, so the cell is not matched by
        // name, and the value passed in is the one placed.
        QCOMPARE(describe(result), QStringLiteral("B . C Renamed"));
    }

    void pageSizeBelowOneChangesNothing() {
        const QList<LauncherItem> items = grid("A . B");
        // Zero and negative page sizes must return the input as it is, holes included, and must
        // not divide by the size.
        for (int n : {0, -3}) {
            const PageLayout layout(n);
            QCOMPARE(describe(layout.compact(items)), describe(items));
            QCOMPARE(describe(layout.reflow(items)), describe(items));
            QCOMPARE(describe(layout.removeEmptyPages(items)), describe(items));
            QCOMPARE(describe(layout.cascadeInsert(items, LauncherItem::app(app("X")), 1)), describe(items));
            QCOMPARE(describe(layout.insertAtPageEnd(items, LauncherItem::app(app("X")), 0)),
                     describe(items));
            QCOMPARE(layout.pageCount(5), 1);
        }
    }

    void editorFollowsThePageSize() {
        PageEditor editor(2);
        editor.updateItemsPerPage(3);
        // Each expectation holds only for size 3. With the old size 2 this line would give "A B C
        // D", and the last one would keep the hole in ". A".
        QCOMPARE(describe(editor.reflow(grid(". A . B C D"))), QStringLiteral("A B C D . ."));
        QCOMPARE(describe(editor.compact(grid(". A"))), QStringLiteral("A . ."));
        QCOMPARE(describe(editor.removeEmptyPages(grid(". . . A"))), QStringLiteral("A"));
    }
};

// Runs with a QCoreApplication and no GUI. The moc output is included below because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_PageLayout)
#include "tst_PageLayout.moc"
