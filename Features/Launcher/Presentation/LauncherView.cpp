#include "Features/Launcher/Presentation/LauncherView.h"

#include "Features/Launcher/Application/HiddenAppsPolicy.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPagedHost.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Workspace.h"

#include <QPainter>

namespace {

constexpr int margin = 48;

} // namespace

LauncherView::LauncherView(LauncherViewModel& appStore, QWidget* parent)
    : QWidget(parent)
    , m_appStore(appStore) {
    // An app opens once the window is hidden. Nothing turns pages yet, so the claim has no taker.
    m_library = new LibraryPagedHost(
        appStore, appStore.preferences(),
        [&appStore](const AppInfo& app) {
            appStore.hideWindow([path = app.url] { Workspace::openApplication(path); });
        },
        [](bool) {}, this);
    const auto repaint = [this] { update(); };
    connect(&appStore.state(), &LauncherState::appsChanged, this, repaint);
    // The preferences announce a value before they store it: the new one comes with the signal.
    const LauncherPreferences& preferences = appStore.preferences();
    connect(&preferences, &LauncherPreferences::showsAppGridChanged, this,
            [this, &preferences](bool grid) { showSurfaces(grid, preferences.showsAppLibrary()); });
    connect(&preferences, &LauncherPreferences::showsAppLibraryChanged, this,
            [this, &preferences](bool library) { showSurfaces(preferences.showsAppGrid(), library); });
    showSurfaces(preferences.showsAppGrid(), preferences.showsAppLibrary());
}

void LauncherView::showSurfaces(bool grid, bool library) {
    m_library->setVisible(library && !grid);
    update();
}

void LauncherView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_library->setGeometry(rect());
}

void LauncherView::setDisplayTraits(DisplayTraits traits) {
    if (traits == m_displayTraits)
        return;
    m_displayTraits = traits;
    update();
}

QStringList LauncherView::placeholderLines() const {
    QStringList lines;
    const LauncherState& state = m_appStore.state();
    if (m_appStore.preferences().showsAppGrid()) {
        for (const AppInfo& app :
             HiddenAppsPolicy::visibleApps(state.apps(), m_appStore.effectiveHiddenPaths()))
            lines << app.name;
    }
    return lines;
}

void LauncherView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSizeF(font.pointSizeF() * 1.3);
    painter.setFont(font);
    painter.drawText(rect().adjusted(margin, margin, -margin, -margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     placeholderLines().join(QLatin1Char('\n')));
}
