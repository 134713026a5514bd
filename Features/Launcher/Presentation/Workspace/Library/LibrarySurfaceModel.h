#pragma once

#include "Features/Launcher/Application/AppCollectionSections.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Workspace/Library/CollectionAppsGridModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LauncherViewModel;

// The state behind one library page: the cards, the one open card and its grid. While a card is
// open (or an app is dragged in it) the page claims the launcher's input through `onClaim`, and
// Escape in the launcher window closes the card. Main thread only.
class LibrarySurfaceModel : public QObject {
    Q_OBJECT

public:
    explicit LibrarySurfaceModel(LauncherViewModel& appStore, QObject* parent = nullptr);
    ~LibrarySurfaceModel() override;

    LauncherViewModel& appStore() const { return m_appStore; }
    const QList<AppCollectionSections::Section>& sections() const { return m_sections; }
    bool hasLoaded() const { return m_hasLoaded; }
    bool isEmpty() const { return m_sections.isEmpty(); }
    const std::optional<QString>& expandedID() const { return m_expandedID; }
    std::optional<int> expandedIndex() const;
    CollectionAppsGridModel* collectionGrid() const { return m_collectionGrid.get(); }
    // Shared with the open grid's drag engine, which may outlive the card by a cancel.
    const std::shared_ptr<CollectionAppsGridModel>& sharedCollectionGrid() const { return m_collectionGrid; }
    bool isDragActive() const { return m_isDragActive; }
    // The open grid's drag engine while the grid is on screen.
    LauncherDragController* dragController() const;
    bool hasDragController() const { return dragController() != nullptr; }

    // true: the library wants the launcher's input; false: it gives it back. Called only on changes
    // of the open card or of the drag in it.
    std::function<void(bool)> onClaim;

    // Recomputes the cards from the hub and brings the open card's grid up to date.
    void refresh();
    void expand(const AppCollectionSections::Section& section);
    void collapse();
    void toggle(const AppCollectionSections::Section& section);
    // The open grid reports when a drag starts or ends, and when its drag engine comes and goes.
    void noteDragActive(bool active);
    void noteDragController(LauncherDragController* controller);

    // The window whose Escape closes the open card.
    static inline const QString launcherWindowName = QStringLiteral("Korvel.Launcher");

Q_SIGNALS:
    void sectionsChanged();
    void hasLoadedChanged();
    void expandedIDChanged();
    void collectionGridChanged();
    void dragControllerChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCollectionGrid(std::shared_ptr<CollectionAppsGridModel> grid);
    void setExpandedID(std::optional<QString> id);
    void installEscapeMonitorIfNeeded();
    void removeEscapeMonitor();
    void claim(bool value);

    LauncherViewModel& m_appStore;
    QList<AppCollectionSections::Section> m_sections;
    bool m_hasLoaded = false;
    std::optional<QString> m_expandedID;
    std::shared_ptr<CollectionAppsGridModel> m_collectionGrid;
    bool m_isDragActive = false;
    QPointer<LauncherDragController> m_dragController;
    bool m_escapeMonitorInstalled = false;
    bool m_claimed = false;
};
