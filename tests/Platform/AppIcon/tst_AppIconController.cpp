/*
 * Follows the icon controller from a refresh to the applied image. A refresh reads the
 * collections, apps and active section through functions, then either applies nothing for the
 * static icon or queues a composition. The test holds that queue and runs it by hand; the finished
 * image returns through the main event queue and is recorded. This split lets the tests change
 * preferences or sections while a composition is pending and check that an outdated result is
 * dropped. Every app has its own flat colour, so a pixel tells which app fills a slot.
 */
#include "Platform/AppIcon/AppIconComposer.h"
#include "Platform/AppIcon/AppIconController.h"

#include "Features/Launcher/Presentation/LauncherState.h"

#include "Support/HubFixture.h"
#include "Support/Screenshots.h"

#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

QColor colour(int i) {
    // 37 and 360 share no factor, so the 20 apps get different hues. App 10, for example, has 370
    // % 360 = 10.
    return QColor::fromHsv((i * 37) % 360, 220, 230);
}

AppInfo app(int i) {
    QImage image(128, 128, QImage::Format_ARGB32_Premultiplied);
    // The whole square is filled, so the centre of a slot shows exactly this colour, with no shape
    // or edge blended in.
    image.fill(colour(i));
    return {QStringLiteral("App %1").arg(i), IconImage::fromImage(image),
            QStringLiteral("/Apps/Icon%1.app").arg(i), std::nullopt};
}

AppCollection collection(const QString& id, int first, int count) {
    // The members are the paths that app() gives for first up to first + count - 1: starting at 10
    // with a count of 3 gives apps 10, 11 and 12. A count of 0 gives an empty collection.
    AppCollection result{id, id, {}, {}, QDateTime::currentDateTimeUtc()};
    for (int i = first; i < first + count; ++i)
        result.members.append(app(i).url);
    return result;
}

QRgb slotCentre(const QImage& image, int slot) {
    // slotRect() uses the coordinates of the 1024 pixel canvas, so this works only on icons of
    // that size and not on the small previews.
    return image.pixel(AppIconComposer::slotRect(slot).center().toPoint());
}

// The hub with 20 installed apps, the controller with a compose queue the test runs by hand, and
// every icon applied.
struct Dock {
    // Declared before the fixture, so the folder is created first and removed only after the store
    // kept in it has been closed.
    QTemporaryDir folder;
    HubFixture fixture{folder.filePath(QStringLiteral("Data.store"))};
    std::optional<QString> activeID;
    // Compositions handed over by the controller and not yet run; their number shows how many
    // refreshes led to real work.
    std::vector<std::function<void()>> blocks;
    // Every result the controller delivered, in order. An entry without an image stands for the
    // static icon.
    QList<std::optional<QImage>> applied;
    // Declared after everything its callbacks touch. The members above therefore exist when
    // prepared() runs in the initialiser list, and are still alive while the controller is being
    // destroyed.
    std::unique_ptr<AppIconController> controllerOwner;
    AppIconController& controller;

    Dock(const QString& mode, const QList<AppCollection>& collections, bool follows = true)
        : controllerOwner(prepared(mode, collections, follows))
        , controller(*controllerOwner) {}

    std::unique_ptr<AppIconController> prepared(const QString& mode, const QList<AppCollection>& collections,
                                                bool follows) {
        QList<AppInfo> apps;
        for (int i = 0; i < 20; ++i)
            apps.append(app(i));
        // The store and the preferences are filled before the controller exists, so its work
        // begins with what a test does and not with this setup.
        fixture.appStore.state().setApps(apps);
        fixture.appStore.state().setLibraryCollections(collections);
        fixture.preferences.setAppIconMode(mode);
        fixture.preferences.setAppIconFollowsActiveCategory(follows);
        LauncherViewModel& appStore = fixture.appStore;
        // The inputs are functions and not copies, so a test can change activeID and the next
        // refresh sees it. Several of them capture this, so a Dock must stay where it was built.
        return std::make_unique<AppIconController>(
            AppIconController::Inputs{[&appStore] { return appStore.state().libraryCollections(); },
                                      [&appStore] { return appStore.state().apps(); },
                                      [&appStore] { return appStore.effectiveHiddenPaths(); },
                                      [this] { return activeID; }},
            fixture.preferences, [this](const std::optional<QImage>& image) { applied.append(image); },
            [this](std::function<void()> block) { blocks.push_back(std::move(block)); });
    }

    // Runs the queued compositions in order, then the main-queue work they posted.
    void compose() {
        // The list is taken out first: a composition queued while these run waits for the next
        // call and cannot upset the loop.
        auto queued = std::move(blocks);
        // A moved-from vector has no guaranteed contents, so it is emptied explicitly.
        blocks.clear();
        for (auto& block : queued)
            block();
        // The blocks only post their images; without this step nothing would reach applied.
        QCoreApplication::processEvents();
    }
};

} // namespace

