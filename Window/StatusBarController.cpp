/*
 * Puts an icon in the system tray and turns clicks on it into either the panel callback or a
 * pop-up menu. The constructor draws the icon, routes its clicks to handleClick() and fills the
 * menu through configureMenu(). handleClick() opens that menu itself, at the point screenAnchor()
 * finds.
 */
#include "Window/StatusBarController.h"

#include "Host/Bundle.h"
#include "Host/MainMenu.h"
#include "Platform/DesignSystem/MenuBarGridIcon.h"
#include "Platform/Logging/AppLog.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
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
    // Adds one image per scale, so that QIcon can choose between them for normal and high-density
    // screens.
    for (const double scale : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(MenuBarGridIcon::make(iconSide, scale)));
    m_statusItem = new QSystemTrayIcon(icon, this);
    m_statusItem->setToolTip(QStringLiteral("Korvel"));
    connect(m_statusItem, &QSystemTrayIcon::activated, this, &StatusBarController::handleClick);
    configureMenu();
    // Checked only after the icon and menu exist, so menu(), statusItem() and rebuildMenu() also
    // work without a tray.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        AppLog::info(QStringLiteral("status: no system tray, status item not shown"));
        return;
    }
    m_statusItem->show();
}

void StatusBarController::handleClick(QSystemTrayIcon::ActivationReason reason) {
    const bool control = keyboardModifiers().testFlag(Qt::ControlModifier);
    // Other reasons, such as a double or middle click, match neither branch and do nothing. If the
    // tray reports no place for the icon, the menu opens at the mouse pointer instead.
    if (reason == QSystemTrayIcon::Context || (reason == QSystemTrayIcon::Trigger && control)) {
        // Shown for this click only: the item keeps no context menu, so the next plain click comes
        // back here.
        m_menu->popup(screenAnchor().value_or(QPointF(QCursor::pos())).toPoint());
        return;
    }
    if (reason == QSystemTrayIcon::Trigger && m_onOpenPanel)
        m_onOpenPanel();
}

// Defined here because destroying the unique_ptr needs the full QMenu type, which the header only
// declares.
StatusBarController::~StatusBarController() = default;

void StatusBarController::rebuildMenu() {
    // configureMenu() only appends, so without clearing first the entries would appear twice.
    // Clearing deletes the menu's own actions, so pointers to them must not be kept across a
    // rebuild.
    m_menu->clear();
    configureMenu();
}

void StatusBarController::configureMenu() {
    const Bundle bundle = Bundle::main();
    // The main menu's shortcuts, shown as the quick menu shows them.
    QAction* settings = m_menu->addAction(bundle.localizedString(QStringLiteral("MenuSettings")),
                                          QKeySequence(Qt::CTRL | Qt::Key_Comma), this, [this] {
                                              if (m_onOpenSettings)
                                                  m_onOpenSettings();
                                          });
    // Limits the shortcut to this menu. With a wider context it could clash with the main menu's
    // same shortcut, and Qt triggers neither action when a shortcut is ambiguous.
    settings->setShortcutContext(Qt::WidgetShortcut);
    m_menu->addSeparator();
    m_menu->addAction(bundle.localizedString(QStringLiteral("MenuRestart")), this, [this] {
        if (m_onRestart)
            m_onRestart();
    });
    QAction* quit = m_menu->addAction(bundle.localizedString(QStringLiteral("MenuQuit")),
                                      QKeySequence(Qt::CTRL | Qt::Key_Q), this,
                                      [] { MainMenu::shared().perform(MainMenu::StandardAction::Quit); });
    quit->setShortcutContext(Qt::WidgetShortcut);
}

std::optional<QPointF> StatusBarController::screenAnchor() const {
    const QRect frame = m_statusItem->geometry();
    if (!m_statusItem->isVisible() || frame.isEmpty())
        return std::nullopt;
    // An icon at 100, 0 that is 24 wide and 22 high gives 112, 28. The sum is used because
    // QRect::bottom() lies one less than y plus height.
    return QPointF(frame.x() + frame.width() / 2.0, frame.y() + frame.height() + anchorGap);
}
