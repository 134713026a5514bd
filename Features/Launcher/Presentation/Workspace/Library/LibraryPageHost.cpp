/*
 * Places the card surface in a scroll area and paints an empty state on the host itself when the
 * loaded model has no cards. Changes in the launcher state reach the model through refresh, and
 * the model's own signals then reach updateContent, which decides whether the scroll area shows.
 * Icon size, width and the column preference take a separate path through updateMetrics to the
 * surface. Showing the page refreshes the model, and hiding it collapses the open card.
 */
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"

#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurface.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurfaceModel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Bundle.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

// Drawn in place of the empty state's symbol: a magnifying glass while searching, else a stack.
void paintEmptySymbol(QPainter& painter, const QRectF& box, bool searching) {
    // The colour comes from the pen the caller has set; only width and line style are chosen here.
    QPen pen(painter.pen().color(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    if (searching) {
        const QRectF lens(box.left() + 3, box.top() + 3, box.width() * 0.6, box.height() * 0.6);
        painter.drawEllipse(lens);
        // The handle starts at the rim: 0.36 of the lens size along both axes is about 0.51 of its
        // diameter from the centre, just past the radius of 0.5.
        painter.drawLine(lens.center() + QPointF(lens.width() * 0.36, lens.height() * 0.36),
                         box.bottomRight() - QPointF(3, 3));
        return;
    }
    // A card with two narrower ones peeking out behind it.
    const QRectF front(box.left() + 2, box.top() + 9, box.width() - 4, box.height() - 12);
    painter.drawRoundedRect(front, 3.5, 3.5);
    painter.drawLine(QPointF(front.left() + 3, box.top() + 5.5), QPointF(front.right() - 3, box.top() + 5.5));
    painter.drawLine(QPointF(front.left() + 6.5, box.top() + 2), QPointF(front.right() - 6.5, box.top() + 2));
}

} // namespace

LibraryPageHost::LibraryPageHost(LauncherViewModel& appStore, LauncherPreferences& preferences,
                                 std::function<void(const AppInfo&)> onSelect,
                                 std::function<void(bool)> onClaim, QWidget* parent)
    : QWidget(parent)
    , m_appStore(appStore)
    , m_preferences(preferences)
    , m_model(new LibrarySurfaceModel(appStore, this))
    , m_scrollArea(new QScrollArea(this)) {
    m_model->onClaim = std::move(onClaim);
    // The surface needs the model, so it is built after it. The width used here is provisional,
    // since resizeEvent computes the metrics again.
    m_surface = new LibrarySurface(*m_model, metrics(m_iconSize, width(), preferences.appLibraryColumns()),
                                   std::move(onSelect));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    // Nothing paints under the cards but the launcher's backdrop. No style sheet: the widgets under one
    // keep the palette they were polished with, and the cards must follow a switch of the appearance.
    m_scrollArea->setAutoFillBackground(false);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the surface, which was created without a parent.
    m_scrollArea->setWidget(m_surface);
    // The scroll area fills its content's background; the cards sit on the launcher's backdrop.
    m_surface->setAutoFillBackground(false);
    // Stays hidden until updateContent finds a loaded model with cards, so nothing shows before
    // the first load.
    m_scrollArea->hide();

    const LauncherState& state = appStore.state();
    connect(&state, &LauncherState::appsChanged, this, &LibraryPageHost::refresh);
    connect(&state, &LauncherState::libraryCollectionsChanged, this, &LibraryPageHost::refresh);
    connect(&state, &LauncherState::searchTextChanged, this, &LibraryPageHost::refresh);
    // An app updated in place (a new icon or name under the same path) leaves the app list equal;
    // the scan pulses the grid refresh after it.
    connect(&state, &LauncherState::gridRefreshTriggerChanged, this, &LibraryPageHost::refresh);
    connect(&preferences, &LauncherPreferences::appLibraryColumnsChanged, this,
            &LibraryPageHost::updateMetrics);
    // The current value is set by hand because the signal connected next reports only later
    // changes.
    m_surface->setMaterialOpacity(preferences.materialOpacity());
    connect(&preferences, &LauncherPreferences::materialOpacityChanged, m_surface,
            &LibrarySurface::setMaterialOpacity);
    connect(m_model, &LibrarySurfaceModel::sectionsChanged, this, &LibraryPageHost::updateContent);
    connect(m_model, &LibrarySurfaceModel::hasLoadedChanged, this, &LibraryPageHost::updateContent);
}

LibraryPageHost::~LibraryPageHost() = default;

LibraryMetrics LibraryPageHost::metrics(double iconSize, double width, qint64 columns) {
    // Clamping happens in 64 bits, before the narrowing to int, so a huge stored value becomes 6
    // instead of wrapping, and a negative one becomes 0.
    return LibraryMetrics(iconSize, width, int(std::clamp<qint64>(columns, 0, 6)));
}

void LibraryPageHost::setIconSize(double iconSize) {
    // Kept because resizes and column changes build the metrics from it again.
    m_iconSize = iconSize;
    updateMetrics(m_preferences.appLibraryColumns());
}

void LibraryPageHost::setContentInsets(double top, double bottom) {
    if (top == m_topInset && bottom == m_bottomInset)
        return;
    m_topInset = top;
    m_bottomInset = bottom;
    m_surface->setInsets(top, bottom);
    // The surface takes the insets itself, but the empty state is painted by the host and centred
    // in contentRect, so it has to be drawn again.
    update();
}

QRect LibraryPageHost::contentRect() const {
    const int top = int(std::round(m_topInset));
    const int bottom = int(std::round(m_bottomInset));
    // Each inset is rounded to whole pixels on its own, so 10.6 at the top moves the edge down by
    // 11.
    return rect().adjusted(0, top, 0, -bottom);
}

QString LibraryPageHost::emptyStateKey() const {
    // Before the first load the key is empty too, so the page stays blank instead of claiming that
    // the library has no apps.
    if (!m_model->hasLoaded() || !m_model->isEmpty())
        return {};
    return QStringLiteral("AppLibraryEmptyHint");
}

QString LibraryPagedHost::emptyStateKey() const {
    const QString key = LibraryPageHost::emptyStateKey();
    // A search text of blanks filters nothing: that is the plain empty library.
    if (!key.isEmpty() && !appStore().state().searchText().trimmed().isEmpty())
        return QStringLiteral("NoAppsFound");
    return key;
}

void LibraryPageHost::refresh() {
    // Changes that arrive while the page is hidden are skipped here; showEvent refreshes the model
    // and catches up with them.
    if (isVisible())
        m_model->refresh();
}

void LibraryPageHost::updateContent() {
    // Cards and empty state exclude each other: emptyStateKey tests the same two conditions, and
    // before loading neither shows.
    m_scrollArea->setVisible(m_model->hasLoaded() && !m_model->isEmpty());
    update();
}

void LibraryPageHost::updateMetrics(qint64 columns) {
    m_surface->setMetrics(metrics(m_iconSize, width(), columns));
}

void LibraryPageHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The area covers the whole host, insets included, so cards can scroll through those bands.
    // There is no layout, so its geometry must be set on each resize.
    m_scrollArea->setGeometry(rect());
    updateMetrics(m_preferences.appLibraryColumns());
}

