#pragma once

#include "Features/Launcher/Application/LibraryMetrics.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QWidget>

#include <functional>

class LauncherPreferences;
class LauncherViewModel;
class LibrarySurface;
class LibrarySurfaceModel;
class QPainter;
class QScrollArea;

// What both hosts of the library page share: the cards in a vertically scrolling area, or an empty
// state when there are none. The host refreshes its model whenever the launcher's apps, collections
// or search text change, and closes an open card when the page leaves the screen. `onSelect` opens
// an app (the launcher hides its window first); `onClaim` claims the launcher's input for the page.
// The host may cover more than the page's area (under the search row, down to the window's edge):
// the cards rest between its insets and scroll out through them instead of being cut at their lines.
class LibraryPageHost : public QWidget {
    Q_OBJECT

public:
    LibraryPageHost(LauncherViewModel& appStore, LauncherPreferences& preferences,
                    std::function<void(const AppInfo&)> onSelect, std::function<void(bool)> onClaim,
                    QWidget* parent = nullptr);
    ~LibraryPageHost() override;

    // The launcher's current icon size, in points.
    void setIconSize(double iconSize);
    // The bands at the top and bottom of the host that lie outside the page's area.
    void setContentInsets(double top, double bottom);
    // The page's area between the insets, in host coordinates.
    QRect contentRect() const;
    static LibraryMetrics metrics(double iconSize, double width, qint64 columns);

    LibrarySurfaceModel& model() const { return *m_model; }
    LibrarySurface& surface() const { return *m_surface; }
    QScrollArea& scrollArea() const { return *m_scrollArea; }
    // The key of the empty state's text, or empty while the cards (or nothing yet) show.
    virtual QString emptyStateKey() const;

protected:
    // Draws the empty state of `key` over the page's area.
    virtual void paintEmptyState(QPainter& painter, const QString& key, const QRect& area) = 0;
    LauncherViewModel& appStore() const { return m_appStore; }
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refresh();
    void updateContent();
    void updateMetrics(qint64 columns);

    LauncherViewModel& m_appStore;
    LauncherPreferences& m_preferences;
    LibrarySurfaceModel* m_model;
    QScrollArea* m_scrollArea;
    LibrarySurface* m_surface;
    double m_iconSize = 72;
    double m_topInset = 0;
    double m_bottomInset = 0;
};

// The library page as a page of its own: alone in the launcher window, or the last page of the
// paged deck after the grid's pages. Its empty state tells a search that found nothing apart.
class LibraryPagedHost final : public LibraryPageHost {
    Q_OBJECT

public:
    using LibraryPageHost::LibraryPageHost;

    QString emptyStateKey() const override;

protected:
    void paintEmptyState(QPainter& painter, const QString& key, const QRect& area) override;
};

// The library page beside the vertically scrolling grid. Its empty state is the hint alone, and it
// takes no clicks.
class LibraryScrollHost final : public LibraryPageHost {
    Q_OBJECT

public:
    using LibraryPageHost::LibraryPageHost;

protected:
    void paintEmptyState(QPainter& painter, const QString& key, const QRect& area) override;
};
