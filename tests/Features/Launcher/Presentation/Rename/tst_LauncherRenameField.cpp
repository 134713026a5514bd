/*
 * Runs the rename field inside a live grid page, from the controller's begin call to the app name
 * stored in the hub. The controller holds the target and the draft, the page shows a field for
 * that target, and Return, keypad Enter or a loss of focus commits through the callback that the
 * page is given. Ending a rename takes effect at once, but the field may go later, so the tests
 * poll for its removal. The last test checks the field's place against the cell metrics.
 */
#include "Features/Launcher/Presentation/Drag/AppStoreDragGrid.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridCell.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridPage.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameField.h"

#include "Support/HubFixture.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const AppInfo mail{QStringLiteral("Mail"), {}, QStringLiteral("/Apps/Mail.app"), std::nullopt};
const AppInfo notes{QStringLiteral("Notes"), {}, QStringLiteral("/Apps/Notes.app"), std::nullopt};

LauncherLayoutCells cellMetrics() {
    LauncherLayoutCells cells;
    cells.cellWidth = 90;
    cells.cellHeight = 130;
    cells.iconSize = 72;
    cells.labelHeight = 20;
    cells.labelFontSize = 13;
    cells.iconLabelGap = 6;
    cells.contentPadding = 10;
    cells.columnSpacing = 20;
    cells.rowSpacing = 10;
    // Two columns of 90 with one gap of 20 make 200, matching the two columns set in the page's
    // props.
    cells.contentWidth = 2 * 90 + 20;
    return cells;
}

// A live grid page of two apps in a shown window, its renames committed through the hub's editor.
struct Page {
    // The order of these members matters: drag is built from the fixture's store, and page from
    // drag, rename and window. On destruction the window goes first and deletes its child page
    // while the controllers that page refers to still exist.
    HubFixture fixture;
    LauncherRenameController rename;
    LauncherDragController drag;
    QWidget window;
    LauncherGridPage* page;
    QWidget* elsewhere;

    explicit Page(const QString& store)
        : fixture(store)
        , drag(std::make_unique<AppStoreDragGrid>(fixture.appStore))
        , page(new LauncherGridPage(drag, rename, &window))
        , elsewhere(new QWidget(&window)) {
        LauncherState& state = fixture.appStore.state();
        state.setApps({mail, notes});
        state.setItems({LauncherItem::app(mail), LauncherItem::app(notes)});
        // Gives the tests another widget to move the focus to. It sits at y 300, below the page's
        // 200 and inside the window's 320.
        elsewhere->setFocusPolicy(Qt::StrongFocus);
        elsewhere->setGeometry(0, 300, 10, 10);
        page->setGeometry(0, 0, 400, 200);
        LauncherGridPage::Props props;
        props.items = state.items();
        props.columns = 2;
        props.cells = cellMetrics();
        props.containerSize = QSizeF(400, 200);
        LauncherGridPageInteraction interaction;
        // The callback captures this, so the Page has to stay where it was built for as long as
        // the grid page can commit.
        interaction.commitRename = [this] { rename.commit(fixture.appStore.folderLayoutEditor()); };
        page->setProps(props, interaction);
        window.resize(400, 320);
        window.show();
        // A widget has the keyboard focus only in the active window, so the focus checks depend on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
    // Mail is first in the list given to setApps, so index 0 follows its name through a rename.
    QString mailName() const { return fixture.appStore.state().apps().value(0).name; }
    LauncherRenameField* field() const { return page->renameField(); }
};

} // namespace

