/*
 * Provides a tool button whose popup offers quick settings, the settings window and quitting. Each
 * opening clears and refills the menu from the current preferences, so the check marks follow
 * changes made elsewhere. The placement, together with the visible parts of the launcher, decides
 * which choices appear. Display and navigation modes are written through the view model, the other
 * choices directly to the preferences. The button paints its own glyph and caches it until
 * palette, style or pixel ratio changes.
 */
#include "Features/Launcher/Presentation/Menu/LauncherQuickMenu.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Menu/LauncherMenu.h"
#include "Features/Launcher/Presentation/Menu/MenuGlyphs.h"
#include "Features/Launcher/Presentation/Menu/MenuText.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/DesignSystem/AppColor.h"

#include <QActionGroup>
#include <QEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

// One submenu holding one exclusive choice; each choice is checked when `isSelected` says so and
// calls `choose` when picked.
template <typename Choice, typename Title, typename IsSelected, typename Choose>
void addPicker(QMenu* menu, const char* titleKey, const QList<Choice>& choices, Title title,
               IsSelected isSelected, Choose choose) {
    QMenu* submenu = menu->addMenu(MenuText::text(titleKey));
    // The group belongs to the submenu, so it is deleted with it when the menu is cleared for the
    // next opening.
    auto* group = new QActionGroup(submenu);
    group->setExclusive(true);
    for (const Choice& choice : choices) {
        QAction* action = submenu->addAction(title(choice));
        action->setCheckable(true);
        action->setChecked(isSelected(choice));
        group->addAction(action);
        // Unlike toggled, triggered is not emitted by setChecked(), so marking the current choice
        // above writes nothing back.
        QObject::connect(action, &QAction::triggered, submenu, [choose, choice] { choose(choice); });
    }
}

template <typename Write> void addToggle(QMenu* menu, const char* titleKey, bool value, Write write) {
    QAction* action = menu->addAction(MenuText::text(titleKey));
    action->setCheckable(true);
    action->setChecked(value);
    // Connected after setChecked(), because toggled also fires for changes made in code;
    // connecting earlier would write an enabled preference back on every opening.
    QObject::connect(action, &QAction::toggled, menu, write);
}

// The shortcut is shown and, while the menu has the keyboard, works; the main menu's own shortcut
// serves everywhere else.
void setMenuShortcut(QAction* action, QKeySequence sequence) {
    action->setShortcut(sequence);
    action->setShortcutContext(Qt::WidgetShortcut);
}

} // namespace

LauncherQuickMenu::LauncherQuickMenu(LauncherViewModel& appStore, LauncherPreferences& preferences,
                                     QuickMenuPlacement placement, QWidget* parent)
    : QToolButton(parent)
    , m_appStore(appStore)
    , m_preferences(preferences)
    , m_placement(placement) {
    setPopupMode(QToolButton::InstantPopup);
    setAutoRaise(true);
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* menu = new LauncherMenu(this);
    // setMenu() does not take ownership; the menu is freed through its parent, this button.
    setMenu(menu);
    // aboutToShow comes just before the menu appears, early enough to replace its entries. Until
    // the first opening the menu is empty.
    connect(menu, &QMenu::aboutToShow, this, &LauncherQuickMenu::rebuild);
}

void LauncherQuickMenu::rebuild() {
    populate(menu(), m_appStore, m_preferences, m_placement);
}