class tst_AppIconController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twelveAppsDrawTheFirstNine();
    void fourAppsFillTheFirstFourSlots();
    void theStaticIconIsAppliedAsNothing_data();
    void theStaticIconIsAppliedAsNothing();
    void unchangedContentComposesOnce();
    void onlyTheLastRefreshReachesTheIcon();
    void aSwitchToTheStaticIconDropsTheCompositionInFlight();
    void followingTheSameSectionTwiceRefreshesOnce();
    void followingAnotherSectionShowsIt();
    void thePreviewDrawsAtOnce();
    void preferenceChangesRefresh();
};

void tst_AppIconController::twelveAppsDrawTheFirstNine() {
    Dock dock(QStringLiteral("light"), {collection(QStringLiteral("work"), 0, 12)});
    dock.controller.refresh();
    // The refresh itself draws nothing; it only queues one composition.
    QCOMPARE(dock.blocks.size(), std::size_t(1));
    dock.compose();
    QCOMPARE(dock.applied.size(), 1);
    const QImage icon = *dock.applied.first();
    QCOMPARE(icon.size(), QSize(1024, 1024));
    // The collection holds apps 0 to 11, and the slots show the first nine in member order; apps 9
    // to 11 are left out.
    for (int slot = 0; slot < 9; ++slot)
        QCOMPARE(slotCentre(icon, slot), colour(slot).rgb());
    // Equal cache keys mean that both are the same image data, so the controller keeps the icon it
    // applied and does not draw a second one.
    QCOMPARE(dock.controller.currentIcon()->cacheKey(), icon.cacheKey());
}

void tst_AppIconController::fourAppsFillTheFirstFourSlots() {
    Dock dock(QStringLiteral("dark"), {collection(QStringLiteral("work"), 0, 4)});
    dock.controller.refresh();
    dock.compose();
    QCOMPARE(dock.applied.size(), 1);
    const QImage icon = *dock.applied.first();
    for (int slot = 0; slot < 4; ++slot)
        QCOMPARE(slotCentre(icon, slot), colour(slot).rgb());
    // Slot 3 opens the second row, under slot 0.
    QCOMPARE(AppIconComposer::slotRect(3).x(), AppIconComposer::slotRect(0).x());
    QVERIFY(AppIconComposer::slotRect(3).y() > AppIconComposer::slotRect(0).y());
    // The empty slots show the dark plate.
    for (int slot = 4; slot < 9; ++slot) {
        // Opaque and dark together show the plate: a leftover app colour would be much lighter,
        // and a missing plate would have no alpha.
        const QColor shown(slotCentre(icon, slot));
        QCOMPARE(shown.alpha(), 255);
        QVERIFY2(shown.lightness() < 90, qPrintable(shown.name()));
    }
}

void tst_AppIconController::theStaticIconIsAppliedAsNothing_data() {
    // Each row reaches the static icon by another way: the mode itself, following switched off, an
    // unknown mode string, or a collection with nothing to draw.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("follows");
    QTest::addColumn<int>("apps");
    QTest::newRow("default icon") << "default" << true << 4;
    QTest::newRow("following off") << "dark" << false << 4;
    QTest::newRow("a mode that is no raw value") << "sparkly" << true << 4;
    QTest::newRow("an empty collection") << "light" << true << 0;
}

void tst_AppIconController::theStaticIconIsAppliedAsNothing() {
    QFETCH(QString, mode);
    QFETCH(bool, follows);
    QFETCH(int, apps);
    Dock dock(mode, {collection(QStringLiteral("work"), 0, apps)}, follows);
    dock.controller.refresh();
    // The repeated refresh must not apply the static icon again, so exactly one empty entry is
    // expected below.
    dock.controller.refresh();
    QVERIFY(dock.blocks.empty());
    QCOMPARE(dock.applied, (QList<std::optional<QImage>>{std::nullopt}));
    // Although nothing was applied, the controller can still name an icon to show.
    QVERIFY(dock.controller.currentIcon());
}

void tst_AppIconController::unchangedContentComposesOnce() {
    Dock dock(QStringLiteral("light"), {collection(QStringLiteral("work"), 0, 6)});
    dock.controller.refresh();
    dock.compose();
    // The content is the same as in the finished composition, so no block is queued and nothing is
    // applied a second time.
    dock.controller.refresh();
    QVERIFY(dock.blocks.empty());
    QCOMPARE(dock.applied.size(), 1);

    // After the cache is dropped the same content is drawn again.
    dock.controller.invalidateCache();
    dock.controller.refresh();
    // The content has not changed, so only the dropped cache can be the reason for this new block.
    QCOMPARE(dock.blocks.size(), std::size_t(1));
}

