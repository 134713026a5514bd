/*
 * Checks the search row between the keyboard and the hub's state. Typed text stays in the field
 * until 150 ms pass without another key, then is written to the state once; changes made to the
 * state come back into the field at once and start no write. Time moves only when a test advances
 * the manual clock, while preference changes are queued and need settle() before they can be
 * checked. The later tests cover the placeholder, input method composition, the trailing button's
 * moves between bar and overlay, and the drawing.
 */
#include "Features/Launcher/Presentation/Menu/LauncherQuickMenu.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchBar.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchField.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchOverlay.h"
#include "Host/Bundle.h"

#include "Support/HubFixture.h"
#include "Support/ManualClock.h"
#include "Support/Screenshots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

QList<LauncherItem> apps(int count) {
    QList<LauncherItem> items;
    // The index goes into the path as well as the name, so that the items stay distinct.
    for (int i = 0; i < count; ++i)
        items.append(LauncherItem::app(
            {QStringLiteral("App %1").arg(i), {}, QStringLiteral("/Apps/App%1.app").arg(i), std::nullopt}));
    return items;
}

// The search row in a shown window over the hub's state, with the manual clock for the hand-over.
struct Row {
    // Declared first, so the clock exists before the hub and the overlay are built and outlives
    // both.
    ManualClock clock;
    HubFixture fixture;
    QWidget window;
    LauncherSearchOverlay* overlay;

    explicit Row(const QString& store)
        : fixture(store)
        , overlay(new LauncherSearchOverlay(fixture.appStore, &window)) {
        // The bar is visible only while at least one surface is on, so both are switched on before
        // the row is laid out and shown.
        fixture.preferences.setShowsAppGrid(true);
        fixture.preferences.setShowsAppLibrary(true);
        window.resize(900, 200);
        LauncherLayoutSpacing spacing;
        spacing.topPadding = 30;
        spacing.searchBarWidth = 480;
        spacing.searchBarHeight = 42;
        overlay->layoutRow(window.size(), spacing);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    LauncherState& state() { return fixture.appStore.state(); }
    LauncherSearchBar& bar() { return overlay->searchBar(); }
    LauncherSearchField& field() { return bar().field(); }
    // Lets the queued preference reactions run.
    void settle() { QCoreApplication::processEvents(); }
};

} // namespace

