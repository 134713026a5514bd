/*
 * Sends real key presses to a shown launcher window and checks where each one ends up: handled by
 * the launcher, passed to the widget with the focus, or taken by the search or rename field. The
 * fixture gathers window hides, opened paths and the key presses seen by two recording filters in
 * one ordered list, and the tests compare that list, so a key that leaks through shows up as well
 * as one that is swallowed. Most cases are table rows: a setup in words, one press, the expected
 * effects and the search text. The last tests cover the handler's installation and its rule for
 * text that may start a search.
 */
#include "Features/Launcher/Presentation/Keyboard/KeyboardNavigationController.h"
#include "Features/Launcher/Presentation/Keyboard/LauncherKeyHandler.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Launcher/Presentation/Rename/LauncherRenameController.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchBar.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchField.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchOverlay.h"
#include "Host/KeyCodeMap.h"

#include "Support/HubFixture.h"
#include "Support/LogText.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The number is in the name and the path, so an "open" entry in the record tells which item was
// opened.
AppInfo app(int i) {
    return {QStringLiteral("App %1").arg(i), {}, QStringLiteral("/Apps/App%1.app").arg(i), std::nullopt};
}

// Records the key presses that reach a widget.
class KeyRecorder : public QObject {
public:
    // The list belongs to the fixture and is shared by both recorders, which keeps key presses,
    // hides and opens in the order they happened. It has to be set before the filter is installed,
    // since the filter writes through it unchecked.
    QStringList* events = nullptr;
    QString name;
    bool eventFilter(QObject*, QEvent* event) override {
        // The modifier keys' own presses pass too; they are left out of the record.
        const auto* key = static_cast<QKeyEvent*>(event);
        // The type is tested first, and the key is read only once the event is known to be a key
        // press.
        if (event->type() == QEvent::KeyPress && key->key() != Qt::Key_Control &&
            key->key() != Qt::Key_Shift && key->key() != Qt::Key_Alt && key->key() != Qt::Key_Meta)
            events->append(name + QStringLiteral(" got ") +
                           QKeySequence(static_cast<QKeyEvent*>(event)->keyCombination()).toString());
        // Returning false lets the event go on to the widget, so the field still types what has
        // been recorded.
        return false;
    }
};

// The launcher view in a shown window on the offscreen platform, with 20 apps on a 4 x 4 grid, a
// widget that takes the keys the handler passes while the search field is not focused, and a window
// whose hide is recorded.
struct Launcher {
    // The fixture and the event list are declared before the window and so outlive it. The window
    // deletes its children, the view and the sink, and the view works on the fixture's store.
    HubFixture fixture;
    QStringList events;
    QWidget window;
    LauncherView* view = nullptr;
    QWidget* sink = nullptr;
    KeyRecorder sinkRecorder;
    KeyRecorder fieldRecorder;
    // The folder holds an app with number 90, outside the grid's 1 to 19, so that it cannot be
    // mistaken for one of the grid's items.
    const FolderInfo folder{QStringLiteral("F"), QStringLiteral("Work"), {app(90)}, {}};

