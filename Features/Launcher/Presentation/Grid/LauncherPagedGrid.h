#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridAreaLayout.h"
#include "Features/Launcher/Presentation/Grid/LauncherGridPage.h"
#include "Features/Launcher/Public/LauncherItem.h"

#include <QEvent>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QSet>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class LauncherGridMetrics;
class LibraryPageHost;
class LauncherRenameController;
class LauncherViewModel;

// The grid in the paged navigation mode: a row of pages moved sideways by the paging offset. It keeps
// the filtered items sliced into pages (not re-sliced while a swipe, a settle or an open folder would
// make pages jump; caught up afterwards), gives the real page live cells and paints every other page
// of the drawn window from one cached snapshot image, warms the bitmaps of the page shown and of the
// pages beside it (again as it pages or the items change), and records the laid-out metrics.
class LauncherPagedGrid : public QWidget {
    Q_OBJECT

public:
    using Layout = LauncherGridAreaLayout;

    LauncherPagedGrid(LauncherViewModel& appStore, LauncherDragController& drag,
                      LauncherRenameController& rename, LauncherGridMetrics& metrics,
                      QWidget* parent = nullptr);

    std::function<void(const LauncherItem&, QRectF sourceFrame)> onItemTap = [](const LauncherItem&, QRectF) {
    };
    std::function<void()> onEmptyTap = [] {};

    void setGridLayout(const Layout& layout);
    void setFolderOpen(bool isOpen, const std::optional<QString>& hiddenItemID);
    void setKeyboardSelection(bool isActive, std::optional<int> selectedIndex);
    // Driven by the paging engine: a swipe or settle under way, and the row's displacement from the
    // current page (negative towards the next page).
    void setPagingInteractionActive(bool isActive);
    void setRenderedOffset(double offset);
    // Makes the library's page, the deck's last page when the preferences put it there. The grid
    // makes it only while the deck has that page (a library page keeps its cards up to date), as its
    // own child, and moves it with the row.
    void setLibraryPageFactory(std::function<LibraryPageHost*(QWidget* parent)> factory);
    LibraryPageHost* libraryPage() const;

    const QList<QList<LauncherItem>>& cachedPages() const { return m_cachedPages; }
    QList<QList<LauncherItem>> pages() const;
    int realPageIndex() const { return m_realPageIndex; }
    int frameEpoch() const { return m_frameEpoch; }
    int bitmapEpoch() const { return m_bitmapEpoch; }
    bool isRebuildPending() const { return m_pendingRebuild; }
    // Pages drawn now (the real page and the snapshots), and how many snapshots were ever drawn.
    QList<int> drawnPages() const;
    int snapshotBuildCount() const { return m_snapshotBuilds; }
    // Whether the snapshot of `page` has every cell's bitmaps (false too when there is none).
    bool isSnapshotComplete(int page) const;
    LauncherGridPage* livePage() const { return m_livePage; }
    // The pages drawn with live cells: the real page, and during an item drag the current page too.
    QSet<int> realPages() const;
    // The live cells of `page`, one of realPages(); none for any other page.
    LauncherGridPage* livePage(int page) const;
    // How many pages the page cache re-sliced or replaced since the grid was made.
    int slicedPageCount() const { return m_slicedPages; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct SnapshotCell {
        int page = 0;
        LauncherItem item;
        QRectF frame; // in this widget's coordinates
    };
    struct Snapshot {
        LauncherGridPage::Props props;
        double scale = 0;
        QImage image;
        // Made off screen before every bitmap was warmed: made again when it comes on screen.
        bool isComplete = true;
    };

    void rebuildPages();
    // After a live reorder step: replaces only the pages the reordered range touched, at most
    // three; any other change re-slices the whole list.
    void rebuildPages(const LauncherDragController::ReorderDelta& delta);
    void rebuildOrDefer();
    void syncRealPage();
    void preloadIcons();
    void captureMetrics();
    void refresh();
    // Shows a live page where the row puts page `index`, or hides it outside the drawn window;
    // answers whether it is shown.
    bool placeLivePage(LauncherGridPage* page, int index);
    void placeLivePages();
    // The page the drag's current page is drawn with, while it is not the real page.
    std::optional<int> dragPageIndex() const;
    void placeLibraryPage();
    // Drops the snapshots outside the drawn window, brings those on screen up to date (the others
    // right after the frame) and repaints where they are and were drawn.
    void refreshSnapshots();
    void catchUp();
    void onCurrentPageChanged();

    int pageCount() const;
    std::optional<int> libraryPageIndex() const;
    std::pair<int, int> drawnWindow() const;
    double pageX(int page) const;
    double pageTop() const;
    double pageHeight() const;
    LauncherGridPage::Props pageProps(int page) const;
    std::optional<LauncherGridPageInteraction> interaction() const;
    const QImage& snapshot(int page);
    // The cell under `point` on a page drawn from its snapshot.
    std::optional<SnapshotCell> snapshotCellAt(QPointF point) const;
    // Where the snapshots are drawn now, inside the grid.
    QRegion snapshotRegion() const;
    bool isOnScreen(int page) const;
    void prepareHiddenSnapshots();
    static QEvent::Type hiddenSnapshotsEvent();

    LauncherViewModel& m_appStore;
    LauncherDragController& m_drag;
    LauncherRenameController& m_rename;
    LauncherGridMetrics& m_metrics;
    Layout m_layout;
    bool m_isFolderOpen = false;
    std::optional<QString> m_hiddenItemID;
    bool m_isKeyboardNavigationActive = false;
    std::optional<int> m_selectedIndex;
    bool m_isPagingInteractionActive = false;
    double m_renderedOffset = 0;
    std::function<LibraryPageHost*(QWidget*)> m_libraryFactory;
    QPointer<LibraryPageHost> m_libraryPage;
    bool m_pressedOnLibraryPage = false;

    QList<QList<LauncherItem>> m_cachedPages;
    bool m_pendingRebuild = false;
    int m_realPageIndex = 0;
    int m_frameEpoch = 0;
    int m_bitmapEpoch = 0;
    bool m_wasShown = false;
    int m_settledPage = 0;
    QHash<int, Snapshot> m_snapshots;
    QRegion m_snapshotRegion;
    bool m_hiddenSnapshotsPending = false;
    int m_snapshotBuilds = 0;
    QPointer<LauncherGridPage> m_livePage;
    QPointer<LauncherGridPage> m_dragPage;
    int m_slicedPages = 0;
    std::optional<SnapshotCell> m_pressedSnapshotCell;
};
