#pragma once

#include "Features/Launcher/Presentation/Menu/QuickMenuPlacement.h"

#include <QImage>
#include <QToolButton>

class LauncherPreferences;
class LauncherViewModel;
class QMenu;

// The ellipsis button that opens the launcher's quick menu: settings, the most used display
// preferences and quitting. The menu is rebuilt from the preferences each time it opens, so the
// entries follow the surfaces the user has switched on.
class LauncherQuickMenu : public QToolButton {
    Q_OBJECT

public:
    static constexpr double glyphSize = 17;

    LauncherQuickMenu(LauncherViewModel& appStore, LauncherPreferences& preferences,
                      QuickMenuPlacement placement, QWidget* parent = nullptr);

    QuickMenuPlacement placement() const { return m_placement; }
    // Replaces the menu's entries by the current ones; runs whenever the menu is about to show.
    void rebuild();
    // The same entries in any menu.
    static void populate(QMenu* menu, LauncherViewModel& appStore, LauncherPreferences& preferences,
                         QuickMenuPlacement placement);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    LauncherViewModel& m_appStore;
    LauncherPreferences& m_preferences;
    QuickMenuPlacement m_placement;
    QImage m_glyph;
};
