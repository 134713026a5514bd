#pragma once

#include "Features/Launcher/Presentation/Drag/LauncherDragGrid.h"

#include <QPointF>
#include <QStringList>

#include <functional>

class DockContainerPagerModel;

// One Dock popup page as the drag engine sees it: the page's entries as apps, reordered live in the
// pager's model (only by a list that maps one to one onto the page) and reported at the drop with
// the page's collection id. It reads the model the pager shows, which is updated in place for the
// whole show, so every drag edits what is on screen. No folders, no edge paging. Main thread.
class DockContainerDragGrid final : public LauncherDragGrid {
public:
    using Commit = std::function<void(const QString& collectionID, const QStringList& paths)>;

    DockContainerDragGrid(DockContainerPagerModel& model, Commit onCommit);

    // The page being edited; set when a drag starts.
    int page() const { return m_page; }
    void setPage(int page) { m_page = page; }
    // The engine's auto-scroll requests, with the pointer's window location.
    std::function<void(QPointF)> onAutoScroll;

    QList<LauncherItem> items() const override;
    void setItems(const QList<LauncherItem>& items) override;
    LauncherDragCapabilities capabilities() const override { return {}; }
    void refreshAfterMutation() override {}
    void persistOrder() override;
    void dragAutoScroll(QPointF windowPoint) override;

private:
    bool isValidPage() const;

    DockContainerPagerModel& m_model;
    Commit m_onCommit;
    int m_page = 0;
};
