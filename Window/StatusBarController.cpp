#include "Window/StatusBarController.h"

#include "Host/Bundle.h"
#include "Host/MainMenu.h"
#include "Platform/DesignSystem/MenuBarGridIcon.h"
#include "Platform/Logging/AppLog.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

constexpr double iconSide = 18;
constexpr double anchorGap = 6;

} // namespace

StatusBarController::StatusBarController(std::function<void()> onOpenPanel,
                                         std::function<void()> onOpenSettings,
                                         std::function<void()> onRestart, QObject* parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_onOpenPanel(std::move(onOpenPanel))
    , m_onOpenSettings(std::move(onOpenSettings))
    , m_onRestart(std::move(onRestart)) {
    QIcon icon;
    for (const double scale : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(MenuBarGridIcon::make(iconSide, scale)));
    m_statusItem = new QSystemTrayIcon(icon, this);
    m_statusItem->setToolTip(QStringLiteral("Korvel"));
    m_statusItem->setContextMenu(m_menu.get());
    connect(m_statusItem, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger && m_onOpenPanel)
                    m_onOpenPanel();
            });
    configureMenu();
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        AppLog::info(QStringLiteral("statusBar: no system tray (platform=%1); status item not shown")
                         .arg(QGuiApplication::platformName()));
        return;
    }
    m_statusItem->show();
}

StatusBarController::~StatusBarController() = default;

void StatusBarController::rebuildMenu() {
    m_menu->clear();
    configureMenu();
}

void StatusBarController::configureMenu() {
    const Bundle bundle = Bundle::main();
    m_menu->addAction(bundle.localizedString(QStringLiteral("MenuSettings")), this, [this] {
        if (m_onOpenSettings)
            m_onOpenSettings();
    });
    m_menu->addSeparator();
    m_menu->addAction(bundle.localizedString(QStringLiteral("MenuRestart")), this, [this] {
        if (m_onRestart)
            m_onRestart();
    });
    m_menu->addAction(bundle.localizedString(QStringLiteral("MenuQuit")), this,
                      [] { MainMenu::shared().perform(MainMenu::StandardAction::Quit); });
}

std::optional<QPointF> StatusBarController::screenAnchor() const {
    const QRect frame = m_statusItem->geometry();
    if (!m_statusItem->isVisible() || frame.isEmpty())
        return std::nullopt;
    return QPointF(frame.x() + frame.width() / 2.0, frame.y() + frame.height() + anchorGap);
}
