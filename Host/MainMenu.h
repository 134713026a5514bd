#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// The application's main menu. This desktop has no global menu bar, so the menu's actions, with
// their shortcuts, are attached to every top-level window of the program, also to windows created
// later. Actions without a target of their own go to the focused widget or the application
// (standard actions).
class MainMenu : public QObject {
    Q_OBJECT

public:
    enum class StandardAction { About, Hide, Quit, Undo, Redo, Cut, Copy, Paste, SelectAll };

    static MainMenu& shared();

    // Replaces the previous menus, which are deleted with their actions. Takes ownership.
    void setMenus(const QList<QMenu*>& menus);
    const QList<QMenu*>& menus() const { return m_menus; }
    QList<QAction*> allActions() const;

    // Quit asks this handler; the default quits the application.
    void setTerminateHandler(std::function<void()> handler) { m_terminate = std::move(handler); }

    void perform(StandardAction action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainMenu();
    void attach(QWidget* window);

    QList<QMenu*> m_menus;
    std::function<void()> m_terminate;
};
