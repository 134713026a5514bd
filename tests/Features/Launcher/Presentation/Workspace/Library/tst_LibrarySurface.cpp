#include "Support/HubFixture.h"
#include "Support/ManualFrameLink.h"
#include "Support/Screenshots.h"
#include "Support/UI/BitmapWarmups.h"
#include "Support/UI/PopupFixture.h"

#include "Features/Launcher/Presentation/Drag/LauncherDragController.h"
#include "Features/Launcher/Presentation/Drag/LauncherDragPreviewView.h"
#include "Features/Launcher/Presentation/Workspace/Library/CollectionAppsGrid.h"
#include "Features/Launcher/Presentation/Workspace/Library/CollectionAppsGridModel.h"
#include "Features/Launcher/Presentation/Workspace/Library/DragPreviewLayer.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibraryPageHost.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurface.h"
#include "Features/Launcher/Presentation/Workspace/Library/LibrarySurfaceModel.h"
#include "Features/Settings/Public/AppearancePreference.h"
#include "Platform/IconRendering/IconRasterizer.h"

#include <QAction>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

AppCollection collectionOf(const QString& id, const QString& name, const QList<AppInfo>& apps) {
    AppCollection collection = PopupFixture::collection(id, name);
    for (const AppInfo& app : apps) {
        collection.members.append(app.url);
        collection.order.append(app.url);
    }
    return collection;
}

// Whether two colours differ by more than the glass lets the backdrop's gradient vary.
bool differs(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 48;
}

// A soft wallpaper-like backdrop, as the launcher's window shows behind the page.
void paintBackdrop(QPainter& painter, const QRect& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, QColor(150, 178, 214));
    gradient.setColorAt(1, QColor(206, 182, 214));
    painter.fillRect(rect, gradient);
}

// The launcher window stand-in, recording the Escapes that reach it.
class LauncherWindow : public QWidget {
public:
    LauncherWindow() { setObjectName(LibrarySurfaceModel::launcherWindowName); }
    int escapes = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintBackdrop(painter, rect());
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
    }
};

} // namespace

// Collections of 1, 4, 8 and 20 apps (one with an empty name, one with a very long one) and three
// apps in none (or as many as asked), in a 1000-point page with the default preferences.
struct Page {
    QTemporaryDir root;
    ManualFrameLink link;
    HubFixture fixture{root.filePath(QStringLiteral("Data.store"))};
    QList<QList<AppInfo>> members{
        PopupFixture::apps(QStringLiteral("One"), 1), PopupFixture::apps(QStringLiteral("Four"), 4),
        PopupFixture::apps(QStringLiteral("Eight"), 8), PopupFixture::apps(QStringLiteral("Twenty"), 20)};
    QList<AppInfo> loose;
    QStringList opened;
    QList<bool> claims;
    QList<QStringList> reorders;
    QStringList removed;
    LauncherWindow window;
    LibraryPagedHost* host;

