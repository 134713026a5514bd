#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

class LauncherSearchBar;
class LauncherViewModel;

// The search row at the top of the launcher: the search bar with the quick menu button at its right
// end, or, while neither the grid nor the library is shown, only the quick menu button in the
// top-right corner. The widget covers just what it shows, so the grid under the row keeps its clicks.
class LauncherSearchOverlay : public QWidget {
    Q_OBJECT

public:
    explicit LauncherSearchOverlay(LauncherViewModel& appStore, QWidget* parent = nullptr);

    // The quick menu's button; the row takes ownership and deletes the one it replaces.
    void setQuickMenuButton(QWidget* button);
    QWidget* quickMenuButton() const { return m_quickMenuButton; }
    LauncherSearchBar& searchBar() const { return *m_searchBar; }
    bool showsSearchBar() const;

    // Places the row in its parent for a launcher page of `area` points with `spacing`.
    void layoutRow(QSizeF area, const LauncherLayoutSpacing& spacing);

private:
    void relayout();

    LauncherViewModel& m_appStore;
    LauncherSearchBar* m_searchBar;
    QPointer<QWidget> m_quickMenuButton;
    QSizeF m_area;
    LauncherLayoutSpacing m_spacing;
};
