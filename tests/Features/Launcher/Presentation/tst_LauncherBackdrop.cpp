/*
 * Runs a LauncherBackdrop through its background branches: glass, gradient, the imported picture
 * and the desktop picture. Each test builds a Backdrop fixture, which wires the view to real
 * preferences, the real picture library, a hand-set wallpaper source and a screen host. A test
 * then changes a preference, a file or a screen and reads back the branch, the blur or the
 * version. The picture library keeps its file at one fixed place shared by the tests, so that file
 * is removed before each one. The last test also renders the view and measures pixels, using the
 * geometry of the picture painted here.
 */
#include "Features/Launcher/Presentation/LauncherBackdrop.h"

#include "Features/Settings/Data/FileBackgroundImageLibrary.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Paths.h"
#include "Host/ScreenHost.h"
#include "Host/UserDefaults.h"
#include "Platform/Media/BackgroundImageView.h"
#include "Platform/Media/SystemWallpaperProvider.h"

#include "Support/ManualFrameLink.h"
#include "Support/Screenshots.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A picture with shapes whose edges a blur softens: sky, sun and hills, 2048 x 1024.
QString writePicture(const QString& path) {
    // At 2:1 the picture is wider in proportion than the 640 x 400 and 1280 x 800 views used
    // below, so filling a view cuts it at the sides and not at the top or bottom.
    QImage image(2048, 1024, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 1024);
    sky.setColorAt(0, QColor(40, 110, 200));
    sky.setColorAt(1, QColor(250, 190, 120));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 230, 90));
    // The last test works out the sun's place on screen from this centre and radius and its colour
    // from the brush above, so a change here has to be carried over there.
    painter.drawEllipse(QPointF(1500, 330), 170, 170);
    painter.setBrush(QColor(40, 120, 70));
    painter.drawEllipse(QRectF(-400, 650, 1700, 800));
    painter.setBrush(QColor(30, 90, 60));
    painter.drawEllipse(QRectF(800, 720, 1700, 800));
    // Painting has to be finished before the image is written out.
    painter.end();
    image.save(path);
    return path;
}

// The desktop picture as a file the test names; none when it names none.
class FixedWallpaper final : public SystemWallpaperProviding {
public:
    bool isAvailable() const override { return available; }
    // Gives the same answer for whichever screen is asked about and counts the call even when
    // there is no path, so a test can prove that nobody asked.
    std::optional<QString> imageURL(const QScreen*) const override {
        ++reads;
        return path;
    }
    bool available = true;
    std::optional<QString> path;
    // Mutable because imageURL() is const and still has to count.
    mutable int reads = 0;
};

// The member order matters: the defaults live in the folder, the preferences use the defaults, and
// the view is built on the preferences. Destruction runs the other way round, so the view goes
// first, while the library, wallpaper and screens whose addresses it was given still exist.
struct Backdrop {
    QTemporaryDir folder;
    UserDefaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    LauncherPreferences preferences{std::make_unique<LauncherPreferencesStore>(defaults)};
    FileBackgroundImageLibrary library;
    FixedWallpaper wallpaper;
    ScreenHost screens;
    LauncherBackdrop view;

    // The wallpaper has no path yet when the sources are handed over. A test that sets one later
    // has to make the view look again, by refreshSystemWallpaper(), a screen change or a switch to
    // the system style.
    explicit Backdrop(const QString& style,
                      DisplayTraits::Surface surface = DisplayTraits::Surface::fullscreen)
        : view(preferences, DisplayTraits{surface}) {
        preferences.setBackgroundStyle(style);
        view.resize(640, 400);
        view.setSources({&library, &wallpaper, &screens, nullptr});
    }

    // Waits in the event loop until the library reports success. A report of failure leaves the
    // flag false, so the wait runs out and the test fails; the macro then returns from this helper
    // only.
    void importPicture() {
        bool done = false;
        library.importImage(writePicture(folder.filePath(QStringLiteral("source.png"))),
                            [&done](bool ok) { done = ok; });
        QTRY_VERIFY(done);
    }
};

} // namespace

