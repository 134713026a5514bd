#pragma once

#include "Platform/DesignSystem/DisplayTraits.h"

#include <QWidget>

class LauncherViewModel;

// The launcher window's content, over the root view's backdrop. Until the grid and the library page
// are drawn, it shows the surface the settings switch on as a placeholder: the app grid's app names, or the
// library page's collection titles (the library alone by default). Main thread.
class LauncherView : public QWidget {
    Q_OBJECT

public:
    explicit LauncherView(LauncherViewModel& appStore, QWidget* parent = nullptr);

    void setDisplayTraits(DisplayTraits traits);
    DisplayTraits displayTraits() const { return m_displayTraits; }
    // The lines the placeholder shows.
    QStringList placeholderLines() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LauncherViewModel& m_appStore;
    DisplayTraits m_displayTraits;
};
