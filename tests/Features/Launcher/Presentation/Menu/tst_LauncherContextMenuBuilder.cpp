/*
 * Table-driven checks of the builder that turns a menu target, the grid, the page size, the hidden
 * set and the page mode into a context menu model. Rows are written in a short text notation:
 * targetFrom and GridNotation turn it into input, while flags and destinations turn the resulting
 * model back into text to compare with the row. Two further tests cover the hidden state and the
 * comparison of models.
 */
#include "Features/Launcher/Presentation/Menu/LauncherContextMenuBuilder.h"

#include "Support/GridNotation.h"

#include <QStringList>
#include <QTest>

namespace {

// "app:A", "folder:F" or "folderApp:A@F": the target, its folder taken from the grid.
LauncherContextMenuTarget targetFrom(const QString& text, const QList<LauncherItem>& items) {
    // "folderApp:A@F" gives the kind "folderApp" and the rest "A@F", which is split again at "@"
    // into app A and folder F.
    const QString kind = text.section(QLatin1Char(':'), 0, 0);
    const QString rest = text.section(QLatin1Char(':'), 1);
    auto folderNamed = [&items](const QString& id) {
        for (const LauncherItem& item : items) {
            if (const FolderInfo* folder = item.folderInfo(); folder && folder->id == id)
                return *folder;
        }
        // A folder missing from the grid still yields a target, with the id in its first two
        // fields and the others empty.
        return FolderInfo{id, id, {}, {}};
    };
    if (kind == QLatin1String("folder"))
        return LauncherContextMenuTarget::gridFolder(folderNamed(rest));
    if (kind == QLatin1String("folderApp")) {
        return LauncherContextMenuTarget::folderApp(GridNotation::app(rest.section(QLatin1Char('@'), 0, 0)),
                                                    folderNamed(rest.section(QLatin1Char('@'), 1)));
    }
    // Any other kind ends up here, so a new kind of target needs its own branch above. The app
    // need not be in the grid, which the "app:Z" row relies on.
    return LauncherContextMenuTarget::gridApp(GridNotation::app(rest));
}

// Writes the model's switches as words in the order of the table below. Expected strings must keep
// that order, because they are compared as whole text.
QString flags(const LauncherContextMenuModel& model) {
    QStringList words;
    const std::pair<bool, const char*> all[] = {
        {model.showsOpen, "open"},
        {model.showsShowInFinder, "finder"},
        {model.showsRemoveFromFolder, "remove"},
        {model.showsHide, "hide"},
        {model.isHidden, "hidden"},
        {model.showsRename, "rename"},
        {model.showsDissolve, "dissolve"},
        {model.usesPageDestinations, "pages"},
    };
    for (const auto& [on, word] : all) {
        if (on)
            words << QLatin1String(word);
    }
    return words.join(QLatin1Char(' '));
}

QString folderIDs(const QList<FolderInfo>& folders) {
    QStringList ids;
    for (const FolderInfo& folder : folders)
        ids << folder.id;
    return ids.join(QLatin1Char(','));
}

// Pages as "p1*(F,G) p2": the page number, "*" on the target's own page, its folders; a flat
// folder list as "F G".
QString destinations(const LauncherContextMenuModel& model) {
    QStringList parts;
    for (const LauncherContextMenuPage& page : model.movePages) {
        // Page indexes count from 0 and the notation from 1, so index 1 reads "p2".
        QString part = QStringLiteral("p%1").arg(page.pageIndex + 1);
        if (page.isCurrentPage)
            part += QLatin1Char('*');
        // Without folders the brackets are left out, so a bare "p2" also states that the page
        // offers none.
        if (!page.folders.isEmpty())
            part += QLatin1Char('(') + folderIDs(page.folders) + QLatin1Char(')');
        parts << part;
    }
    // Both lists are written, so a model that filled pages and flat folders at once would show
    // extra words and fail its row.
    for (const FolderInfo& folder : model.moveFolders)
        parts << folder.id;
    return parts.join(QLatin1Char(' '));
}

// Expected words per kind of target. The scroll variant differs from the paged one by the missing
// "pages".
const QString appFlags = QStringLiteral("open finder hide rename pages");
const QString scrollAppFlags = QStringLiteral("open finder hide rename");
const QString folderAppFlags = QStringLiteral("open finder remove hide rename pages");
const QString folderFlags = QStringLiteral("open rename dissolve pages");

} // namespace

