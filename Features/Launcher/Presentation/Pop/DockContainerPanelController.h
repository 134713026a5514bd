#pragma once

#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class LauncherPreferences;
class QWidget;

// The Dock popup's window: a small frameless tool panel placed just above an anchor point (global
// coordinates), kept inside the screen. Its content is a placeholder listing the collection titles
// until the pager exists. Main thread.
class DockContainerPanelController {
public:
    static constexpr double cellHeight = 80;
    static constexpr double rowSpacing = 6;
    static constexpr int fadeOutMs = 100;

    DockContainerPanelController();
    ~DockContainerPanelController();

    DockContainerPanelController(const DockContainerPanelController&) = delete;
    DockContainerPanelController& operator=(const DockContainerPanelController&) = delete;

    // Called with true after showing, false after hiding.
    std::function<void(bool)> onVisibilityChanged;

    // Shows the panel above `anchor` with the titles of the sections, the active one first; sized from
    // the popup's columns and rows.
    void show(const QStringList& sectionTitles, const QPointF& anchor,
              const LauncherPreferences* preferences);
    // Replaces the titles of a shown panel.
    void update(const QStringList& sectionTitles);
    // Fades out, then orders the panel out unless it was shown again meanwhile.
    void hide();
    void hideImmediately();
    bool isVisible() const;

    QWidget* panel() const { return m_panel; }
    // The panel's size for the popup preferences ("popColumns" and "popRows", 2 to 10).
    static QSizeF panelSize(const LauncherPreferences* preferences);

private:
    void orderOut();

    QPointer<QWidget> m_panel;
    quint64 m_visibilityToken = 0;
};
