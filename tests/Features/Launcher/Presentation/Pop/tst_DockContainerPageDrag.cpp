/*
 * Plays page drags through the popup's real window with synthetic mouse events, then checks both
 * the order on screen and the order in the collections file. The presenter opens the panel, the
 * pager inside it turns presses and moves into a new order of its model, and a drop on a page that
 * belongs to a collection is written to the store. Animations move when a ManualFrameLink is
 * stepped, so the window tests create the link first, open the popup and run some frames before
 * they press. The last test needs no window and hands orders straight to the drag grid.
 */
#include "App/DockContainerPresenter.h"
#include "Features/Launcher/Data/AppCollectionStore.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"
#include "Features/Launcher/Presentation/Pop/DockContainerDragGrid.h"
#include "Features/Launcher/Presentation/Pop/DockContainerNotifications.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPager.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPagerModel.h"
#include "Features/Launcher/Presentation/Pop/DockContainerPanelController.h"
#include "Host/NotificationCenter.h"
#include "Support/HubFixture.h"
#include "Support/ManualFrameLink.h"
#include "Support/Screenshots.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

// Numbers are zero padded to two digits, so app(7) is "App 07" at /Apps/App07.app.
AppInfo app(int n) {
    AppInfo info;
    info.name = QStringLiteral("App %1").arg(n, 2, 10, QLatin1Char('0'));
    info.url = QStringLiteral("/Apps/App%1.app").arg(n, 2, 10, QLatin1Char('0'));
    return info;
}

// The popup as the delegate shows it, over a real collections file and hub: collection "a" with
// twelve apps on a 3 x 2 page (so its rows scroll), and two apps in no collection.
struct Popup {
    // Members are built in this order and destroyed in reverse. The stores work on files under
    // dir, so dir has to outlive them, and the presenter reaches panel and store by reference, so
    // it must come after both.
    QTemporaryDir dir;
    HubFixture fixture{dir.filePath(QStringLiteral("Data.store"))};
    AppCollectionStore store{dir.filePath(QStringLiteral("DockContainers/containers.json"))};
    DockContainerPanelController panel;
    DockContainerPresenter presenter{{fixture.appStore,
                                      store,
                                      [this]() -> DockContainerPanelController& { return panel; },
                                      {},
                                      {},
                                      {},
                                      {}}};
    QList<AppInfo> apps;

    Popup() {
        // A fixed pointer keeps the real mouse position out of the result.
        panel.pointerLocation = [] { return QPointF(400, 400); };
        for (int n = 0; n < 14; ++n)
            apps.append(app(n));
        fixture.appStore.state().setApps(apps);
        // The settings file outlives a test: every setting used here is set.
        fixture.preferences.setPopDragEnabled(true);
        fixture.preferences.setShowAppNameBelowIcon(true);
        fixture.preferences.setPopColumns(3);
        fixture.preferences.setPopRows(2);
        // Apps 0 to 11 become members, which leaves App 12 and App 13 for the page of unassigned
        // apps.
        QStringList members;
        for (int n = 0; n < 12; ++n)
            members.append(apps.at(n).url);
        store.upsert(
            {QStringLiteral("a"), QStringLiteral("A"), members, {}, QDateTime::currentDateTimeUtc()});
    }
    // The visibility check comes first, so a popup that did not open fails here at once instead of
    // waiting for a window to be exposed.
    bool present() {
        presenter.presentDockContainer({QStringLiteral("a"), QPointF(400, 700), std::nullopt});
        return panel.isVisible() && QTest::qWaitForWindowExposed(panel.panel());
    }
    DockContainerPager* pager() const { return panel.pager(); }
    QWindow* window() const { return panel.panel()->windowHandle(); }
    QPoint centre(int slot) const { return pager()->slotFrameInWindow(slot).center().toPoint(); }
    // Inside the slot right of its centre: the place after it.
    QPoint after(int slot) const {
        // Three points inside the right edge still hits this slot and not the gap beside it, yet
        // lies in its right half, which means the place after it.
        const QRectF frame = pager()->slotFrameInWindow(slot);
        return QPoint(int(frame.right()) - 3, int(frame.center().y()));
    }
    QStringList storedOrder() const { return store.load().value(0).order; }
    // A page that does not exist gives an empty list, because value() falls back to a default one.
    QStringList shown(int page = 0) const {
        QStringList names;
        for (const DockContainerEntry& entry : panel.model()->entries().value(page))
            names.append(entry.name());
        return names;
    }
    void press(QPoint at) { QTest::mousePress(window(), Qt::LeftButton, {}, at); }
    // One event and one frame go together, so work done per frame has seen this position before
    // the next move arrives.
    void move(ManualFrameLink& link, QPoint to) {
        QTest::mouseMove(window(), to);
        link.frame();
    }
    void release(QPoint at) { QTest::mouseRelease(window(), Qt::LeftButton, {}, at); }
    // Drags in two moves: 5 points to get the drag going while still over the source slot, then
    // one jump to the target. The 60 frames after the release let the drop finish before the
    // caller looks at the result.
    void dragSlot(ManualFrameLink& link, int from, QPoint to) {
        const QPoint start = centre(from);
        press(start);
        move(link, start + QPoint(5, 0));
        move(link, to);
        release(to);
        link.frames(60);
    }
};

} // namespace