void LibraryPageHost::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_model->refresh();
}

void LibraryPageHost::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_model->collapse();
}

void LibraryPageHost::paintEvent(QPaintEvent*) {
    const QString key = emptyStateKey();
    if (key.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // This pen colours both the text and the symbol, whose painter takes over its colour.
    painter.setPen(AppColor::textPrimary(palette()));
    paintEmptyState(painter, key, contentRect());
}

// A symbol over the text, centred on the page.
void LibraryPagedHost::paintEmptyState(QPainter& painter, const QString& key, const QRect& area) {
    const QString text = Bundle::main().localizedString(key);
    painter.setFont(AppTypography::body());
    // Measured at the area's width less 24 on both sides, the same width the text is drawn with
    // below. If the two differed, the text could wrap into more lines than the height allows.
    const QRectF textBox = painter.fontMetrics().boundingRect(area.adjusted(24, 0, -24, 0),
                                                              Qt::AlignCenter | Qt::TextWordWrap, text);
    const double symbolSide = 28;
    const double total = symbolSide + 8 + textBox.height();
    // Centres symbol, gap and text as one block: with an area 400 high and text 17 high, the total
    // is 28 + 8 + 17 = 53, and the symbol starts 173.5 below the area's top.
    const double top = area.top() + (area.height() - total) / 2;
    painter.setOpacity(0.45);
    paintEmptySymbol(painter,
                     QRectF(area.left() + (area.width() - symbolSide) / 2, top, symbolSide, symbolSide),
                     key == QLatin1String("NoAppsFound"));
    painter.setOpacity(0.6);
    painter.drawText(QRectF(area.left() + 24, top + symbolSide + 8, area.width() - 48, textBox.height()),
                     Qt::AlignCenter | Qt::TextWordWrap, text);
}

void LibraryScrollHost::paintEmptyState(QPainter& painter, const QString& key, const QRect& area) {
    painter.setFont(AppTypography::caption());
    painter.setOpacity(0.6);
    // Without a symbol there is nothing to measure, so the alignment flags alone centre the
    // wrapped text.
    painter.drawText(QRectF(area).adjusted(24, 0, -24, 0), Qt::AlignCenter | Qt::TextWordWrap,
                     Bundle::main().localizedString(key));
}
