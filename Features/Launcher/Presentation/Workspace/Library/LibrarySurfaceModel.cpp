#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurfaceModel.h"

#include "Features/Launcher/Application/LibraryComposer.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The name of the top-level window an event is delivered in: a widget's window, or the window itself.
QString windowName(QObject* receiver) {
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget->window()->objectName();
    // A key press reaches the widget's window first: name it by its widget.
    if (auto* window = qobject_cast<QWindow*>(receiver)) {
        for (QWidget* topLevel : QApplication::topLevelWidgets()) {
            if (topLevel->windowHandle() == window)
                return topLevel->objectName();
        }
        return window->objectName();
    }
    return {};
}

// Sections compare their apps by path only; the page also shows each app's name and icon, which an
// update of the app changes.
bool showsTheSame(const QList<AppCollectionSections::Section>& a,
                  const QList<AppCollectionSections::Section>& b) {
    if (a != b)
        return false;
    for (qsizetype section = 0; section < a.size(); ++section) {
        const QList<AppInfo>& left = a[section].apps;
        const QList<AppInfo>& right = b[section].apps;
        for (qsizetype app = 0; app < left.size(); ++app) {
            if (left[app].name != right[app].name || left[app].icon != right[app].icon)
                return false;
        }
    }
    return true;
}

// A grid let go of may still be read by a drag engine putting a cancelled drag back: it no longer
// reports to the page, nor stores an order.
void detach(CollectionAppsGridModel& grid) {
    grid.onAppsChanged = [] {};
    grid.onCommit = [](const QStringList&) {};
}

} // namespace

LibrarySurfaceModel::LibrarySurfaceModel(LauncherViewModel& appStore, QObject* parent)
    : QObject(parent)
    , m_appStore(appStore) {}

LibrarySurfaceModel::~LibrarySurfaceModel() {
    removeEscapeMonitor();
    if (m_collectionGrid)
        detach(*m_collectionGrid);
}

std::optional<int> LibrarySurfaceModel::expandedIndex() const {
    if (!m_expandedID)
        return std::nullopt;
    for (int index = 0; index < m_sections.size(); ++index) {
        if (m_sections[index].id == *m_expandedID)
            return index;
    }
    return std::nullopt;
}

void LibrarySurfaceModel::refresh() {
    const LauncherState& state = m_appStore.state();
    LibrarySnapshot snapshot = LibraryComposer::make(state.apps(), m_appStore.effectiveHiddenPaths(),
                                                     state.libraryCollections(), state.searchText());
    if (!showsTheSame(snapshot.sections, m_sections)) {
        m_sections = std::move(snapshot.sections);
        Q_EMIT sectionsChanged();
    }
    if (!m_hasLoaded) {
        m_hasLoaded = true;
        Q_EMIT hasLoadedChanged();
    }
    if (!m_expandedID)
        return;
    const std::optional<int> index = expandedIndex();
    if (!index)
        collapse();
    else if (m_collectionGrid)
        m_collectionGrid->replaceApps(m_sections[*index].apps);
}

void LibrarySurfaceModel::expand(const AppCollectionSections::Section& section) {
    if (m_expandedID == section.id)
        return;
    installEscapeMonitorIfNeeded();
    auto grid = std::make_shared<CollectionAppsGridModel>(section.apps);
    if (!section.isUnassigned) {
        grid->onCommit = [this, collection = section.collection](const QStringList& paths) {
            m_appStore.reorderCollection(collection, paths);
        };
    }
    setCollectionGrid(std::move(grid));
    claim(true);
    setExpandedID(section.id);
}

void LibrarySurfaceModel::collapse() {
    if (!m_expandedID)
        return;
    removeEscapeMonitor();
    setCollectionGrid(nullptr);
    noteDragController(nullptr);
    m_isDragActive = false;
    claim(false);
    setExpandedID(std::nullopt);
}

void LibrarySurfaceModel::toggle(const AppCollectionSections::Section& section) {
    if (m_expandedID == section.id)
        collapse();
    else
        expand(section);
}

void LibrarySurfaceModel::noteDragActive(bool active) {
    m_isDragActive = active;
    if (m_collectionGrid)
        m_collectionGrid->noteRearranging(active);
    claim(active || m_expandedID.has_value());
}

LauncherDragController* LibrarySurfaceModel::dragController() const {
    return m_dragController;
}

void LibrarySurfaceModel::noteDragController(LauncherDragController* controller) {
    if (controller == m_dragController)
        return;
    m_dragController = controller;
    Q_EMIT dragControllerChanged();
}

// The monitor is a filter on the application object. Qt runs application filters before any
// filter of the receiving widget or window and before its own key handling, so while a card is
// open the first Escape in the launcher window closes the card here and is consumed; only the
// next Escape reaches the launcher, which hides the window. The matching shortcut override is
// accepted as well, so an Escape shortcut of the window does not fire first.
bool LibrarySurfaceModel::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!isKey || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape)
        return false;
    if (windowName(watched) != launcherWindowName)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    collapse();
    return true;
}

void LibrarySurfaceModel::setCollectionGrid(std::shared_ptr<CollectionAppsGridModel> grid) {
    if (m_collectionGrid)
        detach(*m_collectionGrid);
    m_collectionGrid = std::move(grid);
    if (m_collectionGrid)
        m_collectionGrid->onAppsChanged = [this] { Q_EMIT collectionGridChanged(); };
    Q_EMIT collectionGridChanged();
}

void LibrarySurfaceModel::setExpandedID(std::optional<QString> id) {
    if (id == m_expandedID)
        return;
    m_expandedID = std::move(id);
    Q_EMIT expandedIDChanged();
}

void LibrarySurfaceModel::installEscapeMonitorIfNeeded() {
    if (m_escapeMonitorInstalled || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(this);
    m_escapeMonitorInstalled = true;
}

void LibrarySurfaceModel::removeEscapeMonitor() {
    if (!m_escapeMonitorInstalled)
        return;
    QCoreApplication::instance()->removeEventFilter(this);
    m_escapeMonitorInstalled = false;
}

void LibrarySurfaceModel::claim(bool value) {
    if (value == m_claimed)
        return;
    m_claimed = value;
    if (onClaim)
        onClaim(value);
}