class tst_LauncherRenameField : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    void beginningShowsAFocusedFieldWithTheName() {
        Page p(store());
        QVERIFY(!p.field());
        p.rename.beginRenaming(mail);
        QVERIFY(p.field());
        QCOMPARE(p.field()->itemID(), QStringLiteral("app_/Apps/Mail.app"));
        QCOMPARE(p.field()->text(), QStringLiteral("Mail"));
        QVERIFY(p.field()->hasFocus());
        // Only the renamed cell gives up its label, because the field takes that place; the
        // neighbour keeps its own.
        QVERIFY(!p.page->cellView(QStringLiteral("app_/Apps/Mail.app"))->content().showsLabel);
        QVERIFY(p.page->cellView(QStringLiteral("app_/Apps/Notes.app"))->content().showsLabel);
    }

    void returnCommitsTheTrimmedName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("name");
        QTest::newRow("spaces and a newline are trimmed")
            << "  Foo \n"
            << int(Qt::Key_Return) << int(Qt::NoModifier) << "Foo";
        // Qt reports the keypad's key as Key_Enter with the keypad modifier, distinct from
        // Key_Return, so it needs its own row.
        QTest::newRow("keypad Enter commits too")
            << "Post" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "Post";
        QTest::newRow("a blank name keeps the old one")
            << " \t " << int(Qt::Key_Return) << int(Qt::NoModifier) << "Mail";
    }

    void returnCommitsTheTrimmedName() {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Page p(store());
        p.rename.beginRenaming(mail);
        p.rename.setDraftName(typed);
        // A draft set through the controller reaches the open field with its spaces and newline
        // intact. Trimming waits for the commit: "  Foo \n" is shown whole and stored as "Foo".
        QCOMPARE(p.field()->text(), typed);
        QTest::keyClick(p.field(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTEST(p.mailName(), "name");
        QVERIFY(!p.rename.isEditing());
        QTRY_VERIFY(!p.field());
    }

    void losingFocusCommitsTheTypedName() {
        Page p(store());
        p.rename.beginRenaming(mail);
        // The typed keys replace the selection, so the draft becomes "Letters" with nothing left
        // of "Mail".
        p.field()->selectAll();
        QTest::keyClicks(p.field(), QStringLiteral("Letters"));
        QCOMPARE(p.rename.draftName(), QStringLiteral("Letters"));
        // The focus change is delivered within this call, so the new name can be read straight
        // after it without running the event loop.
        p.elsewhere->setFocus(Qt::MouseFocusReason);
        QCOMPARE(p.mailName(), QStringLiteral("Letters"));
        QVERIFY(!p.rename.isEditing());
    }

    void escapeCancelsBeforeTheFocusLossCanCommit() {
        Page p(store());
        p.rename.beginRenaming(mail);
        p.field()->selectAll();
        QTest::keyClicks(p.field(), QStringLiteral("Letters"));
        QTest::keyClick(p.field(), Qt::Key_Escape);
        // Escape must end the rename before the field goes. A focus loss during the removal then
        // finds no target, and the commit changes nothing.
        QVERIFY(!p.rename.isEditing());
        QCOMPARE(p.rename.draftName(), QString());
        QTRY_VERIFY(!p.field());
        // Read only after the field is gone, so that a commit made during its removal would show
        // up here.
        QCOMPARE(p.mailName(), QStringLiteral("Mail"));
    }

    void renamingAnotherItemMovesTheField() {
        Page p(store());
        p.rename.beginRenaming(mail);
        p.rename.beginRenaming(notes);
        QTRY_COMPARE(p.field()->itemID(), QStringLiteral("app_/Apps/Notes.app"));
        QCOMPARE(p.field()->text(), QStringLiteral("Notes"));
        QCOMPARE(p.mailName(), QStringLiteral("Mail"));
    }

    // The field is centred on the label's line: contentPadding 10, icon 72, gap 6 and half the
    // 20-point band put it 98 points below the cell frame's top, however tall the field's font makes
    // it.
    void theFieldLiesOnTheLabelsLine() {
        // The 110 by 118 frame below follows from the metrics: 90 plus 10 of padding on both
        // sides, and 10 + 72 + 6 + 20 + 10 in height. A field 20 high starts at 88 and one 40 high
        // at 78, both centred on 98.
        const LauncherGridCell cell{LauncherItem::app(mail), cellMetrics()};
        for (const double height : {20.0, 40.0})
            QCOMPARE(cell.renameFieldFrame(QRectF(0, 0, 110, 118), height).center().y(), 98.0);

        Page p(store());
        p.rename.beginRenaming(mail);
        const QRect cellFrame = p.page->cellView(QStringLiteral("app_/Apps/Mail.app"))->cellFrame();
        const QRect field = p.field()->geometry();
        // Worked out in doubles because QRect's own centre is rounded to whole pixels. The
        // tolerance of 1 below covers the rounding of the field's geometry.
        const double centre = field.y() + field.height() / 2.0;
        QVERIFY2(std::abs(centre - (cellFrame.y() + 98)) <= 1,
                 qPrintable(QStringLiteral("cell top %1, field centre %2").arg(cellFrame.y()).arg(centre)));
        // The field is 8 wider than the cell's 90 and shares the cell frame's centre, so it
        // reaches 4 past the cell width on both sides.
        QCOMPARE(field.width(), 90 + 8);
        QCOMPARE(field.center().x(), cellFrame.center().x());
    }
};

QTEST_MAIN(tst_LauncherRenameField)
#include "tst_LauncherRenameField.moc"
