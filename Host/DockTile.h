#pragma once

#include <QIcon>
#include <QImage>
#include <QPointer>

#include <optional>

class QSystemTrayIcon;

// The program's icon where the desktop shows it: the windows' icon (_NET_WM_ICON on X11, what task
// bars and switchers draw) and the status item's tray icon. Main thread.
class DockTile {
public:
    // Shows `programIcon`, as it does whenever no other icon is applied.
    explicit DockTile(QImage programIcon);

    // The tray icon that follows the applied icon; its own icon comes back with applyIcon(nothing).
    void setStatusItem(QSystemTrayIcon* statusItem);
    // Shows `image`; nothing shows the program's own icon again.
    void applyIcon(const std::optional<QImage>& image);

private:
    QIcon m_programIcon;
    QPointer<QSystemTrayIcon> m_statusItem;
    QIcon m_statusItemIcon;
    std::optional<QIcon> m_applied;
};
