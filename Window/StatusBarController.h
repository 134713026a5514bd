#pragma once

#include <QGuiApplication>
#include <QObject>
#include <QPointF>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

// The program's icon in the desktop's tray: a plain click runs `onOpenPanel`; a right click or a
// Control-click opens the menu with Settings, Restart and Quit under the icon. Without a tray it is
// logged and stays hidden. Main thread.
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
    // The modifiers held during a click; the keyboard's by default.
    std::function<Qt::KeyboardModifiers()> keyboardModifiers = &QGuiApplication::queryKeyboardModifiers;
    void handleClick(QSystemTrayIcon::ActivationReason reason);

private:
    void configureMenu();

    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon* m_statusItem = nullptr;
    std::function<void()> m_onOpenPanel;
    std::function<void()> m_onOpenSettings;
    std::function<void()> m_onRestart;
};