    explicit Page(int looseCount = 3)
        : loose(PopupFixture::apps(QStringLiteral("Loose"), looseCount)) {
        const QStringList names{QStringLiteral("Solo"), QString(), QStringLiteral("Eight apps"),
                                QStringLiteral("Twenty apps in a collection with a very long name indeed")};
        QList<AppInfo> apps;
        QList<AppCollection> collections;
        for (qsizetype index = 0; index < members.size(); ++index) {
            apps += members[index];
            collections.append(collectionOf(QString::number(index), names[index], members[index]));
        }
        fixture.appStore.state().setApps(apps + loose);
        fixture.appStore.state().setLibraryCollections(collections);
        LauncherViewModel::CollectionAccess access;
        access.reorder = [this](const AppCollection&, const QStringList& order) { reorders.append(order); };
        access.removeApp = [this](const AppInfo& app) { removed.append(app.url); };
        fixture.appStore.bindCollectionAccess(access);
        host = new LibraryPagedHost(
            fixture.appStore, fixture.preferences, [this](const AppInfo& app) { opened.append(app.url); },
            [this](bool value) { claims.append(value); }, &window);
        window.resize(1000, 1100);
        host->setGeometry(window.rect());
        window.show();
        settle();
    }
    LibrarySurface& surface() const { return host->surface(); }
    void settle() {
        link.frames(90);
        QVERIFY(!surface().isAnimating());
    }
    void click(const QPointF& point) { QTest::mouseClick(&surface(), Qt::LeftButton, {}, point.toPoint()); }
    // A point on a card's glass, in its left padding: not on an icon.
    QPointF onGlass(int section) const {
        const QRectF quadrant = surface().quadrantRect(section, 0);
        return {quadrant.left() - surface().metrics().cardPadding / 2, quadrant.center().y()};
    }
    QImage shot(const QString& name) const {
        QImage image(surface().size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        paintBackdrop(painter, image.rect());
        painter.end();
        surface().render(&image, {}, {}, QWidget::DrawChildren);
        image.save(Screenshots::path(name));
        return image;
    }
};

class tst_LibrarySurface : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void closedCardsShowTheirFirstApps() {
        Page page;
        const QImage image = page.shot(QStringLiteral("library-surface-closed.png"));
        const auto& sections = page.host->model().sections();
        QCOMPARE(sections.size(), 5);
        QCOMPARE(sections[1].title, QStringLiteral("Untitled"));
        const QList<int> filled{1, 4, 4, 4, 3};
        for (int section = 0; section < sections.size(); ++section) {
            // The card's padding shows the glass; each filled quadrant shows an icon over it.
            const QColor background = image.pixelColor(page.onGlass(section).toPoint());
            for (int quadrant = 0; quadrant < 4; ++quadrant) {
                const QPoint centre = page.surface().quadrantRect(section, quadrant).center().toPoint();
                const QPoint probe =
                    quadrant == 3 && sections[section].apps.size() > 4
                        ? page.surface().quadrantRect(section, 3).topLeft().toPoint() + QPoint(30, 30)
                        : centre;
                QCOMPARE(differs(image.pixelColor(probe), background), quadrant < filled[section]);
            }
        }
        const auto overflowText = [&](int section) {
            return page.surface().toolTipAt(page.surface().overflowRect(section).center());
        };
        QVERIFY(overflowText(2).startsWith(QStringLiteral("1 ")));
        QVERIFY(overflowText(3).startsWith(QStringLiteral("13 ")));
        QCOMPARE(page.host->emptyStateKey(), QString());
    }

    void aClickOpensTheCardAndEscapeClosesItBeforeTheWindowHides() {
        Page page;
        page.click(page.onGlass(3));
        QVERIFY(page.surface().isAnimating());
        page.settle();
        QCOMPARE(page.host->model().expandedIndex(), 3);
        QCOMPARE(page.claims, QList<bool>{true});
        QCOMPARE(page.surface().cardFrames()[3].width(), page.surface().metrics().expandedWidth());
        const QImage image = page.shot(QStringLiteral("library-surface-expanded.png"));
        const QRectF collapse = page.surface().gridCellRect(3, 20);
        QCOMPARE(page.surface().toolTipAt(collapse.center()), QStringLiteral("Collapse collection"));
        QVERIFY(differs(image.pixelColor(page.surface().gridCellRect(3, 19).center().toPoint()),
                        image.pixelColor(collapse.topLeft().toPoint() + QPoint(2, 2))));

        page.click(page.surface().gridCellRect(3, 5).center());
        QCOMPARE(page.opened, QStringList{page.members[3][5].url});

        page.window.activateWindow();
        QTest::keyClick(&page.window, Qt::Key_Escape);
        QVERIFY(!page.host->model().expandedID());
        QCOMPARE(page.window.escapes, 0);
        QTest::keyClick(&page.window, Qt::Key_Escape);
        QCOMPARE(page.window.escapes, 1);
        page.settle();
        QCOMPARE(page.surface().cardFrames()[3].width(), page.surface().metrics().cardWidth());
    }

    void appsOfTheUnassignedCardOpenOnAClick() {
        Page page;
        page.click(page.surface().quadrantRect(4, 1).center());
        QCOMPARE(page.opened, QStringList{page.loose[1].url});
        page.click(page.onGlass(4));
        page.settle();
        page.click(page.surface().gridCellRect(4, 2).center());
        QCOMPARE(page.opened, (QStringList{page.loose[1].url, page.loose[2].url}));
        page.click(page.surface().gridCellRect(4, 3).center());
        QVERIFY(!page.host->model().expandedID());
    }

