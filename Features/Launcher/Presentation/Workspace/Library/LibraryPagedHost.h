#pragma once

#include "Features/Launcher/Application/LibraryMetrics.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QWidget>

#include <functional>

class LauncherPreferences;
class LauncherViewModel;
class LibrarySurface;
class LibrarySurfaceModel;
class QScrollArea;

// The library page in its own page: the cards in a vertically scrolling area, or an empty state.
// It refreshes its model whenever the launcher's apps, collections or search text change, and
// closes an open card when the page leaves the screen.
class LibraryPagedHost : public QWidget {
    Q_OBJECT

public:
    LibraryPagedHost(LauncherViewModel& appStore, LauncherPreferences& preferences,
                     std::function<void(const AppInfo&)> onSelect, std::function<void(bool)> onClaim,
                     QWidget* parent = nullptr);
    ~LibraryPagedHost() override;

    // The launcher's current icon size, in points.
    void setIconSize(double iconSize);
    static LibraryMetrics metrics(double iconSize, double width, qint64 columns);

    LibrarySurfaceModel& model() const { return *m_model; }
    LibrarySurface& surface() const { return *m_surface; }
    QScrollArea& scrollArea() const { return *m_scrollArea; }
    // The key of the empty state's text, or empty while the cards (or nothing yet) show.
    QString emptyStateKey() const;

protected:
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
};