void LauncherQuickMenu::populate(QMenu* menu, LauncherViewModel& appStore, LauncherPreferences& preferences,
                                 QuickMenuPlacement placement) {
    LauncherMenu::clearAll(menu);
    // The entries run later than this call, so what they execute goes through guarded pointers.
    // The `isSelected` lambdas may hold a plain reference to the preferences because addPicker()
    // calls them before it returns.
    const QPointer<LauncherViewModel> weakAppStore(&appStore);
    const QPointer<LauncherPreferences> settings(&preferences);
    const bool inMainWindow = placement == QuickMenuPlacement::mainWindow;
    const bool showsGrid = preferences.showsAppGrid();

    QAction* settingsEntry = menu->addAction(MenuText::text("MenuSettings"));
    setMenuShortcut(settingsEntry, QKeySequence(Qt::CTRL | Qt::Key_Comma));
    QObject::connect(settingsEntry, &QAction::triggered, menu, [weakAppStore] {
        if (weakAppStore)
            weakAppStore->openSettings();
    });
    menu->addSeparator();

    if (inMainWindow) {
        addPicker(
            menu, "SettingsWindowChrome",
            QList<LauncherDisplayMode>{LauncherDisplayMode::fullscreen, LauncherDisplayMode::window},
            [](LauncherDisplayMode mode) { return mode.title(); },
            [&preferences](LauncherDisplayMode mode) { return preferences.displayModeValue() == mode; },
            [weakAppStore](LauncherDisplayMode mode) {
                if (weakAppStore)
                    weakAppStore->setDisplayMode(mode);
            });
    }
    if (inMainWindow && showsGrid) {
        addPicker(
            menu, "BrowseMode", LauncherNavigationMode::allCases(),
            [](LauncherNavigationMode mode) { return mode.title(); },
            [&preferences](LauncherNavigationMode mode) { return preferences.navigationModeValue() == mode; },
            [weakAppStore](LauncherNavigationMode mode) {
                if (weakAppStore)
                    weakAppStore->setNavigationMode(mode);
            });
    }
    // Outside the main window this toggle is shown whatever the grid setting is; in the main
    // window it needs the grid. With the grid off, the main window therefore omits it and other
    // placements keep it.
    if (!inMainWindow || showsGrid) {
        addToggle(menu, "ShowAppName", preferences.showAppNameBelowIcon(), [settings](bool on) {
            if (settings)
                settings->setShowAppNameBelowIcon(on);
        });
    }
    // The page indicator is offered only when the main window shows a grid that is not in scroll
    // mode.
    if (inMainWindow && showsGrid && preferences.navigationModeValue() != LauncherNavigationMode::scroll) {
        addToggle(menu, "ShowPageIndicator", preferences.showPageIndicator(), [settings](bool on) {
            if (settings)
                settings->setShowPageIndicator(on);
        });
    }
    // A stored column count outside 2 to 6 leaves all choices unchecked; picking one then stores a
    // listed value.
    if (inMainWindow && preferences.showsAppLibrary()) {
        addPicker(
            menu, "AppLibraryColumns", QList<qint64>{2, 3, 4, 5, 6},
            [](qint64 columns) { return MenuText::number(columns); },
            [&preferences](qint64 columns) { return preferences.appLibraryColumns() == columns; },
            [settings](qint64 columns) {
                if (settings)
                    settings->setAppLibraryColumns(columns);
            });
    }

    menu->addSeparator();
    QAction* quit = menu->addAction(MenuText::text("MenuQuit"));
    setMenuShortcut(quit, QKeySequence(Qt::CTRL | Qt::Key_Q));
    QObject::connect(quit, &QAction::triggered, menu, [weakAppStore] {
        if (weakAppStore)
            weakAppStore->quitApplication();
    });
}

QSize LauncherQuickMenu::sizeHint() const {
    // Rounds up and adds one pixel: a glyph size of 14.5 would give a side of 16. The fixed size
    // policy keeps layouts from stretching the button beyond this.
    const int side = int(std::ceil(glyphSize)) + 1;
    return {side, side};
}

void LauncherQuickMenu::changeEvent(QEvent* event) {
    // The cached glyph has the old palette's colour baked in; clearing it makes the next paint
    // render a new one.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        m_glyph = QImage();
    QToolButton::changeEvent(event);
}

void LauncherQuickMenu::paintEvent(QPaintEvent*) {
    const double scale = devicePixelRatioF();
    // The pixel ratio is compared too, so the glyph is rendered again at the right resolution when
    // the window moves to a screen with another scale.
    if (m_glyph.isNull() || m_glyph.devicePixelRatio() != scale) {
        m_glyph = MenuGlyphs::image(MenuGlyphs::Symbol::ellipsisCircle, glyphSize,
                                    AppColor::textSecondary(palette()), scale);
    }
    QPainter painter(this);
    // The image size is in device pixels and the widget size in logical ones. A 32-pixel glyph at
    // scale 2 measures 16, so in a button 20 wide it starts at x = 2.
    const QSizeF glyph = QSizeF(m_glyph.size()) / scale;
    const QPointF origin((width() - glyph.width()) / 2, (height() - glyph.height()) / 2);
    // The glyph is dimmed while the button is down, since this paint handler does not draw the
    // style's own pressed look.
    painter.setOpacity(isDown() ? 0.6 : 1.0);
    painter.drawImage(QRectF(origin, glyph), m_glyph);
}
