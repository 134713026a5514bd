/*
 * Fills the launcher window with a single root widget: at first a painted placeholder, later the
 * launcher view laid out inside that same placeholder. Showing the widget forces the build if it
 * has not happened yet, and from then on display mode changes reach the view as display traits.
 * The root is sized by hand on each resize, while the layout inside it sizes the launcher view.
 */
#include "App/AppRootView.h"

#include "Features/Launcher/Presentation/LauncherBackdrop.h"
#include "Features/Launcher/Presentation/LauncherView.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Workspace.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/DesignSystem/GlassStyle.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// The backdrop shown until the launcher view takes the root: the canvas colour under a glass surface
// at the preferred material opacity, rounded like the window.
class PlaceholderRootView : public QWidget {
public:
    explicit PlaceholderRootView(const AppRootView& owner)
        : m_owner(owner) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds(rect());
        const double radius = m_owner.cornerRadius();
        const AppCornerShape shape(AppCornerRole::panel, radius);
        // The canvas goes down first because the glass is painted over it; both use the same
        // shape, so their rounded edges coincide.
        painter.fillPath(shape.path(bounds), AppColor::canvas(palette()));
        const GlassStyle style{m_owner.environment().preferences.materialOpacity(), radius};
        GlassPainter::paintGlass(painter, bounds, shape, style, palette());
    }

private:
    const AppRootView& m_owner;
};

} // namespace

AppRootView::AppRootView(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_environment(environment) {
    setRoot(new PlaceholderRootView(*this));
}

void AppRootView::buildLauncherView() {
    if (m_launcherView)
        return;
    m_launcherView =
        new LauncherView(m_environment.appStore, DisplayTraits{}, &Workspace::openApplication, m_root);
    auto* layout = new QVBoxLayout(m_root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_launcherView);
    m_launcherView->backdrop().setSources({&m_environment.backgroundImages, &m_environment.systemWallpaper,
                                           m_environment.screens, m_environment.rootWatcher});
    // Applied once directly, since the connection below reports later changes only. Connecting
    // after the view exists keeps applyDisplayTraits() from meeting a null view.
    applyDisplayTraits();
    connect(&m_environment.preferences, &LauncherPreferences::displayModeChanged, this,
            &AppRootView::applyDisplayTraits);
    // Qt does not show a child at once when its parent is already visible. That includes a build
    // from showEvent, where isVisible() is already true.
    if (isVisible())
        m_launcherView->show();
}

void AppRootView::showEvent(QShowEvent* event) {
    buildLauncherView();
    QWidget::showEvent(event);
}

void AppRootView::applyDisplayTraits() {
    // A raw value that matches no surface falls back to fullscreen.
    const auto surface = DisplayTraits::surfaceFromRawValue(m_environment.preferences.surface().rawValue());
    m_launcherView->setDisplayTraits({surface.value_or(DisplayTraits::Surface::fullscreen)});
}

AppRootView::~AppRootView() = default;

void AppRootView::setRoot(QWidget* root) {
    delete m_root;
    m_root = root;
    root->setParent(this);
    root->setGeometry(rect());
    root->show();
}

void AppRootView::setCornerRadius(int radius) {
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    // The placeholder reads the radius from its owner while painting, so a repaint is enough.
    m_root->update();
}

void AppRootView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_root->setGeometry(rect());
}
