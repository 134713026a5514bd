/*
 * Connects the stored collections with the hub, the Dock icon and the popup. A request is turned
 * into sections, an active collection is chosen, and the popup is shown with callbacks that write
 * selections and reorderings back to the store. Edits from the popup or the hub go to the store
 * first; membership and order changes then run through refreshCollections(), which reloads and
 * republishes. When the apps are not known yet, the request is kept and answered by
 * catalogDidArrive().
 */
#include "App/DockContainerPresenter.h"

#include "Features/Launcher/Application/AppCollectionMembers.h"
#include "Features/Launcher/Application/HiddenAppsPolicy.h"
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Bundle.h"
#include "Platform/Logging/AppLog.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>

namespace {

// Cuts each URL to urlLimit characters, so an oversized one cannot flood the log.
QString quotedList(const QStringList& urls) {
    QStringList quoted;
    for (const QString& url : urls)
        quoted << QLatin1Char('"') + url.left(DockContainerPresenter::urlLimit) + QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

DockContainerPresenter::DockContainerPresenter(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_dependencies(std::move(dependencies))
    , m_isAwaitingCatalog(m_dependencies.startsBeforeCatalog) {}

// Wall-clock time, because it is subtracted from the time a request carries; 1500 ms becomes 1.5.
double DockContainerPresenter::now() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

QList<AppInfo> DockContainerPresenter::visibleApps() const {
    return HiddenAppsPolicy::visibleApps(m_dependencies.appStore.state().apps(),
                                         m_dependencies.appStore.effectiveHiddenPaths());
}

// The first app with a given bundle identifier wins: if two visible copies share one, only the
// path of the earlier copy is returned.
QStringList DockContainerPresenter::systemAppPaths() const {
    QStringList paths;
    QSet<QString> seen;
    for (const AppInfo& app : visibleApps()) {
        if (!app.isAppleSystemApp() || seen.contains(*app.bundleIdentifier))
            continue;
        seen.insert(*app.bundleIdentifier);
        paths.append(app.url);
    }
    return paths;
}

void DockContainerPresenter::materializeCollectionsIfNeeded() {
    // With no apps known the flag stays unset, so a later call can still seed the collections.
    if (m_didMaterializeCollections || m_dependencies.appStore.state().apps().isEmpty())
        return;
    m_didMaterializeCollections = true;
    m_dependencies.collections.seedIfEmpty(
        Bundle::main().localizedString(QStringLiteral("CollectionSystemApps")), systemAppPaths());
    refreshCollections();
}

QList<AppCollectionSections::Section> DockContainerPresenter::collectionSections() const {
    return AppCollectionSections::build(m_dependencies.collections.load(), visibleApps());
}

void DockContainerPresenter::publishCollections(const QList<AppCollection>& collections) {
    m_dependencies.appStore.state().setLibraryCollections(collections);
    if (m_dependencies.refreshAppIcon)
        m_dependencies.refreshAppIcon();
}

// Splits the sections into two parallel lists: entry i of the second holds the apps of collection
// i in the first. The popup relies on both having the same length and order.
std::pair<QList<AppCollection>, QList<QList<AppInfo>>>
DockContainerPresenter::pages(const QList<AppCollectionSections::Section>& sections) {
    QList<AppCollection> collections;
    QList<QList<AppInfo>> members;
    for (const auto& section : sections) {
        collections.append(section.collection);
        members.append(section.apps);
    }
    return {collections, members};
}

// Publishes before looking at the popup, so the hub and the icon are current even when the popup
// is waiting or gets hidden.
QList<AppCollection> DockContainerPresenter::refreshCollections() {
    const QList<AppCollection> loaded = m_dependencies.collections.load();
    publishCollections(loaded);
    DockContainerPanelController& panel = m_dependencies.panel();
    // A waiting popup takes its content when the apps are known, on the page its request chooses.
    if (panel.isAwaitingContent())
        return loaded;
    const QList<AppCollectionSections::Section> sections = collectionSections();
    if (sections.isEmpty()) {
        panel.hide();
        return loaded;
    }
    const auto [collections, members] = pages(sections);
    panel.update(collections, members);
    return loaded;
}

// Picks the collection in this order: the requested one, the stored one if it has a section, then
// the first section. A requested ID is returned without checking that it has a section. With
// restoring switched off the stored ID counts as absent.
std::optional<QString>
DockContainerPresenter::chooseActiveID(const DockContainerURL::Request& request,
                                       const QList<AppCollectionSections::Section>& sections) {
    AppCollectionStore& store = m_dependencies.collections;
    const std::optional<QString> stored =
        m_dependencies.appStore.preferences().popRestoresLastContainer() ? store.activeID() : std::nullopt;
    if (request.containerID) {
        // An absent stored ID differs from every requested one, so this also writes when nothing
        // is stored or restoring is off.
        if (*request.containerID != stored)
            store.setActiveID(*request.containerID);
        return request.containerID;
    }
    const bool storedIsShown =
        stored && std::any_of(sections.begin(), sections.end(),
                              [&](const auto& section) { return section.collection.id == *stored; });
    if (storedIsShown)
        return stored;
    // Nothing is written here, so a popup that opens before the apps are known leaves the stored
    // choice alone for the second pass in catalogDidArrive().
    if (sections.isEmpty())
        return std::nullopt;
    const QString first = sections.first().collection.id;
    // A stored collection that merely has no section now keeps its place. With "b" stored and
    // sections "a" and "c", the popup opens at "a" and the store still says "b".
    if (!stored)
        store.setActiveID(first);
    return first;
}

void DockContainerPresenter::presentDockContainer(const DockContainerURL::Request& request) {
    const double start = now();
    // Must come before the sections are built, or freshly seeded collections would be missing from
    // this popup.
    materializeCollectionsIfNeeded();
    const QList<AppCollectionSections::Section> sections = collectionSections();
    if (m_dependencies.prepareForPanel)
        m_dependencies.prepareForPanel();
    m_didOpenDockContainer = true;
    const auto [collections, members] = pages(sections);
    const std::optional<QString> activeID = chooseActiveID(request, sections);
    if (activeID && m_dependencies.followSection)
        m_dependencies.followSection(*activeID);
    // The popup holds these callbacks beyond this call, so they check that the presenter still
    // exists.
    const QPointer<DockContainerPresenter> self(this);
    const bool shown = m_dependencies.panel().show(
        collections, members, activeID, request.anchor, m_dependencies.appStore.preferences(),
        m_dependencies.headerMenu,
        [self](const QString& id) {
            if (self)
                self->select(id);
        },
        [self](const QString& id, const QStringList& paths) {
            if (self)
                self->reorder(id, paths);
        });
    // Waits only if the popup came up, has nothing to show and the first scan is outstanding.
    // After the scan, an empty result is final and there is nothing to wait for.
    if (shown && sections.isEmpty() && m_isAwaitingCatalog) {
        m_dependencies.panel().awaitContent();
        m_awaitedRequest = request;
    }
    const double resolved = now();
    // Timed at the popup's first frame, or at once when the request shows no new one.
    m_dependencies.panel().whenFirstFrameDrawn(
        [issuedAt = request.issuedAt.value_or(start), start, resolved] {
            AppLog::info(QStringLiteral("dock: panel shown, %1 ms since click (resolve %2 ms)")
                             .arg((now() - issuedAt) * 1000, 0, 'f', 0)
                             .arg((resolved - start) * 1000, 0, 'f', 1));
        });
}

// Does not seed anything itself: collections must be materialized beforehand to appear in the
// waiting popup.
void DockContainerPresenter::catalogDidArrive() {
    m_isAwaitingCatalog = false;
    // Taking the request out means it is answered at most once; it is dropped if the popup no
    // longer waits.
    const std::optional<DockContainerURL::Request> request = std::exchange(m_awaitedRequest, std::nullopt);
    DockContainerPanelController& panel = m_dependencies.panel();
    if (!request || !panel.isAwaitingContent())
        return;
    const QList<AppCollectionSections::Section> sections = collectionSections();
    const auto [collections, members] = pages(sections);
    const std::optional<QString> activeID = chooseActiveID(*request, sections);
    if (activeID && m_dependencies.followSection)
        m_dependencies.followSection(*activeID);
    panel.fillAwaitedContent(collections, members, activeID);
}

// The unassigned section is never stored as the active collection here, yet the Dock icon still
// follows it.
void DockContainerPresenter::select(const QString& id) {
    if (id != AppCollectionSections::unassignedID)
        m_dependencies.collections.setActiveID(id);
    if (m_dependencies.followSection)
        m_dependencies.followSection(id);
}

void DockContainerPresenter::reorder(const QString& id, const QStringList& paths) {
    m_dependencies.collections.setOrderedPaths(paths, id);
    refreshCollections();
}

void DockContainerPresenter::openURLs(const QStringList& urls) {
    AppLog::info(QStringLiteral("dock: open urls=") + quotedList(urls));
    for (const QString& url : urls) {
        // Exactly 4096 characters still pass; 4097 are logged in shortened form and skipped. URLs
        // that do not parse are skipped too.
        if (url.size() > urlLimit)
            continue;
        if (const std::optional<DockContainerURL::Request> request = DockContainerURL::parse(url))
            presentDockContainer(*request);
    }
}

// The returned functions may be kept by the hub, so each one does nothing once the presenter is
// gone. Adding and removing refresh only when the store call reports success.
LauncherViewModel::CollectionAccess DockContainerPresenter::collectionAccess() {
    const QPointer<DockContainerPresenter> self(this);
    LauncherViewModel::CollectionAccess access;
    access.addApp = [self](const AppCollection& collection, const AppInfo& app) {
        if (self && self->m_dependencies.collections.assign({app.url}, collection.id))
            self->refreshCollections();
    };
    access.removeApp = [self](const AppInfo& app) {
        if (!self)
            return;
        AppCollectionStore& store = self->m_dependencies.collections;
        // Looks the app up in a fresh load, so the removal starts from the stored members. An app
        // in no collection changes nothing.
        const std::optional<AppCollection> containing = AppCollectionMembers::collection(app, store.load());
        if (containing && store.upsert(AppCollectionMembers::removing(app, *containing)))
            self->refreshCollections();
    };
    access.reorder = [self](const AppCollection& collection, const QStringList& paths) {
        if (self)
            self->reorder(collection.id, paths);
    };
    return access;
}
