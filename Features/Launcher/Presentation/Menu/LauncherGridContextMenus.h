#pragma once

#include "Features/Launcher/Public/LauncherItem.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

#include <optional>

class LauncherContextMenuController;
class LauncherDragController;
class LauncherMenu;
class LauncherRenameController;
class LauncherView;
class LauncherViewModel;

// The context menus of the main grid's app and folder cells and of the open folder's app tiles.
// Watches the launcher view for context-menu requests, finds the cell under the pointer through the
// cells' window frames and shows that cell's menu; an empty cell has none. Owns the window's menu
// controller.
class LauncherGridContextMenus : public QObject {
    Q_OBJECT

public:
    LauncherGridContextMenus(LauncherView& view, LauncherViewModel& appStore, LauncherDragController& drag,
                             LauncherRenameController& rename);

    LauncherContextMenuController& controller() const { return *m_controller; }
    // The app or folder cell under a point in window coordinates, or the open folder's app tile
    // there; none over an empty cell, between cells, over the grid behind an open folder or while a
    // drag runs.
    std::optional<LauncherItem> itemAt(QPointF windowPoint) const;
    // A new menu with the item's entries (an app of the open folder gets a folder tile's
    // entries); the caller owns it.
    LauncherMenu* makeMenu(const LauncherItem& item, QWidget* parent) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<LauncherView> m_view;
    LauncherViewModel& m_appStore;
    LauncherDragController& m_drag;
    LauncherContextMenuController* m_controller;
};
