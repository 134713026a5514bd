/*
 * Builds the application and Edit menus and hands them to the shared main menu in that order. Each
 * item gets a localized title, an optional shortcut and an action, which is either a callback from
 * the targets or a standard action performed by the main menu. Titles are looked up while
 * building, so a changed language shows only after another install.
 */
#include "App/MainMenuBuilder.h"

#include "Host/Bundle.h"
#include "Host/MainMenu.h"

#include <QAction>
#include <QMenu>

namespace {

// A key missing from every table shows as the key itself.
QString title(const char* key) {
    return Bundle::main().localizedString(QString::fromLatin1(key));
}

// An empty key sequence leaves the item without a shortcut, and an empty action makes triggering
// it do nothing. The item is returned so the caller can adjust it further.
QAction* addItem(QMenu* menu, const char* key, const QKeySequence& shortcut, std::function<void()> action) {
    QAction* item = menu->addAction(title(key));
    item->setShortcut(shortcut);
    item->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(item, &QAction::triggered, item, [action = std::move(action)] {
        if (action)
            action();
    });
    return item;
}

// The shared main menu is looked up when the item is triggered, not while the menu is being built.
std::function<void()> standard(MainMenu::StandardAction action) {
    return [action] { MainMenu::shared().perform(action); };
}

} // namespace

namespace MainMenuBuilder {

void install(const Targets& targets, bool updatesAvailable) {
    using Standard = MainMenu::StandardAction;

    auto* app = new QMenu;
    addItem(app, "MenuAbout", {}, standard(Standard::About));
    app->addSeparator();
    addItem(app, "MenuSettings", QKeySequence(Qt::CTRL | Qt::Key_Comma), targets.showSettings);
    // Without updates the item stays in the menu but is disabled.
    addItem(app, "MenuCheckForUpdates", {}, targets.checkForUpdates)->setEnabled(updatesAvailable);
    app->addSeparator();
    addItem(app, "MenuHide", QKeySequence(Qt::CTRL | Qt::Key_H), standard(Standard::Hide));
    app->addSeparator();
    addItem(app, "MenuQuit", QKeySequence(Qt::CTRL | Qt::Key_Q), standard(Standard::Quit));

    auto* edit = new QMenu(title("MenuEdit"));
    addItem(edit, "MenuUndo", QKeySequence(Qt::CTRL | Qt::Key_Z), standard(Standard::Undo));
    addItem(edit, "MenuRedo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), standard(Standard::Redo));
    edit->addSeparator();
    addItem(edit, "MenuCut", QKeySequence(Qt::CTRL | Qt::Key_X), standard(Standard::Cut));
    addItem(edit, "MenuCopy", QKeySequence(Qt::CTRL | Qt::Key_C), standard(Standard::Copy));
    addItem(edit, "MenuPaste", QKeySequence(Qt::CTRL | Qt::Key_V), standard(Standard::Paste));
    addItem(edit, "MenuSelectAll", QKeySequence(Qt::CTRL | Qt::Key_A), standard(Standard::SelectAll));

    MainMenu::shared().setMenus({app, edit});
}

} // namespace MainMenuBuilder