class tst_LauncherBackdrop : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // fileURL() is static and so does not depend on a fixture's temporary folder. Without the
    // removal, a picture imported by one case would still be there for the next, and the rows that
    // expect no picture would see it.
    void init() { QFile::remove(FileBackgroundImageLibrary::fileURL()); }
    void theBranchFollowsStyleSurfaceAndSources_data();
    void theBranchFollowsStyleSurfaceAndSources();
    void picturesAreNeverBlurredBelowTheMinimum_data();
    void picturesAreNeverBlurredBelowTheMinimum();
    void theScrimFollowsTheAppearance();
    void aScreenChangeReadsTheDesktopPictureAgain();
    void theDesktopPictureIsReadOnlyForTheSystemStyle();
    void theCustomPictureShowsBlurredAndGoesWithTheFile();
};

// Each row gives its values in the order of the columns. The rows leave as many sources available
// as they can, so that the branch is decided by the one condition the row is named after.
void tst_LauncherBackdrop::theBranchFollowsStyleSurfaceAndSources_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("fullscreen");
    QTest::addColumn<bool>("customPicture");
    QTest::addColumn<bool>("wallpaperAvailable");
    QTest::addColumn<bool>("wallpaperFile");
    QTest::addColumn<LauncherBackdrop::Branch>("branch");
    using B = LauncherBackdrop::Branch;
    // In a window both picture sources are ready and the answer is still glass: the surface is
    // decided before the style.
    QTest::newRow("window, custom with a picture") << "custom" << false << true << true << true << B::glass;
    QTest::newRow("window, system") << "system" << false << true << true << true << B::glass;
    QTest::newRow("full screen, glass") << "glass" << true << true << true << true << B::glass;
    // A style the backdrop does not know is treated like glass and not like a picture style
    // without a picture, which would give the gradient.
    QTest::newRow("full screen, unknown style") << "velvet" << true << true << true << true << B::glass;
    // The desktop picture is available here, yet a custom style without its own picture falls to
    // the gradient and does not borrow it.
    QTest::newRow("full screen, custom, no picture")
        << "custom" << true << false << true << true << B::gradient;
    QTest::newRow("full screen, custom") << "custom" << true << true << true << true << B::customImage;
    QTest::newRow("full screen, system") << "system" << true << false << true << true << B::systemWallpaper;
    // The reverse case: an imported picture exists, but the system style does not fall back to it.
    QTest::newRow("full screen, system, unavailable")
        << "system" << true << true << false << true << B::gradient;
    QTest::newRow("full screen, system, no file") << "system" << true << true << true << false << B::gradient;
}

void tst_LauncherBackdrop::theBranchFollowsStyleSurfaceAndSources() {
    QFETCH(QString, style);
    QFETCH(bool, fullscreen);
    QFETCH(bool, customPicture);
    QFETCH(bool, wallpaperAvailable);
    QFETCH(bool, wallpaperFile);
    QFETCH(LauncherBackdrop::Branch, branch);
    Backdrop backdrop(style,
                      fullscreen ? DisplayTraits::Surface::fullscreen : DisplayTraits::Surface::window);
    if (customPicture)
        backdrop.importPicture();
    backdrop.wallpaper.available = wallpaperAvailable;
    const QString desktop = backdrop.folder.filePath(QStringLiteral("desktop.png"));
    // Without a file the source still names a path, but nothing was written there. The row
    // therefore tests a path whose file does not exist, not a source that returns no path.
    backdrop.wallpaper.path = wallpaperFile ? writePicture(desktop) : desktop;
    // The path was set after the view received its sources, so the view is told to read it again.
    backdrop.view.refreshSystemWallpaper();
    QCOMPARE(backdrop.view.branch(), branch);
}