    explicit Launcher(const QString& store)
        : fixture(store) {
        LauncherViewModel::WindowAccess access;
        // The completion runs at once, after "hide" is recorded. Anything put off until the window
        // is gone is therefore in the list when the press returns, and comes after "hide".
        access.hideWindow = [this](std::function<void()> completion) {
            events.append(QStringLiteral("hide"));
            if (completion)
                completion();
        };
        fixture.appStore.bindWindowAccess(access);
        // The preferences are stored between the cases: each starts from the defaults.
        fixture.preferences.setShowsAppGrid(true);
        fixture.preferences.setShowsAppLibrary(true);
        // Navigation is off unless a test turns it on, so rows without "nav" show the keys in that
        // state.
        fixture.preferences.setIsKeyboardNavigationEnabled(false);
        fixture.preferences.setNavigationModeValue(LauncherNavigationMode::pagination);
        // The folder is item 0 and App i is item i. The 20 items fill page 0 with 16 and leave 4
        // on page 1, items 16 to 19.
        QList<LauncherItem> items{LauncherItem::folder(folder)};
        for (int i = 1; i < 20; ++i)
            items.append(LauncherItem::app(app(i)));
        state().setFolders({folder});
        state().setItems(items);
        state().setFilteredItems(items);
        // Opening is replaced by a line in the record; no app is started.
        view = new LauncherView(
            fixture.appStore, DisplayTraits{DisplayTraits::Surface::window},
            [this](const QString& path) { events.append(QStringLiteral("open ") + path); }, &window);
        sink = new QWidget(&window);
        // The sink needs a focus policy and must be visible to take the focus, so it has a size of
        // one pixel and is created before the window is shown.
        sink->setFocusPolicy(Qt::StrongFocus);
        sink->setGeometry(0, 0, 1, 1);
        sinkRecorder.events = &events;
        sinkRecorder.name = QStringLiteral("sink");
        sink->installEventFilter(&sinkRecorder);
        fieldRecorder.events = &events;
        fieldRecorder.name = QStringLiteral("field");
        field().installEventFilter(&fieldRecorder);
        window.resize(1000, 700);
        view->resize(window.size());
        window.show();
        // A failed QVERIFY returns from this constructor, but the object still exists, without the
        // focus on the sink. That is why the tests ask currentTestFailed right after building a
        // Launcher.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Focus goes to the sink last, so that a key the handler passes is recorded there and the
        // search field starts without focus.
        sink->setFocus();
    }
    LauncherState& state() { return fixture.appStore.state(); }
    LauncherSearchField& field() { return view->searchOverlay().searchBar().field(); }
    // The event goes to the native window, not to a widget, so it takes the usual way through the
    // application to whichever widget has the focus. The text is given apart from the key because
    // the handler's search input depends on the text.
    void press(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QTest::sendKeyEvent(QTest::Click, window.windowHandle(), Qt::Key(key), text, modifiers);
    }
};

} // namespace

class tst_LauncherKeyHandler : public QObject {
    Q_OBJECT