// The Dock popup's page drag through the popup's window, on the manual clock.
class tst_DockContainerPageDrag : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoDragsInOneShowAreBothStored() {
        ManualFrameLink link;
        Popup popup;
        QVERIFY(popup.present());
        link.frames(30);
        // A QPointer turns null when its object is deleted, so the comparison further down also
        // fails if a new pager was built at the old address.
        const QPointer<DockContainerPager> pager(popup.pager());
        QVERIFY(pager->drag());

        popup.dragSlot(link, 0, popup.after(2));
        QCOMPARE(popup.shown().mid(0, 3), (QStringList{"App 01", "App 02", "App 00"}));
        QCOMPARE(popup.storedOrder().mid(0, 3),
                 (QStringList{popup.apps[1].url, popup.apps[2].url, popup.apps[0].url}));
        // The refresh after the commit updated the same pager and model.
        QCOMPARE(popup.pager(), pager.data());

        // Slot 2 now holds App 00. Twenty points left of slot 0's centre is the place before it,
        // so this drop undoes the first one.
        popup.dragSlot(link, 2, popup.centre(0) - QPoint(20, 0));
        QCOMPARE(popup.shown().mid(0, 3), (QStringList{"App 00", "App 01", "App 02"}));
        QCOMPARE(popup.storedOrder().mid(0, 3),
                 (QStringList{popup.apps[0].url, popup.apps[1].url, popup.apps[2].url}));
        // The click that ended the drag opened nothing and the popup stays.
        QVERIFY(popup.panel.isVisible());
    }

    void theUnassignedPageReordersLiveButStoresNothing() {
        ManualFrameLink link;
        Popup popup;
        QVERIFY(popup.present());
        link.frames(30);
        // One step forward leaves collection "a" for the second page, and the frames after it let
        // the page turn end.
        NotificationCenter::defaultCenter().post(DockContainerNotifications::step, nullptr,
                                                 {{QStringLiteral("direction"), 1}});
        link.frames(60);
        QCOMPARE(popup.panel.model()->index(), 1);
        QCOMPARE(popup.shown(1), (QStringList{"App 12", "App 13"}));
        const QList<AppCollection> before = popup.store.load();

        const QPoint start = popup.centre(0);
        popup.press(start);
        popup.move(link, start + QPoint(5, 0));
        popup.move(link, popup.after(1));
        // The button is still down here: the new order shows during the drag, before any drop.
        QCOMPARE(popup.shown(1), (QStringList{"App 13", "App 12"}));
        const auto* preview = popup.pager()->findChild<LauncherDragPreviewView*>();
        QVERIFY(preview && preview->isVisible());
        QCOMPARE(preview->props().pickupScale, 1.08);
        QCOMPARE(preview->props().labelWidth, 96.0);
        QCOMPARE(preview->props().iconSize, double(popup.pager()->iconSize()));
        // The picture is taken in the middle of the drag, so the preview is part of it.
        link.frames(20);
        QVERIFY(
            popup.panel.panel()->grab().save(Screenshots::path(QStringLiteral("dock-popup-page-drag.png"))));
        popup.release(popup.after(1));
        link.frames(60);
        QCOMPARE(popup.store.load(), before);
        // After the drop the page shows its old order again, as nothing was stored for it.
        QCOMPARE(popup.shown(1), (QStringList{"App 12", "App 13"}));
    }

    void withDraggingOffNoDragStarts() {
        ManualFrameLink link;
        Popup popup;
        popup.fixture.preferences.setPopDragEnabled(false);
        QVERIFY(popup.present());
        link.frames(30);
        QVERIFY(!popup.pager()->drag());
        popup.dragSlot(link, 0, popup.after(2));
        QCOMPARE(popup.shown().mid(0, 3), (QStringList{"App 00", "App 01", "App 02"}));
        QVERIFY(popup.storedOrder().isEmpty());

        QVERIFY(popup.panel.isVisible());
        // The setting acts on an open popup: turning it on creates the drag controller. Turning it
        // off again leaves that object in place, but a press and move no longer start a drag.
        popup.fixture.preferences.setPopDragEnabled(true);
        QVERIFY(popup.pager()->drag());
        popup.fixture.preferences.setPopDragEnabled(false);
        const QPoint start = popup.centre(0);
        popup.press(start);
        popup.move(link, start + QPoint(8, 0));
        QVERIFY(!popup.pager()->drag()->isDragging());
        popup.release(start + QPoint(8, 0));
    }

    void holdingInTheBottomBandScrollsToTheLastRow() {
        ManualFrameLink link;
        Popup popup;
        QVERIFY(popup.present());
        link.frames(30);
        DockContainerPager* pager = popup.pager();
        QCOMPARE(pager->scrollOffset(), 0.0);
        const QPoint start = popup.centre(0);
        popup.press(start);
        popup.move(link, start + QPoint(5, 0));
        // Four points above the pager's bottom edge, in window coordinates, straight below the
        // slot the drag began in.
        const QPoint bottom(start.x(), pager->mapTo(pager->window(), QPoint(0, pager->height() - 4)).y());
        popup.move(link, bottom);
        // The count of 120 frames ends the loop if the page never scrolls, so the test then fails
        // on the comparison below instead of hanging.
        for (int i = 0; i < 120 && pager->scrollOffset() <
                                       2 * (DockContainerPager::cellHeight + DockContainerPager::rowSpacing);
             ++i) {
            QTest::mouseMove(popup.window(), bottom);
            link.frame();
        }
        // Twelve apps in three columns make four rows with two in view, so the scroll ends two
        // rows down: 2 * (80 + 6) = 172.
        QCOMPARE(pager->scrollOffset(),
                 2 * (DockContainerPager::cellHeight + DockContainerPager::rowSpacing));
        popup.release(bottom);
        link.frames(60);
    }

    void theGridTakesOnlyOneToOneReorders() {
        DockContainerPagerModel model({{QStringLiteral("a"), {}, {}, {}, {}}}, {{app(0), app(1), app(2)}}, 0);
        QStringList committed;
        // Records a commit as one list, the collection's id first and the paths behind it.
        DockContainerDragGrid grid(
            model, [&](const QString& id, const QStringList& paths) { committed = QStringList{id} + paths; });
        const QList<LauncherItem> items = grid.items();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.first().id(), QStringLiteral("app_/Apps/App00.app"));
        // Two lists that must be refused: one names an item twice, the other leaves one out. The
        // model keeps App 00 in front.
        grid.setItems({items[0], items[0], items[1]});
        grid.setItems({items[1], items[2]});
        QCOMPARE(model.entries().first().first().name(), QStringLiteral("App 00"));
        // The empty placeholder is not counted, so the three real items still match the page one
        // to one and the new order is taken.
        grid.setItems({items[2], LauncherItem::empty(QStringLiteral("x")), items[0], items[1]});
        QCOMPARE(model.entries().first().first().name(), QStringLiteral("App 02"));
        grid.persistOrder();
        QCOMPARE(committed.value(0), QStringLiteral("a"));
        QCOMPARE(committed.value(1), QStringLiteral("/Apps/App02.app"));
        // Page 3 does not exist in this model of one page, so there is no collection to commit to.
        // The list is cleared first so that an old commit cannot be taken for a new one.
        grid.setPage(3);
        committed.clear();
        grid.persistOrder();
        QVERIFY(committed.isEmpty());
    }
};

QTEST_MAIN(tst_DockContainerPageDrag)
#include "tst_DockContainerPageDrag.moc"
