/*
 * Spreads the menus' actions over the program's windows and carries out the standard ones.
 * setMenus() covers the windows that exist at that moment, and an event filter on the application
 * catches later ones as they are shown. perform() then acts on the application, its windows or the
 * focused widget.
 */
#include "Host/MainMenu.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMessageBox>

MainMenu& MainMenu::shared() {
    static MainMenu* menu = new MainMenu;
    return *menu;
}

MainMenu::MainMenu() {
    // Needs an existing QApplication, so shared() must not be called before one is made.
    qApp->installEventFilter(this);
}

QList<QAction*> MainMenu::allActions() const {
    QList<QAction*> actions;
    for (QMenu* menu : m_menus) {
        // Submenus are not descended into; a submenu counts as the single action that opens it.
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                actions.append(action);
        }
    }
    return actions;
}

void MainMenu::setMenus(const QList<QMenu*>& menus) {
    // Deleting a menu deletes the actions it owns, and a deleted action leaves the windows it was
    // added to. The new list must therefore not reuse a menu from the old one.
    qDeleteAll(m_menus);
    m_menus = menus;
    for (QWidget* window : QApplication::topLevelWidgets())
        attach(window);
}

void MainMenu::attach(QWidget* window) {
    // Menus are top-level windows too, but must not receive the actions themselves.
    if (!window->isWindow() || qobject_cast<QMenu*>(window))
        return;
    for (QAction* action : allActions()) {
        if (!window->actions().contains(action))
            window->addAction(action);
    }
}

bool MainMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType())
        attach(static_cast<QWidget*>(watched));
    // The event is only observed; returning true would keep windows from being shown.
    return false;
}

void MainMenu::perform(StandardAction action) {
    // Edit actions go to the focused widget when it offers the slot (line and text edits do).
    const auto toFocus = [](const char* slot) {
        QWidget* focus = QApplication::focusWidget();
        // The slot is looked up by signature, "undo" as "undo()", so a widget without it is left
        // alone and no warning is logged.
        if (focus && focus->metaObject()->indexOfSlot(QByteArray(slot) + "()") >= 0)
            QMetaObject::invokeMethod(focus, slot);
    };
    switch (action) {
    case StandardAction::About:
        QMessageBox::about(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                           QApplication::applicationDisplayName() + QLatin1Char(' ') +
                               QApplication::applicationVersion());
        return;
    case StandardAction::Hide:
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->hide();
        }
        return;
    case StandardAction::Quit:
        if (m_terminate)
            m_terminate();
        else
            QApplication::quit();
        return;
    case StandardAction::Undo:
        return toFocus("undo");
    case StandardAction::Redo:
        return toFocus("redo");
    case StandardAction::Cut:
        return toFocus("cut");
    case StandardAction::Copy:
        return toFocus("copy");
    case StandardAction::Paste:
        return toFocus("paste");
    case StandardAction::SelectAll:
        return toFocus("selectAll");
    }
}