    QTemporaryDir root;
    // One file serves all the rows, so preferences changed by one row are still there in the next
    // until the Launcher's constructor resets them.
    QString store() const { return root.filePath(QStringLiteral("Data.store")); }

private Q_SLOTS:
    // One key press in one state of the launcher and what it does. The state's words: "nav" turns
    // keyboard navigation on, "active" starts it (App 1 selected), "focused" focuses the search
    // field, "composing" starts an input method's composition in it, "folder" opens the folder,
    // "settings" presents the settings, "rename" renames App 1, "nomatch" leaves no filtered item,
    // "nogrid" switches the grid off.
    void keys_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("effects");
        QTest::addColumn<QString>("search");
        const int none = Qt::NoModifier;
        // An empty list is a strong expectation: the key changed nothing and reached neither the
        // sink nor the field, so it was swallowed.
        const QStringList nothing;
        QTest::newRow("Down outside the field: inert")
            << "" << int(Qt::Key_Down) << none << "" << nothing << "";
        QTest::newRow("Tab outside the field: inert")
            << "" << int(Qt::Key_Tab) << none << "\t" << nothing << "";
        QTest::newRow("Return outside the field: inert")
            << "" << int(Qt::Key_Return) << none << "\r" << nothing << "";
        QTest::newRow("Left outside the field: inert")
            << "" << int(Qt::Key_Left) << none << "" << nothing << "";
        // The letter does not appear as "sink got A": the handler takes the press and puts the
        // text into the search field itself.
        QTest::newRow("a letter starts a search") << "" << int(Qt::Key_A) << none << "a" << nothing << "a";
        QTest::newRow("Escape hides")
            << "" << int(Qt::Key_Escape) << none << "\x1b" << QStringList{"hide"} << "";
        QTest::newRow("Escape with no match passes")
            << "nomatch" << int(Qt::Key_Escape) << none << "\x1b" << QStringList{"sink got Esc"} << "";
        // A folder takes Escape before the window does, so "hide" must be missing.
        QTest::newRow("Escape with a folder open only closes it")
            << "folder" << int(Qt::Key_Escape) << none << "\x1b" << QStringList{"closed"} << "";
        // "closed" is missing from the effects, which shows that the folder stays open while the
        // letter goes past the handler.
        QTest::newRow("a letter with a folder open passes")
            << "folder" << int(Qt::Key_A) << none << "a" << QStringList{"sink got A"} << "";
        QTest::newRow("Ctrl+letter passes") << "" << int(Qt::Key_A) << int(Qt::ControlModifier) << "\x01"
                                            << QStringList{"sink got Ctrl+A"} << "";
        // The text here is a plain "a", so the modifier alone has to keep it out of the search;
        // with Ctrl the text is a control character as well.
        QTest::newRow("Super+letter passes")
            << "" << int(Qt::Key_A) << int(Qt::MetaModifier) << "a" << QStringList{"sink got Meta+A"} << "";
        QTest::newRow("Shift+l appends L")
            << "" << int(Qt::Key_L) << int(Qt::ShiftModifier) << "L" << nothing << "L";
        // The key is A but the text is a different letter. The field must show the text, since the
        // key code does not tell what the layout produced.
        QTest::newRow("Alt+letter appends its characters")
            << "" << int(Qt::Key_A) << int(Qt::AltModifier) << "\u00e5" << nothing << "\u00e5";
        // No key name belongs to Key_unknown, so the recorded entry ends after "got ".
        QTest::newRow("a control character passes")
            << "" << int(Qt::Key_unknown) << none << "\x07" << QStringList{"sink got "} << "";
        QTest::newRow("a format character passes")
            << "" << int(Qt::Key_unknown) << none << "\u200e" << QStringList{"sink got "} << "";
        QTest::newRow("no grid: Down does nothing")
            << "nogrid,nav" << int(Qt::Key_Down) << none << "" << nothing << "";
        QTest::newRow("no grid: a letter still searches")
            << "nogrid" << int(Qt::Key_B) << none << "b" << nothing << "b";
        // The first Down just starts navigation on the current page; it takes another press to
        // move the selection.
        QTest::newRow("navigation: Down starts it")
            << "nav" << int(Qt::Key_Down) << none << "" << QStringList{"active"} << "";
        // The window is hidden before the app is opened, and navigation is still active
        // afterwards.
        QTest::newRow("navigation: Return opens the selection")
            << "nav,active" << int(Qt::Key_Return) << none << "\r"
            << QStringList{"hide", "open /Apps/App1.app", "active"} << "";
        // Qt reports the keypad's Enter as a key of its own. It is passed on, so the selection
        // stays and nothing opens.
        QTest::newRow("keypad Enter opens nothing")
            << "nav,active" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r"
            << QStringList{"sink got Num+Enter", "active"} << "";
        // An input method needs Return to accept its text. The setup starts navigation, yet
        // "active" is not among the effects: it has ended by the time the field is focused and
        // composing.
        QTest::newRow("Return while composing passes and opens nothing")
            << "nav,active,focused,composing" << int(Qt::Key_Return) << none << "\r"
            << QStringList{"field got Return"} << "";
        QTest::newRow("Down while composing passes") << "nav,active,focused,composing" << int(Qt::Key_Down)
                                                     << none << "" << QStringList{"field got Down"} << "";
        // With navigation off the navigation keys reach the focused field only for an input method.
        QTest::newRow("navigation off: Left in the focused field does nothing")
            << "focused" << int(Qt::Key_Left) << none << "" << nothing << "";
        QTest::newRow("navigation off: Return in the focused field does nothing")
            << "focused" << int(Qt::Key_Return) << none << "\r" << nothing << "";
        // These two rows differ from the two before them only in the composition, so it alone
        // decides whether the field gets the key.
        QTest::newRow("navigation off: Left while composing goes to the field")
            << "focused,composing" << int(Qt::Key_Left) << none << "" << QStringList{"field got Left"} << "";
        QTest::newRow("navigation off: Return while composing goes to the field")
            << "focused,composing" << int(Qt::Key_Return) << none << "\r" << QStringList{"field got Return"}
            << "";
        QTest::newRow("a letter goes to the focused field itself")
            << "focused" << int(Qt::Key_C) << none << "c" << QStringList{"field got C"} << "c";
        QTest::newRow("settings presented: Escape passes")
            << "settings" << int(Qt::Key_Escape) << none << "\x1b" << QStringList{"sink got Esc"} << "";
        QTest::newRow("settings presented: a letter passes")
            << "settings" << int(Qt::Key_A) << none << "a" << QStringList{"sink got A"} << "";
        // The rename field has the focus: it cancels on Escape, takes the typing and commits on Return.
        QTest::newRow("rename under way: Escape cancels it and the window stays")
            << "rename" << int(Qt::Key_Escape) << none << "\x1b" << QStringList{"rename ended"} << "";
        // The draft becomes "a" and not "App 1a": typing replaces the old name.
        QTest::newRow("rename under way: a letter goes to the rename, not the search")
            << "rename" << int(Qt::Key_A) << none << "a" << QStringList{"renaming a"} << "";
        // Navigation is switched on here, so Return could also mean opening the selection; the
        // rename has to come first.
        QTest::newRow("rename under way: Return commits and opens nothing")
            << "rename,nav" << int(Qt::Key_Return) << none << "\r" << QStringList{"rename ended"} << "";
    }

    void keys() {
        QFETCH(QString, setup);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        // An empty setup gives no words at all, because empty parts are skipped.
        const QStringList flags = setup.split(QLatin1Char(','), Qt::SkipEmptyParts);
        Launcher l(store());
        if (QTest::currentTestFailed())
            return;
        LauncherState& state = l.state();
        if (flags.contains(QLatin1String("nav")))
            l.fixture.preferences.setIsKeyboardNavigationEnabled(true);
        if (flags.contains(QLatin1String("nogrid")))
            l.fixture.preferences.setShowsAppGrid(false);
        if (flags.contains(QLatin1String("active"))) {
            l.view->keyboard().beginNavigationIfNeeded();
            // Navigation begins on item 0, the folder. Item 1 is chosen instead so that Return
            // opens an app and leaves a path in the record.
            l.view->keyboard().setSelectedIndex(1);
        }
        if (flags.contains(QLatin1String("focused")))
            l.view->setSearchFieldFocused(true);
        if (flags.contains(QLatin1String("composing"))) {
            // The event carries uncommitted text and no commit string, so the field is composing
            // while its text() stays empty, as the rows expect.
            QInputMethodEvent composition(QStringLiteral("ni"), {});
            QApplication::sendEvent(&l.field(), &composition);
        }
        if (flags.contains(QLatin1String("folder")))
            l.view->handleItemTap(LauncherItem::folder(l.folder), QRectF(10, 10, 80, 80));
        if (flags.contains(QLatin1String("settings")))
            state.setSettingsPresented(true);
        if (flags.contains(QLatin1String("rename")))
            l.view->rename().beginRenaming(app(1));
        // The list is emptied last, directly before the press, so that no earlier step of the
        // setup works on an empty one.
        if (flags.contains(QLatin1String("nomatch")))
            state.setFilteredItems({});
        // The log keeps lines from earlier rows, so the count before the press is taken and the
        // difference compared.
        const int logged = logLines(QStringLiteral("search.activate: typeToSearch")).size();

        l.press(key, Qt::KeyboardModifiers(modifiers), text);

        // The recorded events come first, then "closed", "active" and the state of the rename, in
        // this fixed order. The rows have to list their effects the same way.
        QStringList effects = l.events;
        // The dimmed background stands for an open folder: once it is gone, the folder counts as
        // closed.
        if (flags.contains(QLatin1String("folder")) && !state.isBackgroundDimmed())
            effects.append(QStringLiteral("closed"));
        if (l.view->keyboard().isKeyboardNavigationActive())
            effects.append(QStringLiteral("active"));
        if (flags.contains(QLatin1String("rename")))
            effects.append(l.view->rename().isEditing()
                               ? QStringLiteral("renaming ") + l.view->rename().draftName()
                               : QStringLiteral("rename ended"));
        QTEST(effects, "effects");
        QFETCH(QString, search);
        QCOMPARE(l.field().text(), search);
        // Text in the search field can come from the handler or from typing in the focused field.
        // Only the first kind is expected to log an activation and move the focus.
        const bool typedToSearch = !search.isEmpty() && !flags.contains(QLatin1String("focused"));
        // Typing in the focused field has not reached the state's search text at this point, so
        // "c" is in the field while searchText() is still empty. Text from the handler is in both
        // at once.
        QCOMPARE(state.searchText(), typedToSearch ? search : QString());
        QCOMPARE(logLines(QStringLiteral("search.activate: typeToSearch")).size(),
                 logged + (typedToSearch ? 1 : 0));
        if (typedToSearch)
            QVERIFY(l.view->isSearchFieldFocused());
    }

    // Tab and Shift+Tab, Shift+Right and Shift+Left turn pages and select the new page's first item.
    void pageSteps_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("selected");
        // With 16 items a page, page 1 starts at item 16.
        QTest::newRow("Tab: next page") << int(Qt::Key_Tab) << int(Qt::NoModifier) << 0 << 1 << 16;
        QTest::newRow("Shift+Tab (Backtab): previous page")
            << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << 1 << 0 << 0;
        // The page cannot advance, but the selection still goes from 18 back to 16, the start of
        // the page.
        QTest::newRow("Tab on the last page stays")
            << int(Qt::Key_Tab) << int(Qt::NoModifier) << 1 << 1 << 16;
        QTest::newRow("Shift+Right: next page")
            << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 0 << 1 << 16;
        QTest::newRow("Shift+Left on the first page stays")
            << int(Qt::Key_Left) << int(Qt::ShiftModifier) << 0 << 0 << 0;
    }

    void pageSteps() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, startPage);
        Launcher l(store());
        if (QTest::currentTestFailed())
            return;
        l.fixture.preferences.setIsKeyboardNavigationEnabled(true);
        l.state().setCurrentPage(startPage);
        l.view->keyboard().beginNavigationIfNeeded();
        // The start is the third item of the page, 2 or 18, so a row that stays on its page still
        // shows that the selection was moved to the first item.
        l.view->keyboard().setSelectedIndex(startPage * 16 + 2);
        l.press(key, Qt::KeyboardModifiers(modifiers),
                key == Qt::Key_Tab || key == Qt::Key_Backtab ? "\t" : "");
        QTEST(l.state().currentPage(), "page");
        QTEST(l.view->keyboard().selectedIndex().value_or(-1), "selected");
        // The list is empty when the sink saw no key, which matters for Tab: Qt would otherwise
        // use it to move the focus.
        QVERIFY(l.events.isEmpty());
    }

    void returnOnAFolderOpensItByKeyboard() {
        Launcher l(store());
        if (QTest::currentTestFailed())
            return;
        l.fixture.preferences.setIsKeyboardNavigationEnabled(true);
        // With navigation not yet active, Tab starts it on item 0 and turns no page; item 0 is the
        // folder.
        l.press(Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        QCOMPARE(l.view->keyboard().selectedIndex(), 0);
        l.press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // The state remembers that the folder was opened by a key, and the id shows that it is the
        // selected one.
        QVERIFY(l.state().openFolderActivatedByKeyboard());
        QCOMPARE(l.state().openFolder()->id, QStringLiteral("F"));
    }

    // In the scroll mode the vertical grid leaves empty cells out: Down moves by its rows and Return
    // opens the cell it highlights, whatever holes the filtered list has.
    void scrollModeReturnOpensTheHighlightedCell() {
        Launcher l(store());
        if (QTest::currentTestFailed())
            return;
        l.fixture.preferences.setIsKeyboardNavigationEnabled(true);
        l.fixture.preferences.setNavigationModeValue(LauncherNavigationMode::scroll);
        QList<LauncherItem> items = l.state().filteredItems();
        // The hole replaces App 1, so from there on each visible position is one less than the
        // filtered one.
        items[1] = LauncherItem::empty(QStringLiteral("hole"));
        l.state().setItems(items);
        l.state().setFilteredItems(items);
        // The first Down starts navigation at 0, the second moves by 4 columns to visible 4. That
        // is filtered 5, so App 5 opens; reading the filtered list at 4 would open App 4.
        l.press(Qt::Key_Down, Qt::NoModifier, QString());
        l.press(Qt::Key_Down, Qt::NoModifier, QString());
        QCOMPARE(l.view->keyboard().selectedIndex(), 4);
        l.press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(l.events, (QStringList{"hide", "open /Apps/App5.app"}));
    }

    void aSelectionOutOfRangePassesReturn() {
        Launcher l(store());
        if (QTest::currentTestFailed())
            return;
        l.fixture.preferences.setIsKeyboardNavigationEnabled(true);
        l.view->keyboard().beginNavigationIfNeeded();
        // The index is kept although there are just 20 items. Return then finds no item and is
        // passed on instead of being swallowed.
        l.view->keyboard().setSelectedIndex(400);
        l.press(Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCOMPARE(l.events, QStringList{"sink got Return"});
    }

    void typingAfterTheFirstLetterGoesToTheField() {
        Launcher l(store());
        if (QTest::currentTestFailed())
            return;
        l.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        // The first letter is taken by the handler, which moves the focus to the field, so the
        // second arrives there directly. The text "ab" also shows that taking the focus leaves no
        // selection for the second letter to overwrite.
        l.press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        QCOMPARE(l.field().text(), QStringLiteral("ab"));
        QCOMPARE(l.events, QStringList{"field got B"});
    }

    void exactlyOneFilterFromShowToHide() {
        Launcher l(store());
        if (QTest::currentTestFailed())
            return;
        QVERIFY(l.view->keyHandler().isInstalled());
        // A repeated install() must change nothing: one press still gives one letter.
        l.view->keyHandler().install();
        l.press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QCOMPARE(l.state().searchText(), QStringLiteral("a"));
        // The filter follows the window: hiding removes it and showing installs it again, without
        // a call from the test.
        l.window.hide();
        QVERIFY(!l.view->keyHandler().isInstalled());
        l.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&l.window));
        QVERIFY(l.view->keyHandler().isInstalled());
    }

    void typeToSearchText_data() {
        QTest::addColumn<quint64>("flags");
        QTest::addColumn<QString>("characters");
        QTest::addColumn<bool>("some");
        QTest::newRow("a letter") << quint64(0) << "x" << true;
        // The value is two bits together, 0x20000 and 0x80000. Both are used to type characters,
        // so neither may keep the text out of the search.
        QTest::newRow("shift and option do not block") << quint64(0xA0000) << "X" << true;
        QTest::newRow("caps lock does not block") << quint64(0x10000) << "X" << true;
        QTest::newRow("control") << quint64(0x40000) << "x" << false;
        QTest::newRow("command") << quint64(0x100000) << "x" << false;
        QTest::newRow("function") << quint64(0x800000) << "x" << false;
        // Having no forbidden character is not enough: empty text gives no value, so a key without
        // characters starts no search.
        QTest::newRow("no characters") << quint64(0) << "" << false;
        // One control character rejects the whole text; it is not cut down to "ab".
        QTest::newRow("a control character among them") << quint64(0) << "a\tb" << false;
        // This letter takes two UTF-16 units, D835 and DC00, so the check has to look at whole
        // code points. The next row makes the same point for a character that must be refused.
        QTest::newRow("an astral letter") << quint64(0) << "\U0001D400" << true;
        QTest::newRow("an astral format character") << quint64(0) << "\U000E0001" << false;
    }

    void typeToSearchText() {
        QFETCH(quint64, flags);
        QFETCH(QString, characters);
        QFETCH(bool, some);
        const std::optional<QString> text = LauncherKeyHandler::typeToSearchText(flags, characters);
        QCOMPARE(text.has_value(), some);
        // Text that is accepted comes back unchanged, including its case.
        if (some)
            QCOMPARE(*text, characters);
    }
};

// The tests show widgets, and in a build with Qt Widgets this macro creates the QApplication they
// need before the first test runs.
QTEST_MAIN(tst_LauncherKeyHandler)
#include "tst_LauncherKeyHandler.moc"
