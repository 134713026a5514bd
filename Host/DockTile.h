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
    // The largest window icon handed to the window manager: X11 gives every window its own copy of
    // each size, so a 1024-pixel icon would cost 4 MB a window for pictures drawn at 16 to 128 pixels.
    static constexpr int largestWindowIconSide = 128;

    // Shows the program's icon whenever no other icon is applied, once setProgramIcon() gave it.
    DockTile() = default;

    // The program's own icon, shown at once unless another icon is applied.
    void setProgramIcon(const QImage& image);

    // The tray icon that follows the applied icon; its own icon comes back with applyIcon(nothing).
    void setStatusItem(QSystemTrayIcon* statusItem);
    // Shows `image`; nothing shows the program's own icon again. The image shown already changes
    // nothing.
    void applyIcon(const std::optional<QImage>& image);

    // `image` at the window icon sizes, 16 to largestWindowIconSide pixels.
    static QIcon windowIcon(const QImage& image);

private:
    QIcon m_programIcon;
    QPointer<QSystemTrayIcon> m_statusItem;
    QIcon m_statusItemIcon;
    std::optional<QIcon> m_applied;
    // The cache key of the applied image; 0 for the program's own icon.
    qint64 m_appliedKey = 0;
};
