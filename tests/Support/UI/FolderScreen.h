#pragma once

#include "Features/Launcher/Presentation/LauncherView.h"
#include "Support/HubFixture.h"
#include "Support/ManualFrameLink.h"

#include <QStringList>

#include <memory>

class FolderPresentationController;
class FolderView;

// The hub over a Data.store with real bundles in ~/Applications ("Alpha", "Beta", ... by name) and
// one folder "Tools" of the first `inFolder` apps, the grid shown with four columns.
struct FolderHub {
    static const QStringList names;

    HubFixture fixture;
    QStringList opened;

    FolderHub(const QString& store, int inFolder);
    LauncherState& state() { return fixture.appStore.state(); }
    FolderInfo folder() { return state().folders().first(); }
};

// The launcher view in its own window on the manual clock, with the folder's operations a user
// performs.
struct FolderScreen {
    FolderHub& appStore;
    ManualFrameLink& link;
    std::unique_ptr<LauncherView> view;

    FolderScreen(FolderHub& appStore, ManualFrameLink& link, QSize size = QSize(1000, 700));

    FolderPresentationController& presentation() const { return view->folderPresentation(); }
    FolderView* panel() const;
    LauncherItem folderItem() const;
    // The folder cell's centre in the view.
    QPoint folderCellCentre() const;
    // Clicks the folder cell; the flight starts.
    void clickFolder();
    // Runs the flight to its end and the panel's content to mounted.
    void finishOpen();
    // Finishes a close started by a key or a click: the open folder is cleared.
    void finishClose();
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
};
