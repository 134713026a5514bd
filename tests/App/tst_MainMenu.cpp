/*
 * Checks the menu that MainMenuBuilder::install puts into the shared MainMenu, and the
 * availability UpdateController derives from a channel value. The menu tests install first, then
 * read the menu back as text or look an action up by its displayed text, so the language applied
 * before the install decides which texts they can find. The updater test runs from a data table
 * and needs no menu.
 */
#include "App/MainMenuBuilder.h"
#include "App/UpdateController.h"
#include "Host/MainMenu.h"
#include "Platform/Localization/AppLocalization.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

class tst_MainMenu : public QObject {
    Q_OBJECT

    static QStringList titles() {
        // Flattens the menus into one list, so a single comparison covers names, order and
        // grouping; a menu with an empty title gives "[]".
        QStringList result;
        for (QMenu* menu : MainMenu::shared().menus()) {
            result << QStringLiteral("[%1]").arg(menu->title());
            for (QAction* action : menu->actions())
                result << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return result;
    }

    // Matches the whole displayed text in the current language and returns the first hit, or null
    // when there is none.
    static QAction* action(const QString& text) {
        for (QAction* a : MainMenu::shared().allActions()) {
            if (a->text() == text)
                return a;
        }
        return nullptr;
    }

private Q_SLOTS:
    // Runs after a failed test too, so the zh-Hans choice does not carry over into the next one.
    void cleanup() { AppLocalization::apply(std::nullopt); }

    void titlesFollowTheLanguageAndUpdatesKeepTheirFlag() {
        MainMenuBuilder::install({}, false);
        QCOMPARE(titles(), (QStringList{QStringLiteral("[]"), QStringLiteral("About"), QStringLiteral("-"),
                                        QStringLiteral("Settings"), QStringLiteral("Check for updates"),
                                        QStringLiteral("-"), QStringLiteral("Hide"), QStringLiteral("-"),
                                        QStringLiteral("Quit"), QStringLiteral("[Edit]"),
                                        QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("-"),
                                        QStringLiteral("Cut"), QStringLiteral("Copy"),
                                        QStringLiteral("Paste"), QStringLiteral("Select All")}));
        // The false given to install disables the update entry but leaves it listed.
        QVERIFY(!action(QStringLiteral("Check for updates"))->isEnabled());
        QCOMPARE(action(QStringLiteral("Settings"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QCOMPARE(action(QStringLiteral("Redo"))->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

        AppLocalization::apply(QStringLiteral("zh-Hans"));
        MainMenuBuilder::install({}, false);
        QVERIFY(titles().contains(QStringLiteral("[编辑]")));
        QVERIFY(action(QStringLiteral("退出")));
        QVERIFY(!action(QStringLiteral("检查更新"))->isEnabled());
    }

    void actionsWorkInEveryWindowAndReachTheirTargets() {
        int settings = 0;
        MainMenuBuilder::install({[&] { ++settings; }, {}}, true);
        QWidget window;
        auto* edit = new QLineEdit(QStringLiteral("hello"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Nothing here adds the actions to the window, which was created after the install.
        QVERIFY(window.actions().contains(action(QStringLiteral("Settings"))));

        action(QStringLiteral("Settings"))->trigger();
        QCOMPARE(settings, 1);

        edit->setFocus();
        // Select All is given no target, so the edit must hold the focus before the trigger.
        QTRY_COMPARE(QApplication::focusWidget(), edit);
        action(QStringLiteral("Select All"))->trigger();
        QCOMPARE(edit->selectedText(), QStringLiteral("hello"));

        // A rebuilt menu replaces the old actions in open windows too.
        MainMenuBuilder::install({}, true);
        // Old actions left behind would push the window's count above the menu's.
        QCOMPARE(window.actions().size(), MainMenu::shared().allActions().size());
    }

    // Case is ignored but blanks are not trimmed: "DIRECT" passes, " direct" does not. An invalid
    // QVariant and the number 1 count as unavailable.
    void updaterFollowsTheChannelValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("available");
        QTest::newRow("direct") << QVariant(QStringLiteral("direct")) << true;
        QTest::newRow("capitals") << QVariant(QStringLiteral("DIRECT")) << true;
        QTest::newRow("leading blank") << QVariant(QStringLiteral(" direct")) << false;
        QTest::newRow("appStore") << QVariant(QStringLiteral("appStore")) << false;
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("not a string") << QVariant(1) << false;
    }

    void updaterFollowsTheChannelValue() {
        QFETCH(QVariant, value);
        QTEST(UpdateController(value).isAvailable(), "available");
    }
};

QTEST_MAIN(tst_MainMenu)
#include "tst_MainMenu.moc"
