#pragma once

#include <QMenu>

// A menu that draws the text of its destructive entries in the destructive colour. An entry is
// destructive when its action carries the property `destructiveProperty` set to true.
class LauncherMenu : public QMenu {
    Q_OBJECT

public:
    static constexpr const char* destructiveProperty = "korvelDestructive";

    using QMenu::QMenu;

    // Removes every entry of `menu`, with the submenus and action groups it made for them.
    static void clearAll(QMenu* menu);
    static void markDestructive(QAction* action);
    static bool isDestructive(const QAction* action);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};
