/*
 * Runs the popup from show to hide, on one window that is made at the first show and then reused.
 * Each show gets a new model and a new pager; update() and select() then change that model in
 * place. Keys and wheel turns come in through the panel's callbacks and leave as notifications.
 * hide() fades the window and orderOut() ends the show, with m_visibilityToken deciding whether a
 * delayed end still applies.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"

#include "Features/Launcher/Presentation/Pop/DockContainerNotifications.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerGeometry.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Dispatch.h"
#include "Host/NotificationCenter.h"
#include "Host/Workspace.h"
#include "Host/X11Compositing.h"

#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QScreen>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double fallbackWidth = 1440;
constexpr double fallbackHeight = 900;

// Makes both lists equally long, since pages are looked up in them by the same index: three
// collections with two member lists get an empty third page, and surplus lists are cut off.
QList<QList<AppInfo>> paddedMembers(const QList<AppCollection>& collections, QList<QList<AppInfo>> members) {
    members.resize(collections.size());
    return members;
}

// The page of the first collection with `activeID`, else the first page.
int pageIndex(const QList<AppCollection>& collections, const std::optional<QString>& activeID) {
    const auto active = std::find_if(collections.begin(), collections.end(),
                                     [&](const AppCollection& c) { return activeID && c.id == *activeID; });
    return active == collections.end() ? 0 : int(active - collections.begin());
}

bool opensAsApplication(const QString& path) {
    return path.endsWith(QLatin1String(".app")) || path.endsWith(QLatin1String(".desktop"));
}

} // namespace

DockContainerPanelController::DockContainerPanelController(QObject* parent)
    : QObject(parent)
    , openApplication(&Workspace::openApplication)
    , openURL(&QDesktopServices::openUrl)
    , pointerLocation([] { return QPointF(QCursor::pos()); }) {}

// The panel is a window without a parent, so no other object deletes it.
DockContainerPanelController::~DockContainerPanelController() {
    delete m_panel;
}

QWidget* DockContainerPanelController::panel() const {
    return m_panel;
}

// Null before the first show and after orderOut(), which removes the content while the window
// stays.
DockContainerPager* DockContainerPanelController::pager() const {
    return m_panel ? qobject_cast<DockContainerPager*>(m_panel->content()) : nullptr;
}

QSizeF DockContainerPanelController::panelSize(const LauncherPreferences* preferences) {
    return DockContainerPagerGeometry::from(preferences).size();
}

// Centres the panel over the anchor and puts it above, then pushes it back inside the area. A
// panel 300 wide with its anchor at x 100 would start at -50, and moves to the left inset. The
// right and bottom limits are applied last, so a panel larger than the area sticks out at the left
// and the top.
QRectF DockContainerPanelController::frame(const QSizeF& size, const QPointF& anchor, const QRectF& area) {
    double top = anchor.y() - anchorGap - size.height();
    if (top < area.top() + edgeInset)
        top = area.top() + edgeInset;
    double left = anchor.x() - size.width() / 2;
    left = std::max(left, area.left() + edgeInset);
    left = std::min(left, area.right() - size.width() - edgeInset);
    top = std::min(top, area.bottom() - size.height() - edgeInset);
    return {QPointF(left, top), size};
}

QRectF DockContainerPanelController::screenArea(const QPointF& anchor) {
    const QScreen* screen = QGuiApplication::screenAt(anchor.toPoint());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {0, 0, fallbackWidth, fallbackHeight};
    const QRect area = screen->availableGeometry();
    // As a QRectF, right() is x plus width, where QRect's own is one less; frame() measures its
    // limits from that edge.
    return QRectF(area.x(), area.y(), area.width(), area.height());
}

QRectF DockContainerPanelController::currentFrame() const {
    return frame(panelSize(m_preferences), m_anchor, screenArea(m_anchor));
}

// Works as a toggle: called while the popup is visible, it hides it. The answer is true only when
// this call opened the popup.
bool DockContainerPanelController::show(const QList<AppCollection>& collections,
                                        const QList<QList<AppInfo>>& members,
                                        const std::optional<QString>& activeID,
                                        const std::optional<QPointF>& anchor,
                                        LauncherPreferences& preferences, HeaderMenu headerMenu,
                                        std::function<void(const QString&)> onSelect,
                                        std::function<void(const QString&, const QStringList&)> onReorder) {
    // Calls that follow within repeatInterval are dropped before the toggle, so that one request
    // arriving twice does not open the popup and close it again. A dropped call leaves the time as
    // it was and does not lengthen the wait.
    const MainClock::TimePoint now = MainClock::current().now();
    if (m_lastPresentedAt && now - *m_lastPresentedAt < repeatInterval)
        return false;
    m_lastPresentedAt = now;
    if (isVisible()) {
        hide();
        return false;
    }
    // The pager is built on this model, which is why orderOut() deletes the pager when a show
    // ends, ahead of the replacement here.
    m_model = std::make_unique<DockContainerPagerModel>(collections, paddedMembers(collections, members),
                                                        pageIndex(collections, activeID));
    m_preferences = &preferences;
    m_anchor = anchor.value_or(pointerLocation());
    m_headerMenu = std::move(headerMenu);
    m_onSelect = std::move(onSelect);
    m_onReorder = std::move(onReorder);
    if (!m_panel)
        makePanel();
    m_panel->setGeometry(currentFrame().toRect());
    refreshContent();
    // An orderOut() still waiting from an earlier hide() holds an older token and can no longer
    // close this show.
    ++m_visibilityToken;
    m_panel->setWindowOpacity(1.0);
    if (onVisibilityChanged)
        onVisibilityChanged(true);
    if (prepareWindow) {
        // winId() makes the native window now; before that windowHandle() would be null, and
        // prepareWindow has to run before the window is shown.
        m_panel->winId();
        prepareWindow(m_panel->windowHandle());
    }
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    m_scrollAxisLatch = ScrollAxis::undecided;

    // Each show connects anew. Without this, a single preference change would start one relayout
    // for every show so far.
    for (const auto& connection : m_preferenceConnections)
        disconnect(connection);
    // Put on the main queue rather than run inside the signal, so the size is read after the code
    // that changed the preference has returned.
    const auto relayoutLater = [this] { DispatchQueue::main().async(this, [this] { relayoutPanel(); }); };
    m_preferenceConnections = {
        connect(&preferences, &LauncherPreferences::popColumnsChanged, this, relayoutLater),
        connect(&preferences, &LauncherPreferences::popRowsChanged, this, relayoutLater)};
    return true;
}

void DockContainerPanelController::makePanel() {
    m_panel = new DockContainerPanel;
    // These callbacks hold `this` and stay for the life of the panel, which the controller's
    // destructor ends.
    m_panel->onStep = [this](int direction) { postStep(direction); };
    m_panel->onEscape = [this] { hide(); };
    m_panel->onDeactivated = [this] { hide(); };
    m_panel->onWheel = [this](QWheelEvent* event) { return routeScroll(scrollInput(*event)); };
}

DockContainerPanelController::ScrollInput
DockContainerPanelController::scrollInput(const QWheelEvent& event) {
    // A touchpad gives pixels, and phases even where its last event carries no delta.
    if (!event.pixelDelta().isNull() || event.phase() != Qt::NoScrollPhase) {
        const QPointF delta(event.pixelDelta());
        return {delta.x(), delta.y(), true, event.phase()};
    }
    // A wheel turned to the right (X11's button 7) comes with a negative horizontal angle and turns
    // to the next page, which the pager reads from a positive one.
    const QPointF notches = QPointF(event.angleDelta()) / 120.0;
    // Qt reports 120 for one notch of a common wheel: a vertical angle of -120 becomes dy -1, and
    // a horizontal one of -120 becomes dx 1.
    return {-notches.x(), notches.y(), false, event.phase()};
}

void DockContainerPanelController::postStep(int direction) {
    if (isVisible())
        NotificationCenter::defaultCenter().post(DockContainerNotifications::step, nullptr,
                                                 {{QStringLiteral("direction"), direction}});
}

void DockContainerPanelController::update(const QList<AppCollection>& collections,
                                          const QList<QList<AppInfo>>& members) {
    // An empty list is ignored and the pages on screen stay; only fillAwaitedContent() accepts
    // one.
    if (!isVisible() || collections.isEmpty() || !m_preferences || !m_model)
        return;
    // The model of this show takes the new content, so the pager and its drag engine keep working
    // on what is on screen.
    m_model->update(collections, paddedMembers(collections, members));
    m_panel->setGeometry(currentFrame().toRect());
}

void DockContainerPanelController::awaitContent() {
    // Only a popup without pages can wait. The flag holds back the hint for an empty popup, and
    // the model clears it at its next update.
    if (isVisible() && m_model && m_model->count() == 0)
        m_model->setAwaitingContent(true);
}

bool DockContainerPanelController::isAwaitingContent() const {
    return isVisible() && m_model && m_model->isAwaitingContent();
}

void DockContainerPanelController::fillAwaitedContent(const QList<AppCollection>& collections,
                                                      const QList<QList<AppInfo>>& members,
                                                      const std::optional<QString>& activeID) {
    if (!isAwaitingContent())
        return;
    // An empty list is taken as an answer too: the wait is over and the hint for an empty popup
    // appears.
    m_model->update(collections, paddedMembers(collections, members));
    // Must follow the update: the index is counted in the new collections, and setIndex() does not
    // check it against the pages.
    m_model->setIndex(pageIndex(collections, activeID));
}

void DockContainerPanelController::refreshContent() {
    if (!m_panel)
        return;
    // setContent() below hands the pager to the panel, which deletes it with the next change of
    // content. The header menu is asked for again each time and may be null.
    auto* pager = new DockContainerPager(*m_model, *m_preferences,
                                         {[this](const QString& path) {
                                              open(path);
                                              hide();
                                          },
                                          [this](int index) { select(index); },
                                          [this](const QString& id, const QStringList& paths) {
                                              if (m_onReorder)
                                                  m_onReorder(id, paths);
                                          }},
                                         m_headerMenu ? m_headerMenu() : nullptr);
    // Asked once and used for both: without a compositor the glass must be opaque and the window
    // cut to its shape.
    const bool composited = X11Compositing::isActive();
    pager->setOpaqueGlass(!composited);
    m_panel->setComposited(composited);
    m_panel->setContent(pager);
}

void DockContainerPanelController::select(int index) {
    if (!m_model || m_model->count() == 0)
        return;
    // With five pages, -1 selects page 0 and 9 selects page 4. If that is already the selected
    // page, nothing is reported.
    const int clamped = std::clamp(index, 0, m_model->count() - 1);
    if (clamped == m_model->index())
        return;
    // The model moves first, so m_onSelect finds the new page in it. Index changes made by
    // update() and fillAwaitedContent() do not pass through here and are not reported to
    // m_onSelect.
    m_model->setIndex(clamped);
    if (m_onSelect)
        m_onSelect(m_model->collections().at(clamped).id);
    relayoutPanel();
}

void DockContainerPanelController::relayoutPanel() {
    if (!isVisible())
        return;
    const QRect target = currentFrame().toRect();
    if (target == m_panel->geometry())
        return;
    // No start value is set, so the movement begins at the geometry the window has now. As a child
    // of the panel, the animation is found and stopped by orderOut().
    auto* animation = new QPropertyAnimation(m_panel, "geometry", m_panel);
    animation->setDuration(int(relayoutDuration.count()));
    animation->setEasingCurve(QEasingCurve::OutCubic);
    animation->setEndValue(target);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void DockContainerPanelController::hide() {
    if (!isVisible())
        return;
    // The delayed end goes ahead only if the count has not moved. If it was 7 here, a second
    // hide() makes it 8, the first wait comes to nothing and the second one runs its full length.
    const quint64 token = ++m_visibilityToken;
    auto* fade = new QPropertyAnimation(m_panel, "windowOpacity", m_panel);
    fade->setDuration(int(fadeDuration.count()));
    fade->setEasingCurve(QEasingCurve::InQuad);
    fade->setEndValue(0.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    DispatchQueue::main().asyncAfter(fadeDuration, m_panel, [this, token] {
        if (token == m_visibilityToken)
            orderOut();
    });
}

void DockContainerPanelController::hideImmediately() {
    if (!isVisible())
        return;
    // Overtakes a fade under way: its delayed orderOut() becomes stale and does not run a second
    // time.
    ++m_visibilityToken;
    orderOut();
}

// Runs the action at once if nothing is shown or the pager has already painted, otherwise after
// the first frame. If the popup closes before that, orderOut() runs it, so the action is not lost.
void DockContainerPanelController::whenFirstFrameDrawn(std::function<void()> action) {
    DockContainerPager* shown = pager();
    if (!isVisible() || !shown || shown->hasPainted()) {
        action();
        return;
    }
    // The pager signals from inside its paint; its frame is handed to the window system after that.
    if (m_firstFrameActions.isEmpty())
        connect(
            shown, &DockContainerPager::painted, this,
            [this] {
                QMetaObject::invokeMethod(this, &DockContainerPanelController::runFirstFrameActions,
                                          Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
    // Added after the check for an empty list, so the first action makes the connection and later
    // ones share it.
    m_firstFrameActions.append(std::move(action));
}

void DockContainerPanelController::runFirstFrameActions() {
    // The list is emptied before the calls, so an action may register another without disturbing
    // the loop, and a second run finds nothing to repeat.
    for (const std::function<void()>& action : std::exchange(m_firstFrameActions, {}))
        action();
}

bool DockContainerPanelController::isVisible() const {
    return m_panel && m_panel->isVisible();
}

void DockContainerPanelController::orderOut() {
    // Stopped before the opacity is reset, or a fade still running would lower it again. The
    // search also covers animations that belong to the pager.
    for (auto* animation : m_panel->findChildren<QPropertyAnimation*>())
        animation->stop();
    m_panel->hide();
    m_panel->setWindowOpacity(1.0);
    // Deletes the pager while the model it was built on still exists.
    m_panel->setContent(nullptr);
    runFirstFrameActions();
    if (onVisibilityChanged)
        onVisibilityChanged(false);
}

// Keeps a gesture on the axis it started with. The first event that reaches 1 in either direction
// decides, and a tie counts as vertical. After dx 3, dy 2 the gesture is horizontal, and a later
// dx 1, dy 9 is still posted as horizontal. The answer tells the panel whether the event was
// taken.
bool DockContainerPanelController::routeScroll(const ScrollInput& input) {
    if (!isVisible())
        return false;
    const MainClock::TimePoint now = MainClock::current().now();
    // The axis is chosen anew when a gesture begins. A plain wheel sends no such phase, so a pause
    // longer than scrollLatchTimeout does the same for it.
    if (input.phase == Qt::ScrollBegin || !m_lastScrollEventAt ||
        now - *m_lastScrollEventAt > scrollLatchTimeout)
        m_scrollAxisLatch = ScrollAxis::undecided;
    m_lastScrollEventAt = now;
    if (m_scrollAxisLatch == ScrollAxis::undecided) {
        // Too small to show a direction: the event is left untaken and the next one decides. Once
        // the axis is set this test is skipped, so a closing event with no movement is still
        // passed on.
        if (std::max(std::abs(input.dx), std::abs(input.dy)) < 1)
            return false;
        m_scrollAxisLatch =
            std::abs(input.dx) > std::abs(input.dy) ? ScrollAxis::horizontal : ScrollAxis::vertical;
    }
    // A plain wheel has no phases, so each of its events also counts as an ending, while
    // phaseEnded is true only for a gesture that reports its end.
    const bool phaseEnded = input.phase == Qt::ScrollEnd;
    const bool ending = phaseEnded || input.phase == Qt::NoScrollPhase;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    if (m_scrollAxisLatch == ScrollAxis::vertical) {
        // The pager scrolls by half the delta: a mouse wheel's notch moves one row.
        const double delta =
            input.isPrecise
                ? input.dy
                : input.dy * 2 *
                      (DockContainerPagerGeometry::cellHeight + DockContainerPagerGeometry::rowSpacing);
        // If a cell and its spacing came to 90 points, one notch down (dy -1) would be sent as
        // -180, half of which is one row. Touchpad pixels are sent unchanged.
        center.post(DockContainerNotifications::scroll, nullptr,
                    {{QStringLiteral("delta"), delta}, {QStringLiteral("ending"), ending}});
        return true;
    }
    center.post(DockContainerNotifications::horizontalScroll, nullptr,
                {{QStringLiteral("dx"), input.dx},
                 {QStringLiteral("isPrecise"), input.isPrecise},
                 {QStringLiteral("phaseEnded"), phaseEnded},
                 {QStringLiteral("began"), input.phase == Qt::ScrollBegin},
                 {QStringLiteral("momentum"), input.phase == Qt::ScrollMomentum},
                 {QStringLiteral("ending"), ending}});
    return true;
}

void DockContainerPanelController::open(const QString& path) {
    // Told apart by the end of the path alone, in lower case: "Notes.desktop" is launched, while a
    // folder or document goes to the URL handler.
    if (opensAsApplication(path)) {
        if (openApplication)
            openApplication(path);
        return;
    }
    // fromLocalFile() takes the text as a path, so a '#' or '?' in a file name is not read as part
    // of a URL.
    if (openURL)
        openURL(QUrl::fromLocalFile(path));
}
