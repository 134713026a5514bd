#include "Features/Launcher/Presentation/Menu/LauncherMenu.h"

#include "Platform/DesignSystem/AppColor.h"

#include <QAction>
#include <QActionGroup>
#include <QStyleOptionMenuItem>

void LauncherMenu::clearAll(QMenu* menu) {
    menu->clear();
    qDeleteAll(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(menu->findChildren<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly));
}

void LauncherMenu::markDestructive(QAction* action) {
    action->setProperty(destructiveProperty, true);
}

bool LauncherMenu::isDestructive(const QAction* action) {
    return action && action->property(destructiveProperty).toBool();
}

void LauncherMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    if (!isDestructive(action) || !action->isEnabled())
        return;
    const QColor red = AppColor::destructive(option->palette);
    // The styles draw an item's text in the text colour, a highlighted item's in the highlighted text
    // colour; both become the destructive colour, so the entry reads red when hovered too.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        option->palette.setColor(role, red);
}
