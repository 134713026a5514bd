#pragma once

#include "Features/Launcher/Application/AppCollectionSections.h"
#include "Features/Launcher/Application/DockContainerURL.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class AppCollectionStore;
class DockContainerPanelController;

// The application's share of the collections and the Dock popup: seeds "System apps" once apps are
// known, turns the stored collections into sections, publishes every change to the hub and an open
// popup, chooses the collection the popup opens at and presents it for a request (the pointer panel,
// the status item, a "korvel-dock:" URL). Main thread; lives as long as the delegate.
class DockContainerPresenter : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype urlLimit = 4096;
    static inline const QString systemAppsID = QStringLiteral("system-apps");

    struct Dependencies {
        LauncherViewModel& appStore;
        AppCollectionStore& collections;
        // Built on first use.
        std::function<DockContainerPanelController&()> panel;
        // Hides the main window at once and marks the pointer panel as presented; empty without a
        // surface controller.
        std::function<void()> prepareForPanel;
        // The Dock icon: follows the active collection, refreshed after every change.
        std::function<void(const QString& id)> followSection;
        std::function<void()> refreshAppIcon;
        // Makes the quick menu of the popup's header; the popup takes it.
        std::function<QWidget*()> headerMenu;
        // The installed apps are not known until catalogDidArrive(): a popup asked for meanwhile with
        // no section to show comes up at once and waits for its content.
        bool startsBeforeCatalog = false;
    };

    explicit DockContainerPresenter(Dependencies dependencies, QObject* parent = nullptr);

    // Bundle paths of the visible system apps in catalog order, one per bundle identifier.
    QStringList systemAppPaths() const;
    // Once per process, when the hub knows some app: stores "System apps" if no collections file exists.
    void materializeCollectionsIfNeeded();
    QList<AppCollectionSections::Section> collectionSections() const;
    // Reloads the collections, publishes them and brings an open popup up to date (hides it when no
    // section is left). Returns the loaded list.
    QList<AppCollection> refreshCollections();
    void publishCollections(const QList<AppCollection>& collections);
    // One request to show the popup; logs how long it took.
    void presentDockContainer(const DockContainerURL::Request& request);
    // The first scan is in: a popup still waiting for its content gets it, chosen as for its request.
    void catalogDidArrive();
    // URLs handed to the application: logged, then each "korvel-dock:" URL presented in order.
    void openURLs(const QStringList& urls);
    // The hub's add, remove and reorder of collection members.
    LauncherViewModel::CollectionAccess collectionAccess();

    bool didOpenDockContainer() const { return m_didOpenDockContainer; }
    bool didMaterializeCollections() const { return m_didMaterializeCollections; }

    // Seconds since 1970.
    static double now();

private:
    QList<AppInfo> visibleApps() const;
    std::optional<QString> chooseActiveID(const DockContainerURL::Request& request,
                                          const QList<AppCollectionSections::Section>& sections);
    // Each section's collection and apps, in section order.
    static std::pair<QList<AppCollection>, QList<QList<AppInfo>>>
    pages(const QList<AppCollectionSections::Section>& sections);
    void select(const QString& id);
    void reorder(const QString& id, const QStringList& paths);

    Dependencies m_dependencies;
    bool m_didOpenDockContainer = false;
    bool m_didMaterializeCollections = false;
    bool m_isAwaitingCatalog;
    // The request a waiting popup was shown for.
    std::optional<DockContainerURL::Request> m_awaitedRequest;
};
