#include "Features/Launcher/Presentation/LauncherView.h"

#include "Features/Launcher/Application/AppCollectionSections.h"
#include "Features/Launcher/Application/HiddenAppsPolicy.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"

#include <QPainter>

namespace {

constexpr int margin = 48;

} // namespace

LauncherView::LauncherView(LauncherViewModel& appStore, QWidget* parent)
    : QWidget(parent)
    , m_appStore(appStore) {
    const auto repaint = [this] { update(); };
    connect(&appStore.state(), &LauncherState::appsChanged, this, repaint);
    connect(&appStore.state(), &LauncherState::libraryCollectionsChanged, this, repaint);
    connect(&appStore.preferences(), &LauncherPreferences::showsAppGridChanged, this, repaint);
    connect(&appStore.preferences(), &LauncherPreferences::showsAppLibraryChanged, this, repaint);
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
    } else if (m_appStore.preferences().showsAppLibrary()) {
        const QList<AppInfo> visible =
            HiddenAppsPolicy::visibleApps(state.apps(), m_appStore.effectiveHiddenPaths());
        for (const auto& section : AppCollectionSections::build(state.libraryCollections(), visible))
            lines << QStringLiteral("%1 (%2)").arg(section.title).arg(section.apps.size());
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
