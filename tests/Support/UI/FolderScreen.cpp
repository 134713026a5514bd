/*
 * Builds a launcher store over real app bundles with one folder, shows it in a window and drives
 * the folder's opening and closing. Clicks and keys go in as test events, while animation time is
 * moved by hand through the ManualFrameLink. The hub and the link must outlive the screen, which
 * keeps references to both. A click or key that starts a change is followed by finishOpen() or
 * finishClose().
 */
#include "Support/UI/FolderScreen.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Folder/FolderOverlayView.h"
#include "Features/Launcher/Presentation/Folder/FolderView.h"
#include "Features/Launcher/Presentation/FolderPresentation/FolderPresentationController.h"
#include "Support/BundleWriter.h"
#include "Support/MainQueueTurns.h"

#include <QDir>
#include <QTest>

const QStringList FolderHub::names{"Alpha", "Beta", "Delta", "Epsilon", "Eta",
                                   "Gamma", "Iota", "Theta", "Zeta"};

FolderHub::FolderHub(const QString& store, int inFolder)
    : fixture(store) {
    const QString folder = QDir::homePath() + QStringLiteral("/Applications");
    // This deletes Applications in the current home directory, so the test needs a home of its
    // own. Leftover bundles could upset the exact app count awaited below.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    for (const QString& name : names)
        BundleWriter(folder, name).icon().write();
    fixture.preferences.setShowsAppGrid(true);
    fixture.preferences.setShowsAppLibrary(false);
    fixture.preferences.setGridColumns(4);
    fixture.preferences.setIsKeyboardNavigationEnabled(true);
    LauncherViewModel::WindowAccess window;
    // Completes at once, so code that waits for the window to be hidden can carry on.
    window.hideWindow = [](std::function<void()> completion) {
        if (completion)
            completion();
    };
    fixture.appStore.bindWindowAccess(window);
    // The folder is added before the scan starts, so that the scan can find the bundles.
    fixture.appStore.addCustomSearchFolders({folder});
    fixture.appStore.configure();
    fixture.appStore.scan().performInitialScanIfNeeded();
    // A timeout just warns; the folder is then made from whatever apps were found.
    if (!QTest::qWaitFor([this] { return fixture.appStore.state().apps().size() == names.size(); }, 20000))
        qWarning("FolderHub: the scan did not find the apps");
    QList<AppInfo> members;
    for (const AppInfo& app : fixture.appStore.state().apps()) {
        if (members.size() < inFolder)
            members << app;
    }
    fixture.appStore.folderLayoutEditor().createFolder(members, QStringLiteral("Tools"));
}

// The callback given to the view captures this object's address, so the screen must stay where it
// was built.
FolderScreen::FolderScreen(FolderHub& h, ManualFrameLink& l, QSize size)
    : appStore(h)
    , link(l)
    , view(std::make_unique<LauncherView>(h.fixture.appStore, DisplayTraits{DisplayTraits::Surface::window},
                                          [this](const QString& path) { appStore.opened << path; })) {
    view->resize(size);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()))
        qWarning("FolderScreen: the window was not exposed");
    link.frames(120);
}

FolderView* FolderScreen::panel() const {
    return view->folderOverlay() ? view->folderOverlay()->panel() : nullptr;
}

LauncherItem FolderScreen::folderItem() const {
    for (const LauncherItem& item : appStore.state().items()) {
        if (item.isFolder())
            return item;
    }
    // With no folder the result is an empty item, not an error.
    return LauncherItem::empty(QString());
}

QPoint FolderScreen::folderCellCentre() const {
    const std::optional<QRectF> frame = view->drag().frame(folderItem().id());
    // An item without a frame gives (-1, -1), a point outside the view. Otherwise the frame is in
    // window coordinates and is mapped to the view.
    if (!frame)
        return {-1, -1};
    return view->mapFrom(view->window(), frame->center().toPoint());
}

void FolderScreen::clickFolder() {
    QTest::mouseClick(view->windowHandle(), Qt::LeftButton, {}, folderCellCentre());
}

void FolderScreen::finishOpen() {
    // The open's drive starts on the next main-queue turn.
    runMainQueueTurns(1);
    // Time moves after the queue turn above; advanced earlier, it would pass before the drive had
    // started.
    link.advance(0.3);
    QTRY_VERIFY(presentation().isGridInteractive());
    runMainQueueTurns(2);
}

// Keeps the order of finishOpen(), queue turn first and clock second, then waits until the state
// has no open folder.
void FolderScreen::finishClose() {
    runMainQueueTurns(1);
    link.advance(0.3);
    QTRY_VERIFY(!appStore.state().openFolder());
}

void FolderScreen::key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(view.get(), key, modifiers);
}