void tst_AppIconController::onlyTheLastRefreshReachesTheIcon() {
    Dock dock(QStringLiteral("light"),
              {collection(QStringLiteral("a"), 0, 3), collection(QStringLiteral("b"), 10, 3)});
    // No section is active yet, so this composition is for the first collection, a.
    dock.controller.refresh();
    dock.activeID = QStringLiteral("b");
    dock.controller.refresh();
    QCOMPARE(dock.blocks.size(), std::size_t(2));
    // Both blocks run in order, but the first belongs to a superseded refresh and its image is
    // discarded. The one applied image begins with app 10, the first member of b.
    dock.compose();
    QCOMPARE(dock.applied.size(), 1);
    QCOMPARE(slotCentre(*dock.applied.first(), 0), colour(10).rgb());
}

void tst_AppIconController::aSwitchToTheStaticIconDropsTheCompositionInFlight() {
    Dock dock(QStringLiteral("default"), {collection(QStringLiteral("work"), 0, 4)});
    dock.controller.refresh();
    QCOMPARE(dock.applied, (QList<std::optional<QImage>>{std::nullopt}));

    dock.fixture.preferences.setAppIconModeValue(AppIconMode::dark);
    // A preference change takes effect through the event loop, so the block appears only after the
    // events are processed.
    QCoreApplication::processEvents();
    QCOMPARE(dock.blocks.size(), std::size_t(1));
    dock.fixture.preferences.setAppIconModeValue(AppIconMode::defaultIcon);
    QCoreApplication::processEvents();
    // The dark composition finishes after the mode went back to the default. Its image must not
    // replace the static icon, and the list still holds just the first empty entry.
    dock.compose();
    QCOMPARE(dock.applied, (QList<std::optional<QImage>>{std::nullopt}));
}

void tst_AppIconController::followingTheSameSectionTwiceRefreshesOnce() {
    Dock dock(QStringLiteral("light"),
              {collection(QStringLiteral("a"), 0, 3), collection(QStringLiteral("b"), 10, 3)});
    dock.controller.followSection(QStringLiteral("b"));
    // The first composition has not run yet, so the repeat is recognised by what was requested and
    // not by a finished icon.
    dock.controller.followSection(QStringLiteral("b"));
    QCOMPARE(dock.blocks.size(), std::size_t(1));
}

void tst_AppIconController::followingAnotherSectionShowsIt() {
    Dock dock(QStringLiteral("light"),
              {collection(QStringLiteral("a"), 0, 3), collection(QStringLiteral("b"), 10, 3)});
    dock.activeID = QStringLiteral("a");
    // The followed section takes precedence over activeID, which still names a. This id selects
    // the apps that belong to no collection.
    dock.controller.followSection(QStringLiteral("unassigned"));
    dock.compose();
    // The apps in no collection: 3 to 9, then 13 on.
    QCOMPARE(slotCentre(*dock.applied.last(), 0), colour(3).rgb());
    // No section has this id, so the icon falls back to a, which is both the active collection and
    // the first one; its first app is 0.
    dock.controller.followSection(QStringLiteral("gone"));
    dock.compose();
    QCOMPARE(slotCentre(*dock.applied.last(), 0), colour(0).rgb());
}

void tst_AppIconController::thePreviewDrawsAtOnce() {
    Dock dock(QStringLiteral("default"), {collection(QStringLiteral("work"), 0, 2)});
    // The mode is given as an argument, so the preview draws the light plate although the
    // preference says default. It returns the image directly and leaves the compose queue
    // untouched.
    const std::optional<QImage> preview = dock.controller.previewIcon(AppIconMode::light, 128);
    QVERIFY(preview);
    QCOMPARE(preview->size(), QSize(128, 128));
    QVERIFY(dock.blocks.empty());

    Dock empty(QStringLiteral("light"), {collection(QStringLiteral("work"), 0, 0)});
    // With no member there is nothing to draw, so even an immediate preview gives no image.
    QVERIFY(!empty.controller.previewIcon(AppIconMode::transparent, 128));
}

void tst_AppIconController::preferenceChangesRefresh() {
    Dock dock(QStringLiteral("light"), {collection(QStringLiteral("work"), 0, 4)});
    dock.fixture.preferences.setAppIconModeValue(AppIconMode::transparent);
    // Setting the preference does no work inside the call. The block comes with the next event
    // processing, without any call to refresh().
    QVERIFY(dock.blocks.empty());
    QCoreApplication::processEvents();
    QCOMPARE(dock.blocks.size(), std::size_t(1));
    dock.compose();
    // The point is near the corner of where a plate would be, so zero alpha shows that the new
    // transparent mode was used and not the light one the test began with.
    QCOMPARE(qAlpha(dock.applied.last()->pixel(120, 120)), 0);
}

QTEST_MAIN(tst_AppIconController)
#include "tst_AppIconController.moc"
