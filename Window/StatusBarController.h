#pragma once

#include <QObject>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QSystemTrayIcon;

// The program's icon in the desktop's tray: a click runs `onOpenPanel`; its context menu offers
// Settings, Restart and Quit. Without a tray it is logged and stays hidden. Main thread.
class StatusBarController : public QObject {
    Q_OBJECT

public:
    StatusBarController(std::function<void()> onOpenPanel, std::function<void()> onOpenSettings,
                        std::function<void()> onRestart, QObject* parent = nullptr);
    ~StatusBarController() override;

    QMenu* menu() const { return m_menu.get(); }
    QSystemTrayIcon* statusItem() const { return m_statusItem; }
    // Removes every item and builds the menu again, titles looked up anew.
    void rebuildMenu();
    // Just below the icon, horizontally centred, in global coordinates; none while the tray gives the
    // icon no place.
    std::optional<QPointF> screenAnchor() const;

private:
    void configureMenu();

    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_statusItem = nullptr;
    std::function<void()> m_onOpenPanel;
    std::function<void()> m_onOpenSettings;
    std::function<void()> m_onRestart;
};
