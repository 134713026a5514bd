#pragma once

#include "Platform/DesignSystem/DisplayTraits.h"

#include <QWidget>

class LauncherViewModel;
class LibraryPagedHost;

// The launcher window's content, over the root view's backdrop: the library page when it is shown
// alone (the default), else, until the grid is drawn, the grid's app names as a placeholder.
// Main thread.
class LauncherView : public QWidget {
    Q_OBJECT

public:
    explicit LauncherView(LauncherViewModel& appStore, QWidget* parent = nullptr);

    void setDisplayTraits(DisplayTraits traits);
    DisplayTraits displayTraits() const { return m_displayTraits; }
    // The lines the placeholder shows.
    QStringList placeholderLines() const;
    LibraryPagedHost& libraryHost() const { return *m_library; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showSurfaces(bool grid, bool library);

    LauncherViewModel& m_appStore;
    LibraryPagedHost* m_library;
    DisplayTraits m_displayTraits;
};