class tst_LauncherContextMenuBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Column names must match those used by QFETCH and QTEST in make(). Pages follow from grid
    // order and page size: item index divided by items per page.
    void make_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("itemsPerPage");
        QTest::addColumn<bool>("usesPages");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("destinations");

        QTest::newRow("one page without folders: no destination") << "A B C"
                                                                  << "app:A" << 4 << true << appFlags << "";
        // E has index 4, and 4 / 4 is page index 1, hence the star on p2.
        QTest::newRow("two pages: own page marked current") << "A B C D E"
                                                            << "app:E" << 4 << true << appFlags << "p1 p2*";
        // The first page holds A, F, B and C, so F is offered on the target's own page and D makes
        // the second page.
        QTest::newRow("own page with a folder is current and keeps its folder")
            << "A [F] B C D"
            << "app:A" << 4 << true << appFlags << "p1*(F) p2";
        QTest::newRow("one page with a folder lists that page")
            << "A [F] [G]"
            << "app:A" << 4 << true << appFlags << "p1*(F,G)";
        QTest::newRow("a folder on the first cell of a page belongs to that page")
            << "A B C D [F] E"
            << "app:A" << 4 << true << appFlags << "p1* p2(F)";
        // Z is found on neither page, so both are listed and neither gets a star.
        QTest::newRow("an app not in the grid has no current page")
            << "A B C D E"
            << "app:Z" << 4 << true << appFlags << "p1 p2";
        QTest::newRow("an empty grid lists no page") << ""
                                                     << "app:A" << 4 << true << appFlags << "";
        // With one item per page A fills p1 and B fills p2; a page size of 0 taken literally would
        // mean a division by zero.
        QTest::newRow("items per page below 1 count as 1") << "A B"
                                                           << "app:B" << 0 << true << appFlags << "p1 p2*";
        QTest::newRow("negative items per page count as 1")
            << "A [F]"
            << "app:A" << -3 << true << appFlags << "p1* p2(F)";
        // Two per page would give G A, F B, C H and D, yet the result is one flat list, G F H,
        // without page marks.
        QTest::newRow("scroll mode: every folder flat, by page, grid order")
            << "[G] A [F] B C [H] D"
            << "app:A" << 2 << false << scrollAppFlags << "G F H";
        QTest::newRow("scroll mode without folders: no destination")
            << "A B C D E"
            << "app:A" << 2 << false << scrollAppFlags << "";

        // The pages are F A B, C D E and F2 G H. The folder's own page drops out, and F2 is a
        // plain app because it has no brackets.
        QTest::newRow("folder: every other page, plain") << "[F] A B C D E F2 G H"
                                                         << "folder:F" << 3 << true << folderFlags << "p2 p3";
        QTest::newRow("folder: folders on other pages are not destinations")
            << "A B C D [F] [G]"
            << "folder:F" << 4 << true << folderFlags << "p1";
        QTest::newRow("folder on one page: no destination") << "[F] A B"
                                                            << "folder:F" << 4 << true << folderFlags << "";
        QTest::newRow("folder in scroll mode: no destination")
            << "[F] A B C D E"
            << "folder:F" << 2 << false << "open rename dissolve"
            << "";

        // The first page is F A G B: G is offered, the source F is not, and no star appears
        // although F sits on that page.
        QTest::newRow("inside a folder: source never offered, no page current")
            << "[F] A [G] B C"
            << "folderApp:X@F" << 4 << true << folderAppFlags << "p1(G) p2";
        // Unlike a grid app on a single page without folders, an app inside a folder can still
        // move out onto the page, so p1 stays listed.
        QTest::newRow("inside a folder: a page whose only folder is the source stays, plain")
            << "[F] A"
            << "folderApp:X@F" << 4 << true << folderAppFlags << "p1";
        // Leaving F out of the flat list F G H gives G H.
        QTest::newRow("inside a folder in scroll mode: the source is left out")
            << "[F] A [G] B [H]"
            << "folderApp:X@F" << 2 << false << "open finder remove hide rename"
            << "G H";
    }

    void make() {
        QFETCH(QString, grid);
        QFETCH(QString, target);
        QFETCH(int, itemsPerPage);
        QFETCH(bool, usesPages);
        const QList<LauncherItem> items = GridNotation::grid(grid);
        const LauncherContextMenuModel model =
            LauncherContextMenuBuilder::make(targetFrom(target, items), items, itemsPerPage, {}, usesPages);
        // QTEST compares with the column of that name in the current row. The hidden set passed
        // above is empty, so no row here expects the word "hidden".
        QTEST(flags(model), "flags");
        QTEST(destinations(model), "destinations");
    }

    void hiddenAppsReadUnhide_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("grid app in the hidden set") << "app:A" << true;
        QTest::newRow("grid app not hidden") << "app:B" << false;
        // The app is looked up by its URL, so the same entry in the set applies whether it is
        // shown in the grid or inside a folder.
        QTest::newRow("folder tile in the hidden set") << "folderApp:A@F" << true;
        QTest::newRow("a folder is never hidden") << "folder:F" << false;
    }

    void hiddenAppsReadUnhide() {
        QFETCH(QString, target);
        const QList<LauncherItem> items = GridNotation::grid(QStringLiteral("A B [F]"));
        // Holds A's URL and a path ending in F.app; the row for folder F expects false even with
        // that path present.
        const QSet<QString> hidden{GridNotation::app(QStringLiteral("A")).url,
                                   QStringLiteral("/Applications/F.app")};
        const LauncherContextMenuModel model =
            LauncherContextMenuBuilder::make(targetFrom(target, items), items, 4, hidden, true);
        QTEST(model.isHidden, "hidden");
    }

    void sameInputSameModel() {
        const QList<LauncherItem> items = GridNotation::grid(QStringLiteral("A [F] B C D [G]"));
        const auto target = LauncherContextMenuTarget::gridApp(GridNotation::app(QStringLiteral("B")));
        QCOMPARE(LauncherContextMenuBuilder::make(target, items, 4, {}, true),
                 LauncherContextMenuBuilder::make(target, items, 4, {}, true));
        // Differs from the calls above in the page mode alone, which shows that the comparison can
        // tell two models apart.
        QVERIFY(LauncherContextMenuBuilder::make(target, items, 4, {}, true) !=
                LauncherContextMenuBuilder::make(target, items, 4, {}, false));
    }
};

// The builder is tested on plain values without a window, so a core application is enough.
QTEST_GUILESS_MAIN(tst_LauncherContextMenuBuilder)
#include "tst_LauncherContextMenuBuilder.moc"