class tst_LauncherSearchBar : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    void threeQuickKeysWriteTheSearchOnce() {
        Row row(store());
        QSignalSpy writes(&row.state(), &LauncherState::searchTextChanged);
        // The keys fall at 0, 100 and 200 ms, and the loop ends at 300. A wait counted from the
        // first key would have written at 150; each key restarts it instead.
        for (const char key : {'a', 'b', 'c'}) {
            QTest::keyClick(&row.field(), key);
            row.clock.advance(100ms);
        }
        QCOMPARE(writes.count(), 0);
        // This makes 149 ms since the "c", one short of the wait. The next 1 ms completes it.
        row.clock.advance(49ms);
        QCOMPARE(writes.count(), 0);
        QVERIFY(row.bar().isCommitPending());
        row.clock.advance(1ms);
        QCOMPARE(writes.count(), 1);
        QCOMPARE(row.state().searchText(), QStringLiteral("abc"));
        QVERIFY(!row.bar().isCommitPending());
    }

    void clearEmptiesBothAtOnceAndDropsThePendingWrite() {
        Row row(store());
        QTest::keyClicks(&row.field(), QStringLiteral("ab"));
        row.clock.advance(150ms);
        QCOMPARE(row.state().searchText(), QStringLiteral("ab"));
        QVERIFY(row.bar().clearButton().isVisible());
        // Starts a new wait with "abc" in the field. If clearing left it running, the text would
        // come back into the state 150 ms later.
        QTest::keyClick(&row.field(), 'c');
        QTest::mouseClick(&row.bar().clearButton(), Qt::LeftButton);
        QCOMPARE(row.state().searchText(), QString());
        QCOMPARE(row.field().text(), QString());
        QVERIFY(!row.bar().clearButton().isVisible());
        // Clearing writes the empty text itself, so the spy starts after it and counts only late
        // writes.
        QSignalSpy writes(&row.state(), &LauncherState::searchTextChanged);
        row.clock.advance(1s);
        QCOMPARE(writes.count(), 0);
        QCOMPARE(row.state().searchText(), QString());
    }

    void aResetPulseEmptiesTheFieldWithoutWriting() {
        Row row(store());
        QTest::keyClicks(&row.field(), QStringLiteral("ma"));
        QSignalSpy writes(&row.state(), &LauncherState::searchTextChanged);
        // A new UUID differs from the last value, which makes every assignment a change and lets
        // the property act as a pulse. The state never received "ma", so its text is already empty
        // and needs no write.
        row.state().setSearchResetTrigger(QUuid::createUuid());
        QCOMPARE(row.field().text(), QString());
        QVERIFY(!row.bar().isCommitPending());
        row.clock.advance(1s);
        QCOMPARE(writes.count(), 0);
    }

    void outsideChangesAreCopiedIn() {
        Row row(store());
        row.state().setSearchText(QStringLiteral("mail"));
        QCOMPARE(row.field().text(), QStringLiteral("mail"));
        // Text copied in from the state must not count as typing, or the field would write the
        // same text back after the wait.
        QVERIFY(!row.bar().isCommitPending());
        row.state().setSearchText(QString());
        QCOMPARE(row.field().text(), QString());
    }

    void disabledWhileAFolderIsOpen() {
        Row row(store());
        QVERIFY(row.field().isEnabled());
        row.state().setOpenFolder(FolderInfo{QStringLiteral("F"), QStringLiteral("Work"), {}, {}});
        QVERIFY(!row.field().isEnabled());
        // A disabled widget ignores key events, so the "x" leaves no text behind.
        QTest::keyClick(&row.field(), 'x');
        QCOMPARE(row.field().text(), QString());
        row.state().setOpenFolder(std::nullopt);
        QVERIFY(row.field().isEnabled());
    }

    // 30 filtered items at 28 a page with both surfaces: pages 0 and 1 are the grid, 2 the library.
    void placeholderNamesTheLibraryOnItsPage_data() {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("library");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("key");
        QTest::newRow("both, page 1: the last grid page") << true << true << 1 << "Search";
        QTest::newRow("both, page 2: the library page") << true << true << 2 << "SearchAppLibrary";
        // Without the grid the library has no pages before it and is page 0.
        QTest::newRow("library only") << false << true << 0 << "SearchAppLibrary";
        // The 30 items fill pages 0 and 1, so page 2 does not exist here; without a library the
        // placeholder stays with the plain search.
        QTest::newRow("grid only, past the last page") << true << false << 2 << "Search";
    }

    void placeholderNamesTheLibraryOnItsPage() {
        QFETCH(bool, grid);
        QFETCH(bool, library);
        QFETCH(int, page);
        QFETCH(QString, key);
        Row row(store());
        // 7 columns by 4 rows give the 28 items a page that the test rows count on.
        row.fixture.preferences.setGridColumns(7);
        row.fixture.preferences.setGridRows(4);
        row.fixture.preferences.setShowsAppGrid(grid);
        row.fixture.preferences.setShowsAppLibrary(library);
        row.state().setFilteredItems(apps(30));
        row.state().setCurrentPage(page);
        row.settle();
        QCOMPARE(row.bar().placeholderKey(), key);
        QCOMPARE(row.field().placeholderText(), Bundle::main().localizedString(key));
        // Guards the comparison above, which two empty strings would also pass.
        QVERIFY(!row.field().placeholderText().isEmpty());
    }

    void compositionIsTrackedAndItsCommitHandedOver() {
        Row row(store());
        row.field().setFocus();
        // The event carries "ni" as preedit text only. It is shown while composing but is not part
        // of the field's text, which stays empty.
        QInputMethodEvent composing(QStringLiteral("ni"), {});
        QApplication::sendEvent(&row.field(), &composing);
        QVERIFY(row.bar().isComposing());
        QCOMPARE(row.field().text(), QString());
        // An event with no preedit text ends the composition, and its commit string enters the
        // field as an ordinary edit with the same 150 ms wait.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("\u4f60"));
        QApplication::sendEvent(&row.field(), &commit);
        QVERIFY(!row.bar().isComposing());
        row.clock.advance(150ms);
        QCOMPARE(row.state().searchText(), QStringLiteral("\u4f60"));
    }

    void aLongPasteIsHandedOverWhole() {
        Row row(store());
        // The paste is one edit, so a single wait hands over all 10,000 characters.
        const QString pasted(10000, QLatin1Char('q'));
        QGuiApplication::clipboard()->setText(pasted);
        row.field().paste();
        row.clock.advance(150ms);
        QCOMPARE(row.state().searchText(), pasted);
    }

    void withNeitherSurfaceOnlyTheQuickMenuButtonShows() {
        Row row(store());
        QVERIFY(!row.overlay->quickMenuButton());
        auto* placeholder = new QWidget;
        placeholder->setFixedSize(24, 24);
        row.overlay->setQuickMenuButton(placeholder);
        QCOMPARE(row.bar().trailing(), placeholder);
        row.fixture.preferences.setShowsAppGrid(false);
        row.fixture.preferences.setShowsAppLibrary(false);
        row.settle();
        QVERIFY(!row.bar().isVisible());
        QVERIFY(placeholder->isVisible());
        // A child of a hidden widget is hidden too, so the button has to belong to the overlay
        // once the bar is gone.
        QCOMPARE(placeholder->parentWidget(), row.overlay);
        // The button sits in the top-right corner, the top padding from both edges.
        QCOMPARE(row.overlay->geometry().topRight(), QPoint(900 - 30 - 1, 30));

        // The overlay owns the button it is given and deletes the old one inside the call that
        // replaces it, so a caller must not keep using the old pointer.
        QPointer<QWidget> old(placeholder);
        auto* menu = new QWidget;
        menu->setFixedSize(28, 28);
        row.overlay->setQuickMenuButton(menu);
        QVERIFY(!old);
        QVERIFY(menu->isVisible());
        // One surface is enough to bring the bar back, and the current button moves into it again.
        row.fixture.preferences.setShowsAppLibrary(true);
        row.settle();
        QVERIFY(row.bar().isVisible());
        QCOMPARE(row.bar().trailing(), menu);
    }

    void drawsTheCapsule() {
        Row row(store());
        row.overlay->setQuickMenuButton(new LauncherQuickMenu(row.fixture.appStore, row.fixture.preferences,
                                                              QuickMenuPlacement::mainWindow));
        row.state().setSearchText(QStringLiteral("mail"));
        // Twice the window's size with a pixel ratio of 2: painting uses window coordinates, while
        // pixelColor below takes raw pixels, so positions there are doubled.
        QImage image(row.window.size() * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(QColor(60, 70, 90));
        // DrawChildren alone leaves out the window's own background, which would otherwise cover
        // the colour filled in above.
        row.window.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY(image.save(Screenshots::path(QStringLiteral("search-bar.png"))));
        // Inside the capsule the glass lightens the backdrop; far from it nothing is drawn.
        const QRect bar = row.overlay->geometry();
        const QColor inside = image.pixelColor((bar.left() + 70) * 2, bar.center().y() * 2);
        QVERIFY2(inside != QColor(60, 70, 90), qPrintable(inside.name()));
        // Raw pixel (4, 390) is the window point (2, 195), near the bottom-left corner.
        QCOMPARE(image.pixelColor(4, 390), QColor(60, 70, 90));
    }
};

QTEST_MAIN(tst_LauncherSearchBar)
#include "tst_LauncherSearchBar.moc"