// For picture styles the result is the blur held between 0.35 and 1: 0.1 becomes 0.35, 0.8 stays
// and 3.0 becomes 1.0. With glass the lower limit does not apply and 0.1 stays 0.1.
void tst_LauncherBackdrop::picturesAreNeverBlurredBelowTheMinimum_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<double>("blur");
    QTest::addColumn<double>("effective");
    QTest::newRow("system") << "system" << 0.1 << 0.35;
    QTest::newRow("custom") << "custom" << 0.1 << 0.35;
    QTest::newRow("custom, above the minimum") << "custom" << 0.8 << 0.8;
    QTest::newRow("custom, above 1") << "custom" << 3.0 << 1.0;
    QTest::newRow("glass passes it on") << "glass" << 0.1 << 0.1;
}

void tst_LauncherBackdrop::picturesAreNeverBlurredBelowTheMinimum() {
    QFETCH(QString, style);
    QFETCH(double, blur);
    QFETCH(double, effective);
    Backdrop backdrop(style);
    backdrop.preferences.setBackgroundBlur(blur);
    QCOMPARE(backdrop.view.effectiveBlur(), effective);
    // The custom picture's view gets the effective blur under each style, also while it is not the
    // branch shown: 0.35 in the system row and 0.1 in the glass row.
    QCOMPARE(backdrop.view.pictureView(LauncherBackdrop::Branch::customImage).blur(), effective);
}

void tst_LauncherBackdrop::theScrimFollowsTheAppearance() {
    // True gives the heavier scrim. The pixel check in the last test depends on the lighter one:
    // black at 0.12 leaves 0.88 of each colour channel.
    QCOMPARE(LauncherBackdrop::wallpaperScrim(true), QColor::fromRgbF(0, 0, 0, 0.28f));
    QCOMPARE(LauncherBackdrop::wallpaperScrim(false), QColor::fromRgbF(0, 0, 0, 0.12f));
}

void tst_LauncherBackdrop::aScreenChangeReadsTheDesktopPictureAgain() {
    Backdrop backdrop(QStringLiteral("system"));
    backdrop.wallpaper.path = writePicture(backdrop.folder.filePath(QStringLiteral("desktop.png")));
    // Taken as a starting point because setting up the view may already have counted reads; the
    // checks compare only the steps after it.
    const int version = backdrop.view.systemWallpaperVersion();
    // The checks follow the signal without running the event loop, so the view has to do its
    // reading inside the signal's call.
    Q_EMIT backdrop.screens.screensChanged();
    QCOMPARE(backdrop.view.systemWallpaperVersion(), version + 1);
    QCOMPARE(backdrop.view.branch(), LauncherBackdrop::Branch::systemWallpaper);
    // The picture's own view carries the same number as the backdrop, which is how a new picture
    // under an unchanged path can be told from the old one.
    QCOMPARE(backdrop.view.pictureView(LauncherBackdrop::Branch::systemWallpaper).version(), version + 1);

    // The same path again still counts as a new picture; a deleted file brings the gradient.
    Q_EMIT backdrop.screens.screensChanged();
    QCOMPARE(backdrop.view.systemWallpaperVersion(), version + 2);
    QVERIFY(QFile::remove(*backdrop.wallpaper.path));
    Q_EMIT backdrop.screens.screensChanged();
    QCOMPARE(backdrop.view.branch(), LauncherBackdrop::Branch::gradient);
}

// Counts reads of the desktop picture: none while another style is set, even on a screen change,
// and exactly one when the style becomes system. The switch must do the read itself, since no
// screen signal follows it.
void tst_LauncherBackdrop::theDesktopPictureIsReadOnlyForTheSystemStyle() {
    Backdrop backdrop(QStringLiteral("custom"));
    backdrop.wallpaper.path = writePicture(backdrop.folder.filePath(QStringLiteral("desktop.png")));
    Q_EMIT backdrop.screens.screensChanged();
    QCOMPARE(backdrop.view.systemWallpaperURL(), std::nullopt);
    QCOMPARE(backdrop.wallpaper.reads, 0);
    backdrop.preferences.setBackgroundStyle(QStringLiteral("system"));
    QCOMPARE(backdrop.wallpaper.reads, 1);
    QCOMPARE(backdrop.view.systemWallpaperURL(), backdrop.wallpaper.path);
    QCOMPARE(backdrop.view.branch(), LauncherBackdrop::Branch::systemWallpaper);
}