    // The card of the apps in no collection may hold every app: opened, it draws the icons that show,
    // those a page above and below come from the warm-up, and the cells further away hold none until
    // the page scrolls to them.
    void anOpenCardOfManyAppsDrawsOnlyAroundWhatShows() {
        IconRasterizer::shared().clear();
        Page page(500);
        page.click(page.onGlass(4));
        page.settle();
        LibrarySurface& surface = page.surface();
        QVERIFY(surface.grid().isVisible());
        const QList<AppInfo> apps = page.host->model().collectionGrid()->apps();
        QCOMPARE(apps.size(), 500);
        const double shown = page.host->scrollArea().viewport()->height();
        const auto top = [&](int index) { return surface.gridCellRect(4, index).top(); };
        const auto firstBelow = [&](double y) {
            int index = 0;
            while (index < apps.size() && top(index) < y)
                ++index;
            return index;
        };
        const int ahead = firstBelow(shown);
        const int beyond = firstBelow(2 * shown + surface.metrics().side() * 2);
        QVERIFY(beyond < apps.size());
        const auto cached = [&](int index) {
            return IconRasterizer::shared()
                .cached(apps[index].url, surface.metrics().side(), surface.devicePixelRatioF())
                .has_value();
        };
        const auto icon = [&](int index) {
            return surface.grid().cell(LauncherItem::app(apps[index]).id())->content().icon.has_value();
        };
        QVERIFY(cached(0) && icon(0));
        QTRY_VERIFY_WITH_TIMEOUT(cached(ahead) && icon(ahead), 10000);
        QVERIFY(!cached(beyond) && !icon(beyond));
        QVERIFY(!cached(apps.size() - 1));

        QScrollBar* bar = page.host->scrollArea().verticalScrollBar();
        bar->setValue(bar->maximum());
        QVERIFY(cached(apps.size() - 1) && icon(apps.size() - 1));
        QVERIFY(!icon(0));
    }

    // In the middle of an open card of more apps than the warm-up may draw at once, the icons drawn
    // are those that show and those nearest them, the rows below as well as the rows above, within
    // the warm-up's share of the cache; the rows further away go without until the card scrolls
    // nearer.
    void anOpenCardWarmsTheIconsNearestWhatShows() {
        waitForBitmapWarmups();
        IconRasterizer& rasterizer = IconRasterizer::shared();
        rasterizer.clear();
        const quint64 before = rasterizer.drawCount();
        const QList<AppInfo> apps = PopupFixture::apps(QStringLiteral("Near"), 3000);
        // 40 columns of 20-point cells, 24 points apart; rows 30 to 33 show, rows 26 to 37 have cells.
        constexpr int columns = 40;
        CollectionAppsGrid grid;
        grid.setVisibleBand(QRectF(0, 30 * 24, columns * 24, 4 * 24 - 4));
        grid.setProps({std::make_shared<CollectionAppsGridModel>(apps), 20, 4, columns, false});
        const auto cachedInRow = [&](int row) {
            int count = 0;
            for (const AppInfo& app : apps.mid(row * columns, columns))
                count += rasterizer.cached(app.url, 20, grid.devicePixelRatioF()).has_value();
            return count;
        };
        const auto cachedRows = [&] {
            QList<int> counts;
            for (int row = 25; row <= 38; ++row)
                counts.append(cachedInRow(row));
            return counts;
        };
        // 160 that show and the 140 nearest them: half the cache's 600.
        QTRY_COMPARE_WITH_TIMEOUT(cachedRows(),
                                  (QList<int>{0, 0, 0, 30, 40, 40, 40, 40, 40, 40, 30, 0, 0, 0}), 10000);
        QCOMPARE(int(rasterizer.drawCount() - before), int(IconRasterizer::warmCountLimit));
    }

    void theOverflowTileAlwaysOpens() {
        Page page;
        page.click(page.surface().overflowRect(3).center());
        page.settle();
        page.click(page.surface().overflowRect(2).center());
        QCOMPARE(page.host->model().expandedIndex(), 2);
    }

