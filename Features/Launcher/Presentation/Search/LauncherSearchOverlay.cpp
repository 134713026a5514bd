/*
 * Decides what the launcher's top row holds and where it sits. A preference change, a new button
 * or a new page size all end in `relayout`, which first settles whether the bar or the row itself
 * holds the button, then shapes the row's geometry. The last area and spacing are kept so that a
 * preference change can repeat the placement without its caller.
 */
#include "Features/Launcher/Presentation/Search/LauncherSearchOverlay.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchBar.h"
#include "Features/Settings/Public/LauncherPreferences.h"

#include <cmath>

LauncherSearchOverlay::LauncherSearchOverlay(LauncherViewModel& appStore, QWidget* parent)
    : QWidget(parent)
    , m_appStore(appStore)
    , m_searchBar(new LauncherSearchBar(appStore, this)) {
    LauncherPreferences& preferences = appStore.preferences();
    for (auto signal :
         {&LauncherPreferences::showsAppGridChanged, &LauncherPreferences::showsAppLibraryChanged})
        connect(&preferences, signal, this, &LauncherSearchOverlay::relayout);
}

bool LauncherSearchOverlay::showsSearchBar() const {
    const LauncherPreferences& preferences = m_appStore.preferences();
    return preferences.showsAppGrid() || preferences.showsAppLibrary();
}

void LauncherSearchOverlay::setQuickMenuButton(QWidget* button) {
    if (button == m_quickMenuButton)
        return;
    // Deleting also clears the `QPointer`, here and in the bar if it held the button, so
    // `relayout` sees the new button as not yet placed.
    delete m_quickMenuButton;
    m_quickMenuButton = button;
    relayout();
}

void LauncherSearchOverlay::layoutRow(QSizeF area, const LauncherLayoutSpacing& spacing) {
    m_area = area;
    m_spacing = spacing;
    relayout();
}

void LauncherSearchOverlay::relayout() {
    const bool showsBar = showsSearchBar();
    if (m_quickMenuButton) {
        if (showsBar) {
            if (m_searchBar->trailing() != m_quickMenuButton)
                m_searchBar->setTrailing(m_quickMenuButton);
        } else {
            // Taken out of the bar before it is reparented, so the bar no longer counts it as its
            // accessory.
            if (m_searchBar->trailing() == m_quickMenuButton)
                m_searchBar->takeTrailing();
            m_quickMenuButton->setParent(this);
            m_quickMenuButton->show();
        }
    }
    m_searchBar->setVisible(showsBar);
    // Until `layoutRow` gives a real area, parents and visibility are settled but no geometry is
    // set.
    if (m_area.isEmpty())
        return;
    if (showsBar) {
        m_searchBar->setBarHeight(m_spacing.searchBarHeight > 0 ? m_spacing.searchBarHeight
                                                                : LauncherSearchBar::defaultBarHeight);
        const QSize size = m_searchBar->sizeForBarWidth(m_spacing.searchBarWidth);
        const double margin = LauncherSearchBar::shadowMargin;
        // The shadow margin is taken off the top so that the capsule, not the widget, meets the
        // padding: with a padding of 30 and a margin of 20 the widget starts at y = 10 and the
        // capsule at 30.
        setGeometry(int(std::lround((m_area.width() - size.width()) * 0.5)),
                    int(std::lround(m_spacing.topPadding - margin)), size.width(), size.height());
        m_searchBar->setGeometry(rect());
    } else if (m_quickMenuButton) {
        const QSize size = m_quickMenuButton->sizeHint().expandedTo(m_quickMenuButton->minimumSize());
        setGeometry(int(std::lround(m_area.width() - m_spacing.topPadding - size.width())),
                    int(std::lround(m_spacing.topPadding)), size.width(), size.height());
        m_quickMenuButton->setGeometry(rect());
    }
}