void tst_LauncherBackdrop::theCustomPictureShowsBlurredAndGoesWithTheFile() {
    // Frames advance only when the test steps them. Declared before the backdrop, so it outlives
    // the view.
    ManualFrameLink link;
    Backdrop backdrop(QStringLiteral("custom"));
    backdrop.preferences.setBackgroundBlur(0.5);
    backdrop.view.resize(1280, 800);
    backdrop.view.show();
    QCOMPARE(backdrop.view.branch(), LauncherBackdrop::Branch::gradient);

    backdrop.importPicture();
    QCOMPARE(backdrop.view.branch(), LauncherBackdrop::Branch::customImage);
    const BackgroundImageView& picture = backdrop.view.pictureView(LauncherBackdrop::Branch::customImage);
    // Blurring the picture takes real time, so this waits in the event loop; stepping frames alone
    // would not bring the bitmap.
    QTRY_VERIFY(picture.shownBitmap() && !picture.isRendering());
    // Enough frames for the cross-fade to end. A grab during the fade would mix the gradient into
    // the colours measured below.
    link.frames(40);
    QVERIFY(!backdrop.view.isFading());
    const QImage shown = backdrop.view.grab().toImage();
    QVERIFY(shown.save(Screenshots::path(QStringLiteral("backdrop-custom.png"))));
    // The picture fills the height (scale 800 / 1024) and is cut at the sides. The sun's centre
    // keeps its colour under the light scrim; its edge is soft.
    const double scale = 800.0 / 1024;
    // The picture is 2048 x 0.78125 = 1600 wide in a 1280 view, so 160 is cut from each side. The
    // sun's centre lands at x = 1171.9 - 160, cut to 1011, and y = 257.8, cut to 257.
    const QPoint sun(int(1500 * scale - 160), int(330 * scale));
    const QColor centre = shown.pixelColor(sun);
    // The sun's red of 255 under the 0.12 scrim is 224.4, with 4 allowed either way; its blue of
    // 90 becomes about 79, well under 100.
    QVERIFY2(std::abs(centre.red() - 255 * 0.88) <= 4 && centre.blue() < 100, qPrintable(centre.name()));
    // The sun's radius on screen is 170 x 0.78125 = 132.8, so the two points lie about 10 inside
    // and 10 outside its edge. Unblurred, blue would jump from about 79 to about 153 there, a step
    // of 74; the blur has to bring it under 40.
    const int inside = shown.pixelColor(sun + QPoint(123, 0)).blue();
    const int outside = shown.pixelColor(sun + QPoint(143, 0)).blue();
    QVERIFY2(outside - inside < 40, qPrintable(QStringLiteral("%1 %2").arg(inside).arg(outside)));

    backdrop.library.removeImage();
    // Checked with no wait: removing the picture changes the branch at once, and only the fade
    // needs the frames that follow.
    QCOMPARE(backdrop.view.branch(), LauncherBackdrop::Branch::gradient);
    link.frames(40);
    const QImage gradient = backdrop.view.grab().toImage();
    QVERIFY(gradient.save(Screenshots::path(QStringLiteral("backdrop-custom-removed.png"))));
    const QImage expected =
        LauncherBackdrop::render(LauncherBackdrop::Branch::gradient, QSizeF(1280, 800), 1, true, 0.72);
    // The centre pixel has to match a gradient rendered directly at the same size, so nothing of
    // the removed picture may be left over it.
    QCOMPARE(gradient.pixel(640, 400), expected.pixel(640, 400));
}

QTEST_MAIN(tst_LauncherBackdrop)
#include "tst_LauncherBackdrop.moc"