    // Settled cards are drawn from pictures kept between frames: a new icon, a new name or a new
    // palette draws the card again.
    void aSettledCardIsDrawnAgainWhenWhatItShowsChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("icon") << "icon";
        QTest::newRow("name") << "name";
        QTest::newRow("palette") << "palette";
    }
    void aSettledCardIsDrawnAgainWhenWhatItShowsChanges() {
        QFETCH(QString, change);
        Page page;
        auto& state = page.fixture.appStore.state();
        const QRectF frame = page.surface().cardFrames()[0];
        const QImage before = page.shot(QStringLiteral("library-before-change.png")).copy(frame.toRect());
        if (change == QLatin1String("icon")) {
            QImage red(128, 128, QImage::Format_ARGB32_Premultiplied);
            red.fill(Qt::red);
            QList<AppInfo> apps = state.apps();
            apps[0].icon = IconImage::fromImage(red);
            // As a rescan delivers an app updated in place: the same path, so an equal list.
            state.setApps(apps);
            page.fixture.appStore.display().invalidateIconRasters({apps[0].url});
            state.setGridRefreshTrigger(QUuid::createUuid());
        } else if (change == QLatin1String("name")) {
            QList<AppCollection> collections = state.libraryCollections();
            collections[0].name = QStringLiteral("Renamed");
            state.setLibraryCollections(collections);
        } else {
            QPalette dark = page.surface().palette();
            dark.setColor(QPalette::Window, Qt::black);
            dark.setColor(QPalette::WindowText, Qt::white);
            page.surface().setPalette(dark);
        }
        const QImage after = page.shot(QStringLiteral("library-after-change.png")).copy(frame.toRect());
        QVERIFY(before != after);
    }

    // A live switch of the appearance: the titles under the cards take the new text colour at once,
    // and the glass follows the "materialOpacity" preference the launcher's other glass uses.
    void theCardsFollowTheAppearanceAndTheGlassPreference() {
        AppearancePreference::apply(AppearancePreference::light);
        Page page;
        const QRectF frame = page.surface().cardFrames()[0];
        const QRect title = QRectF(frame.left(), frame.bottom() - 20, frame.width(), 20).toRect();
        const auto brightest = [](const QImage& image) {
            int most = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    most = std::max(most, qGray(image.pixel(x, y)));
            }
            return most;
        };
        const QImage light = page.shot(QStringLiteral("library-title-light.png")).copy(title);
        AppearancePreference::apply(AppearancePreference::dark);
        QCoreApplication::processEvents();
        const QImage dark = page.shot(QStringLiteral("library-title-dark.png")).copy(title);
        // The light look's title is near black; the dark look's near white over the same backdrop.
        QVERIFY2(brightest(dark) > brightest(light) + 60,
                 qPrintable(QStringLiteral("%1 %2").arg(brightest(light)).arg(brightest(dark))));
        // And back.
        AppearancePreference::apply(AppearancePreference::system);
        QCoreApplication::processEvents();
        const QImage again = page.shot(QStringLiteral("library-title-system.png")).copy(title);
        QVERIFY2(brightest(again) < brightest(dark) - 60,
                 qPrintable(QStringLiteral("%1 %2").arg(brightest(again)).arg(brightest(dark))));

        QCOMPARE(page.surface().materialOpacity(), page.fixture.preferences.materialOpacity());
        const QImage before = page.shot(QStringLiteral("library-glass-before.png")).copy(frame.toRect());
        page.fixture.preferences.setMaterialOpacity(0.3);
        QCOMPARE(page.surface().materialOpacity(), 0.3);
        const QImage after = page.shot(QStringLiteral("library-glass-after.png")).copy(frame.toRect());
        QVERIFY(before != after);
    }

    // While an app is dragged in the open card the page may scroll under the pointer: the cells
    // report where they are now and the picture stays under the pointer. A rescan that removes the
    // dragged app waits for the drop; after it the app is gone and the others keep the dropped order.
    void aDragSurvivesScrollingAndARescanThatRemovesItsApp() {
        Page page;
        page.click(page.onGlass(3));
        page.settle();
        LibrarySurface& surface = page.surface();
        QVERIFY(surface.grid().isVisible());
        LauncherDragController* drag = page.host->model().dragController();
        QVERIFY(drag);
        const QList<AppInfo>& apps = page.members[3];
        QWindow* handle = page.window.windowHandle();
        const auto inWindow = [&](const QPointF& point) {
            return surface.mapTo(&page.window, point.toPoint());
        };
        const QPoint from = inWindow(surface.gridCellRect(3, 0).center());
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from + QPoint(12, 0));
        page.link.frame();
        QVERIFY(drag->isDragging());
        QVERIFY(surface.grid().cell(LauncherItem::app(apps[0]).id())->content().isDimmed);

        const QString sixth = LauncherItem::app(apps[5]).id();
        const QRectF before = *drag->frame(sixth);
        QScrollBar* bar = page.host->scrollArea().verticalScrollBar();
        QVERIFY(bar->maximum() >= 120);
        bar->setValue(120);
        QCOMPARE(*drag->frame(sixth), before.translated(0, -120));
        const QPoint pointer = from + QPoint(30, 0);
        QTest::mouseMove(handle, pointer);
        page.link.frame();
        const LauncherDragPreviewView& preview = surface.previewLayer().preview();
        QVERIFY(preview.isVisible());
        QVERIFY(QLineF(surface.mapTo(&page.window, preview.center()), QPointF(pointer)).length() < 1.5);
        // Above the open card's cells.
        QVERIFY(surface.children().indexOf(&surface.previewLayer()) >
                surface.children().indexOf(&surface.grid()));

        // The app goes from the catalog mid-drag; the drop behind the third app stores the order shown.
        QList<AppInfo> installed = page.fixture.appStore.state().apps();
        installed.removeIf([&](const AppInfo& app) { return app.url == apps[0].url; });
        page.fixture.appStore.state().setApps(installed);
        QVERIFY(drag->isDragging());
        const QRectF third = *drag->frame(LauncherItem::app(apps[2]).id());
        const QPoint to = third.center().toPoint() + QPoint(int(third.width() * 0.25), 0);
        QTest::mouseMove(handle, to);
        page.link.frame();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        page.link.frames(30);
        QVERIFY(!drag->isDragging());
        QCOMPARE(page.reorders.size(), 1);
        QCOMPARE(page.reorders[0].mid(0, 3), (QStringList{apps[1].url, apps[2].url, apps[0].url}));
        QStringList shown;
        for (const AppInfo& app : page.host->model().collectionGrid()->apps())
            shown.append(app.url);
        QVERIFY(!shown.contains(apps[0].url));
        QCOMPARE(shown.mid(0, 2), (QStringList{apps[1].url, apps[2].url}));
        const QList<LauncherCellView*> cells = surface.grid().findChildren<LauncherCellView*>();
        QCOMPARE(std::count_if(cells.cbegin(), cells.cend(),
                               [](const QWidget* cell) { return !cell->isHidden(); }),
                 19);
    }

    // An icon's menu offers the collections, and taking the app out of its own; the apps in none
    // have nothing to leave.
    void theIconMenuOffersCollectionsAndLeavingOne() {
        Page page;
        LibrarySurface& surface = page.surface();
        const auto texts = [](const QMenu& menu) {
            QStringList result;
            for (const QAction* action : menu.actions())
                result.append(action->text());
            return result;
        };
        const QString remove = QStringLiteral("Remove app from its collection");
        std::unique_ptr<QMenu> menu(surface.makeContextMenu(surface.quadrantRect(1, 2).center(), nullptr));
        QVERIFY(menu);
        QVERIFY(texts(*menu).contains(remove));
        QVERIFY(std::any_of(menu->actions().cbegin(), menu->actions().cend(),
                            [](const QAction* action) { return action->menu() != nullptr; }));
        for (QAction* action : menu->actions()) {
            if (action->text() == remove)
                action->trigger();
        }
        QCOMPARE(page.removed, QStringList{page.members[1][2].url});

        menu.reset(surface.makeContextMenu(surface.quadrantRect(4, 0).center(), nullptr));
        QVERIFY(menu);
        QVERIFY(!texts(*menu).contains(remove));
        QVERIFY(!surface.makeContextMenu(page.onGlass(0), nullptr));
    }

    // Given insets (the search row above, a bottom band below), the cards rest between them: the
    // first row right under the top one, the last one scrolled up to clear the bottom one. Nothing is
    // cut at those lines: the cards scroll on through the bands to the host's edges.
    void theCardsRestBetweenTheInsetsAndScrollThroughThem() {
        Page page;
        const double top = page.surface().cardFrames().first().top();
        page.host->setContentInsets(80, 40);
        QCOMPARE(page.host->contentRect(), page.host->rect().adjusted(0, 80, 0, -40));
        QCOMPARE(page.surface().cardFrames().first().top(), top + 80);
        QCOMPARE(page.host->scrollArea().geometry(), page.host->rect());
        double bottom = 0;
        for (const QRectF& frame : page.surface().cardFrames())
            bottom = std::max(bottom, frame.bottom());
        QCOMPARE(page.surface().minimumHeight(), int(std::ceil(bottom + 24 + 40)));
    }

    void emptyStates_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("key");
        QTest::newRow("nothing installed") << QString() << QStringLiteral("AppLibraryEmptyHint");
        QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral("AppLibraryEmptyHint");
        QTest::newRow("no match") << QStringLiteral("zzz") << QStringLiteral("NoAppsFound");
    }
    void emptyStates() {
        QFETCH(QString, search);
        QFETCH(QString, key);
        Page page;
        auto& state = page.fixture.appStore.state();
        state.setSearchText(search);
        if (search.trimmed().isEmpty())
            state.setApps({});
        QCOMPARE(page.host->emptyStateKey(), key);
        QVERIFY(!page.host->scrollArea().isVisible());
        if (key == QLatin1String("NoAppsFound")) {
            QImage image(page.window.size(), QImage::Format_ARGB32_Premultiplied);
            page.window.render(&image);
            image.save(Screenshots::path(QStringLiteral("library-no-apps-found.png")));
        }
    }
};

QTEST_MAIN(tst_LibrarySurface)
#include "tst_LibrarySurface.moc"
