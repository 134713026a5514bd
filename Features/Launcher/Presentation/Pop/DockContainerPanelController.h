#pragma once

#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Host/MainClock.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DockContainerPanel;
class DockContainerPager;
class DockContainerPagerModel;
class LauncherPreferences;
class QUrl;
class QWheelEvent;
class QWindow;
class QWidget;

// The Dock popup's window: shown above an anchor point (desktop coordinates, origin top left) and
// kept inside the screen's available area, sized from the popup preferences. It hides on Escape, when
// the user goes elsewhere, after opening an app and on a second request; arrows and the wheel reach
// the pager as notifications. Main thread.
class DockContainerPanelController : public QObject {
    Q_OBJECT

public:
    static constexpr double edgeInset = 4;
    static constexpr double anchorGap = 10;
    static constexpr auto repeatInterval = std::chrono::milliseconds(350);
    static constexpr auto fadeDuration = std::chrono::milliseconds(100);
    static constexpr auto scrollLatchTimeout = std::chrono::milliseconds(250);
    static constexpr auto relayoutDuration = std::chrono::milliseconds(180);

    enum class ScrollAxis { undecided, horizontal, vertical };

    // A scroll event as the window sees it: pixel deltas in points as Qt gives them (negative x pushes
    // the content left, towards the next page); a wheel's notches count 1 each, positive x towards the
    // next page, positive y upwards.
    struct ScrollInput {
        double dx = 0;
        double dy = 0;
        bool isPrecise = false;
        Qt::ScrollPhase phase = Qt::NoScrollPhase;
    };

    using OpenApplication = std::function<bool(const QString& path)>;
    using OpenURL = std::function<bool(const QUrl& url)>;
    using HeaderMenu = std::function<QWidget*()>;

    explicit DockContainerPanelController(QObject* parent = nullptr);
    ~DockContainerPanelController() override;

    // Called with the popup's native window right before each show (to put it on every desktop).
    std::function<void(QWindow*)> prepareWindow;
    // Called with true after showing, false after hiding.
    std::function<void(bool)> onVisibilityChanged;
    // How an app and any other path are opened; the workspace's by default.
    OpenApplication openApplication;
    OpenURL openURL;
    // Where the pointer is, for a show without an anchor.
    std::function<QPointF()> pointerLocation;

    // Ignored within 0.35 s of the last accepted request; hides a visible popup; else shows it at
    // the anchor (the pointer when none) on the page of `activeID` (the first page when none matches).
    // True when it showed the popup.
    bool show(const QList<AppCollection>& collections, const QList<QList<AppInfo>>& members,
              const std::optional<QString>& activeID, const std::optional<QPointF>& anchor,
              LauncherPreferences& preferences, HeaderMenu headerMenu,
              std::function<void(const QString& id)> onSelect,
              std::function<void(const QString& id, const QStringList& paths)> onReorder);
    // New content for a visible popup, on the same page where it still exists; the shown model is
    // updated in place.
    void update(const QList<AppCollection>& collections, const QList<QList<AppInfo>>& members);
    // The popup just shown waits for its content (it was asked for before the installed apps were
    // known): no page and no empty hint until fillAwaitedContent().
    void awaitContent();
    bool isAwaitingContent() const;
    // A waiting popup's content, on the page of `activeID` (the first page when none matches), without
    // a slide; with no collection it shows the empty hint. Nothing when no popup waits.
    void fillAwaitedContent(const QList<AppCollection>& collections, const QList<QList<AppInfo>>& members,
                            const std::optional<QString>& activeID);
    // Fades out over 0.1 s, then orders the window out unless it was shown again meanwhile.
    void hide();
    void hideImmediately();
    bool isVisible() const;
    // Runs `action` once the popup's first frame since it was shown is on its way to the screen (on
    // the main loop's next turn after the frame was drawn, so the frame is not held back by it), or
    // when the popup hides before drawing one; at once when there is no such frame to wait for
    // (hidden, or already drawn).
    void whenFirstFrameDrawn(std::function<void()> action);

    // Routes one scroll event to the pager's notifications; answers whether it was taken.
    bool routeScroll(const ScrollInput& input);
    static ScrollInput scrollInput(const QWheelEvent& event);
    ScrollAxis scrollAxisLatch() const { return m_scrollAxisLatch; }

    // The panel's size for the preferences: "popColumns" and "popRows", 2 to 10 (4 x 2 without).
    static QSizeF panelSize(const LauncherPreferences* preferences);
    // Above the anchor, centred on it, inside `area` by 4 points: the left edge first, then the right
    // edge wins; the top edge, then the bottom edge wins.
    static QRectF frame(const QSizeF& size, const QPointF& anchor, const QRectF& area);
    // The available area of the screen under the anchor, else of the primary screen, else 1440 x 900.
    static QRectF screenArea(const QPointF& anchor);

    QWidget* panel() const;
    DockContainerPager* pager() const;
    DockContainerPagerModel* model() const { return m_model.get(); }

private:
    void makePanel();
    void refreshContent();
    void select(int index);
    void relayoutPanel();
    QRectF currentFrame() const;
    void open(const QString& path);
    void orderOut();
    void postStep(int direction);
    void runFirstFrameActions();

    QPointer<DockContainerPanel> m_panel;
    std::unique_ptr<DockContainerPagerModel> m_model;
    LauncherPreferences* m_preferences = nullptr;
    QPointF m_anchor;
    HeaderMenu m_headerMenu;
    std::function<void(const QString&)> m_onSelect;
    std::function<void(const QString&, const QStringList&)> m_onReorder;
    std::optional<MainClock::TimePoint> m_lastPresentedAt;
    std::optional<MainClock::TimePoint> m_lastScrollEventAt;
    ScrollAxis m_scrollAxisLatch = ScrollAxis::undecided;
    quint64 m_visibilityToken = 0;
    QList<QMetaObject::Connection> m_preferenceConnections;
    // What waits for the shown popup's first frame.
    QList<std::function<void()>> m_firstFrameActions;
};
