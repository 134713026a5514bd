/*
 * Checks the settings pages against real preferences stored in a JSON file: a control is clicked
 * or chosen, and the test reads the file again to see what was written. The context passed to the
 * pages joins these preferences with in-memory versions of the picture library, the desktop
 * picture and the file dialogs, and with operations that record mode changes. Pages may rebuild
 * their form on a later turn of the event loop, so the tests let queued events run and then look
 * the controls up again. Values prepared in the file have to be written before a page is created,
 * because that replaces the preferences object.
 */
#include "Features/Settings/Data/BackgroundImageLibrary.h"
#include "Features/Settings/Data/FileBackgroundImageLibrary.h"
#include "Features/Settings/Data/LauncherPreferencesStore.h"
#include "Features/Settings/Presentation/AppsSettingsSections.h"
#include "Features/Settings/Presentation/GeneralSettingsView.h"
#include "Features/Settings/Presentation/GestureSettingsView.h"
#include "Features/Settings/Presentation/HotKeyRecorder.h"
#include "Features/Settings/Presentation/IconSettingsView.h"
#include "Features/Settings/Presentation/KeyboardSettingsView.h"
#include "Features/Settings/Presentation/MainWindowSettingsView.h"
#include "Features/Settings/Presentation/SettingsAppPickerColumn.h"
#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormRow.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Presentation/SettingsFormSliderRow.h"
#include "Features/Settings/Presentation/SettingsView.h"
#include "Features/Settings/Presentation/SystemAboutSettings.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/FileDialogs.h"
#include "Host/KeyCodeMap.h"
#include "Host/LoginItemService.h"
#include "Host/NotificationCenter.h"
#include "Host/Paths.h"
#include "Host/UserDefaults.h"
#include "Platform/Gestures/InputMonitoringController.h"
#include "Platform/HotKey/GlobalHotKeyCenter.h"
#include "Platform/LoginItem/LoginItemController.h"
#include "Platform/Media/SystemWallpaperProvider.h"
#include "Support/ManualClock.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// The custom picture as a file name held in memory; every import succeeds.
class MemoryImageLibrary final : public BackgroundImageLibrary {
public:
    std::optional<QString> image;
    // Goes up with each import and each removal, including a removal when no picture is set.
    int m_version = 0;

    std::optional<QString> imageURL() const override { return image; }
    int version() const override { return m_version; }
    // A name of its own, different from the one the file-backed library uses, keeps the two sets
    // of observers apart.
    QString didChangeNotification() const override { return QStringLiteral("TestBackgroundImageDidChange"); }
    // Picture and version are set before the notification is posted, so an observer that runs
    // during the post reads the new state. The completion is called before this method returns, so
    // tests with this library need no waiting.
    void importImage(const QString& source, ImportCompletion completion) override {
        image = source;
        ++m_version;
        NotificationCenter::defaultCenter().post(didChangeNotification());
        completion(true);
    }
    void removeImage() override {
        image.reset();
        ++m_version;
        NotificationCenter::defaultCenter().post(didChangeNotification());
    }
};

// Gives the same answer for each screen. Availability and path are set separately, so a test can
// ask for a session without desktop pictures, one without a path, or one whose path leads nowhere.
class FixedWallpaper final : public SystemWallpaperProviding {
public:
    bool available = true;
    std::optional<QString> url;
    bool isAvailable() const override { return available; }
    std::optional<QString> imageURL(const QScreen*) const override { return url; }
};

// Answers from `image` without opening a window. The initial empty value is what a cancelled
// dialog returns.
class ScriptedDialogs final : public FileDialogs {
public:
    std::optional<QString> image;
    std::optional<QString> chooseImage(QWidget*) override { return image; }
    std::optional<QString> chooseFile(QWidget*, const QString&) override { return std::nullopt; }
    QStringList chooseFolders(QWidget*) override { return {}; }
    std::optional<QString> chooseSaveLocation(QWidget*, const QString&) override { return std::nullopt; }
};

// Warns with the name when nothing is found, since many callers use the result in the same
// expression and the log then tells which control was absent.
template <typename T> T* child(QWidget* page, const QString& name) {
    T* found = page->findChild<T*>(name);
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

} // namespace

// The settings pages against real preferences in the test's own configuration folder: each control
// shows its setting's value and writes what the user chooses into the settings file.
class tst_SettingsPages : public QObject {
    Q_OBJECT

    QString m_file;
    // The preferences are built on a store that refers to these defaults, so the defaults must
    // outlive them: they are created first and reset last.
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<LauncherPreferences> m_preferences;
    // Contexts receive the addresses of this library and of the wallpaper below, so both belong to
    // the fixture and stay alive while a page uses them.
    MemoryImageLibrary m_images;
    FixedWallpaper m_wallpaper;
    ScriptedDialogs m_dialogs;
    // The modes that pages passed to the window operations, in order. A preference that changed
    // without an entry here would mean that a page had gone around the window.
    QList<LauncherDisplayMode> m_displayModes;
    QList<LauncherNavigationMode> m_navigationModes;

    // Builds the context the pages get. The two mode operations play the part of the main window:
    // they record the request and then write the preference, so a page sees the change as it would
    // in the program. A test may replace single members before it creates a page.
    SettingsContext context(LoginItemController* loginItem = nullptr,
                            InputMonitoringController* monitoring = nullptr) {
        SettingsOperations operations;
        operations.setDisplayMode = [this](LauncherDisplayMode mode) {
            m_displayModes << mode;
            m_preferences->setDisplayModeValue(mode);
        };
        operations.setNavigationMode = [this](LauncherNavigationMode mode) {
            m_navigationModes << mode;
            m_preferences->setNavigationModeValue(mode);
        };
        return SettingsContext{*m_preferences, loginItem,    monitoring,           nullptr, {},
                               &m_images,      &m_wallpaper, std::move(operations)};
    }

    // Parses the file anew on each call, so the checks see what has reached the disk and not what
    // the preferences hold in memory. A missing or unparsable file gives an empty object.
    QJsonObject stored() const {
        QFile file(m_file);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // Replaces the whole settings file and loads it again. Preferences and defaults are closed
    // first, so that neither keeps old values nor writes over the new ones. Call this before
    // `context()`, which uses the preferences object that exists at that moment.
    void write(const QJsonObject& values) {
        m_preferences.reset();
        m_defaults.reset();
        QFile file(m_file);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(values).toJson());
        file.close();
        open();
    }

    void open() {
        m_defaults = std::make_unique<UserDefaults>(m_file);
        m_preferences =
            std::make_unique<LauncherPreferences>(std::make_unique<LauncherPreferencesStore>(*m_defaults));
    }

    // The main window page's current form after queued rebuilds ran.
    static QWidget* settled(MainWindowSettingsView& view) {
        // The second pass runs work that the first one left in the queue. A rebuild may replace
        // the form, so callers take the returned pointer again after each change and do not keep
        // controls from before.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return view.form();
    }

private Q_SLOTS:
    // The old file goes before `open`, so each test starts from the default values. The doubles
    // are reset as well, since the fixture object is shared by all tests.
    void init() {
        m_file = Paths::configHome() + QStringLiteral("/Korvel/pages.json");
        QFile::remove(m_file);
        open();
        m_images = {};
        m_wallpaper = {};
        m_dialogs = {};
        m_displayModes.clear();
        m_navigationModes.clear();
        FileDialogs::setShared(&m_dialogs);
    }
    void cleanup() {
        // The shared dialogs point into this fixture, so the pointer is withdrawn before the rest
        // is taken down.
        FileDialogs::setShared(nullptr);
        m_preferences.reset();
        m_defaults.reset();
    }

    // Every switch: shown as its default, and a click stores the other value under its key.
    void switchesStoreTheirKey_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("defaultValue");
        // An empty control name marks a page that offers its switch through an accessor. Only the
        // main window page is searched by object name.
        QTest::newRow("app names") << "general"
                                   << ""
                                   << "showAppNameBelowIcon" << true;
        QTest::newRow("library") << "mainWindow"
                                 << "showsAppLibrary"
                                 << "showsAppLibrary" << true;
        QTest::newRow("grid") << "mainWindow"
                              << "showsAppGrid"
                              << "showsAppGrid" << false;
        QTest::newRow("menu bar") << "mainWindow"
                                  << "hideMenuBarInFullscreen"
                                  << "hideMenuBarInFullscreen" << false;
        QTest::newRow("page dots") << "mainWindow"
                                   << "showPageIndicator"
                                   << "showPageIndicator" << true;
        QTest::newRow("keyboard navigation") << "keyboard"
                                             << ""
                                             << "keyboardNavigationEnabled" << false;
        QTest::newRow("dynamic icon") << "icon"
                                      << ""
                                      << "appIconFollowsActiveCategory" << false;
    }
    void switchesStoreTheirKey() {
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(bool, defaultValue);
        // The menu bar switch exists only for the fullscreen style, so that style is set for all
        // rows.
        m_preferences->setDisplayModeValue(LauncherDisplayMode::fullscreen);
        // The page dots belong to the grid.
        m_preferences->setShowsAppGrid(key == QLatin1String("showPageIndicator"));
        std::unique_ptr<QWidget> view;
        QCheckBox* box = nullptr;
        if (page == QLatin1String("general")) {
            auto* general = new GeneralSettingsView(context());
            view.reset(general);
            box = general->showAppNameSwitch();
        } else if (page == QLatin1String("keyboard")) {
            auto* keyboard = new KeyboardSettingsView(context());
            view.reset(keyboard);
            box = keyboard->navigationSwitch();
        } else if (page == QLatin1String("icon")) {
            auto* icon = new IconSettingsView(context());
            view.reset(icon);
            box = icon->followSwitch();
        } else {
            auto* main = new MainWindowSettingsView(context());
            view.reset(main);
            box = child<QCheckBox>(settled(*main), control);
        }
        QVERIFY(box);
        QCOMPARE(box->isChecked(), defaultValue);
        box->click();
        // For an absent key `toBool` returns its argument, which is the expected value here. The
        // `contains` check that follows is therefore what proves that the click wrote the key.
        QCOMPARE(stored().value(key).toBool(!defaultValue), !defaultValue);
        QCOMPARE(stored().contains(key), true);
    }

    // Steppers stop at their limits: the stored value never leaves them.
    void steppersStopAtTheirLimits_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::newRow("grid columns") << "gridColumns"
                                      << "gridColumns" << 4 << 10;
        QTest::newRow("grid rows") << "gridRows"
                                   << "gridRows" << 4 << 10;
        QTest::newRow("library columns") << "appLibraryColumns"
                                         << "appLibraryColumns" << 2 << 6;
    }
    void steppersStopAtTheirLimits() {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(int, lower);
        QFETCH(int, upper);
        // The column and row steppers of the grid need the grid to be switched on.
        m_preferences->setShowsAppGrid(true);
        MainWindowSettingsView view(context());
        auto* stepper = child<SettingsStepper>(settled(view), control);
        QVERIFY(stepper);
        // Twelve clicks are more than the widest range, 4 to 10, needs from end to end. Both
        // limits are reached from any start, and the extra clicks must change nothing.
        for (int step = 0; step < 12; ++step)
            stepper->incrementButton()->click();
        QCOMPARE(stored().value(key).toInt(), upper);
        QVERIFY(!stepper->incrementButton()->isEnabled());
        QCOMPARE(stepper->label()->text(), QString::number(upper));
        for (int step = 0; step < 12; ++step)
            stepper->decrementButton()->click();
        QCOMPARE(stored().value(key).toInt(), lower);
        QVERIFY(!stepper->decrementButton()->isEnabled());
    }

    void theGeneralPickersShowAndStoreTheirChoices() {
        write({{QStringLiteral("appearancePreference"), QStringLiteral("sepia")}});
        GeneralSettingsView view(context());
        // The system option first, never "Base".
        QCOMPARE(view.languagePicker()->itemData(0).toString(), QStringLiteral("system"));
        QCOMPARE(view.languagePicker()->findText(QStringLiteral("Base")), -1);
        // Greater than 0 means both found and not first: -1 would be a missing entry, and index 0
        // belongs to the system option.
        QVERIFY(view.languagePicker()->findData(QStringLiteral("zh-Hans")) > 0);
        // An appearance this page does not know shows as the system one and is not rewritten.
        QCOMPARE(view.appearancePicker()->selection(), QStringLiteral("system"));
        QCOMPARE(stored().value(QStringLiteral("appearancePreference")).toString(), QStringLiteral("sepia"));
        // Both destinations open the Dock popup until chosen otherwise.
        QCOMPARE(view.statusBarPicker()->selection(), QStringLiteral("panel"));
        QCOMPARE(view.dockIconPicker()->selection(), QStringLiteral("panel"));
        // `setCurrentIndex` alone does not emit `activated`, which Qt sends only for a choice by
        // the user, so the test emits the signal itself.
        view.statusBarPicker()->setCurrentIndex(
            view.statusBarPicker()->findData(QStringLiteral("mainWindow")));
        Q_EMIT view.statusBarPicker()->activated(view.statusBarPicker()->currentIndex());
        QCOMPARE(stored().value(QStringLiteral("activationStatusBar")).toString(),
                 QStringLiteral("mainWindow"));
        // Showing a default must not store it: only the picker that was used has written its key.
        QVERIFY(!stored().contains(QStringLiteral("activationDockIcon")));
        const int dark = view.appearancePicker()->findData(QStringLiteral("dark"));
        view.appearancePicker()->setCurrentIndex(dark);
        Q_EMIT view.appearancePicker()->activated(dark);
        QCOMPARE(stored().value(QStringLiteral("appearancePreference")).toString(), QStringLiteral("dark"));
        // A change made elsewhere is shown.
        m_preferences->setActivationDockIcon(QStringLiteral("mainWindow"));
        QCOMPARE(view.dockIconPicker()->selection(), QStringLiteral("mainWindow"));
    }

    // Switch and file are checked together after each click: turning it on creates the desktop
    // entry, turning it off deletes it.
    void launchAtLoginWritesAndRemovesTheAutostartEntry() {
        const QString entry = Paths::configHome() + QStringLiteral("/autostart/com.korvel.test.desktop");
        LoginItemController loginItem(
            LoginItemService(entry, QStringLiteral("/opt/Korvel/Korvel"), QStringLiteral("Korvel")), true);
        GeneralSettingsView view(context(&loginItem));
        QVERIFY(!view.launchAtLoginSwitch()->isChecked());
        view.launchAtLoginSwitch()->click();
        QVERIFY(QFile::exists(entry));
        QVERIFY(view.launchAtLoginSwitch()->isChecked());
        QVERIFY(view.approvalNote()->isHidden());
        view.launchAtLoginSwitch()->click();
        QVERIFY(!QFile::exists(entry));
        QVERIFY(!view.launchAtLoginSwitch()->isChecked());
    }

    void withBothSurfacesOffOnlyTheContentRowIsShown() {
        m_preferences->setShowsAppLibrary(false);
        m_preferences->setShowsAppGrid(false);
        MainWindowSettingsView view(context());
        QWidget* form = settled(view);
        // With neither the library nor the grid on, only one section is left. It still holds the
        // two switches, so the user can bring a surface back.
        QCOMPARE(form->findChildren<SettingsFormSection*>().size(), 1);
        QVERIFY(!form->findChild<SettingsRadioGroup*>(QStringLiteral("displayMode")));
        child<QCheckBox>(form, QStringLiteral("showsAppGrid"))->click();
        // The click queued a rebuild, so the form has to be fetched again before the sections are
        // counted.
        form = settled(view);
        QCOMPARE(form->findChildren<SettingsFormSection*>().size(), 3);
        QVERIFY(child<SettingsRadioGroup>(form, QStringLiteral("navigationMode")));
    }

    void theDisplayStyleGoesThroughTheWindowAndReshapesThePage() {
        m_preferences->setDisplayModeValue(LauncherDisplayMode::fullscreen);
        MainWindowSettingsView view(context());
        QWidget* form = settled(view);
        QVERIFY(form->findChild<QCheckBox*>(QStringLiteral("hideMenuBarInFullscreen")));
        auto* chrome = child<SettingsRadioGroup>(form, QStringLiteral("displayMode"));
        QCOMPARE(chrome->selection(), QStringLiteral("fullscreen"));
        chrome->findChild<QAbstractButton*>(QStringLiteral("window"))->click();
        // The recorded entry shows that the page asked the window to change the style and did not
        // write the preference itself.
        QCOMPARE(m_displayModes, QList<LauncherDisplayMode>{LauncherDisplayMode::window});
        form = settled(view);
        QVERIFY(!form->findChild<QCheckBox*>(QStringLiteral("hideMenuBarInFullscreen")));
        // A window offers only glass.
        QCOMPARE(child<SettingsRadioGroup>(form, QStringLiteral("backgroundStyle"))->choices().size(), 1);
    }

    void aStoredStyleNotOfferedChecksNothingButKeepsItsRows() {
        m_preferences->setDisplayModeValue(LauncherDisplayMode::window);
        m_preferences->setBackgroundStyle(QStringLiteral("custom"));
        MainWindowSettingsView view(context());
        QWidget* form = settled(view);
        auto* styles = child<SettingsRadioGroup>(form, QStringLiteral("backgroundStyle"));
        // A window offers only glass, so the stored "custom" has no button to check. The rows
        // below follow the stored style, which is why the choose button is still there, and the
        // stored value is left as it is.
        QCOMPARE(styles->selection(), QString());
        QVERIFY(!styles->buttons()->checkedButton());
        QVERIFY(child<QPushButton>(form, QStringLiteral("chooseImage")));
        QCOMPARE(stored().value(QStringLiteral("backgroundStyle")).toString(), QStringLiteral("custom"));
    }

    void withoutTheDesktopPictureSystemTurnsToGlass() {
        m_wallpaper.available = false;
        m_preferences->setDisplayModeValue(LauncherDisplayMode::fullscreen);
        m_preferences->setBackgroundStyle(QStringLiteral("system"));
        MainWindowSettingsView view(context());
        // Read before any event has run, so creating the page is enough to replace the stored
        // style. Unlike a style that is merely not offered for a window, "system" is rewritten
        // when desktop pictures are unavailable.
        QCOMPARE(stored().value(QStringLiteral("backgroundStyle")).toString(), QStringLiteral("glass"));
        const auto choices =
            child<SettingsRadioGroup>(settled(view), QStringLiteral("backgroundStyle"))->choices();
        // Of the three fullscreen styles "system" drops out, which leaves glass and custom.
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices.last().id, QStringLiteral("custom"));
    }

    void anUnreadableDesktopPictureIsReported() {
        // A path that leads to no file is reported. With no path at all, as in the second page
        // below, there is nothing to report.
        m_wallpaper.url = QStringLiteral("/nonexistent/picture.jpg");
        m_preferences->setDisplayModeValue(LauncherDisplayMode::fullscreen);
        m_preferences->setBackgroundStyle(QStringLiteral("system"));
        MainWindowSettingsView view(context());
        QVERIFY(settled(view)->findChild<QLabel*>(QStringLiteral("wallpaperUnavailable")));
        m_wallpaper.url.reset();
        MainWindowSettingsView without(context());
        QVERIFY(!settled(without)->findChild<QLabel*>(QStringLiteral("wallpaperUnavailable")));
    }

    // The picture through the real library: a copy in the data folder, kept when a later import
    // fails, gone with "glass" once removed.
    void choosingAndRemovingThePicture() {
        QTemporaryDir pictures;
        const QString photo = pictures.filePath(QStringLiteral("photo.png"));
        QImage large(3000, 1500, QImage::Format_RGB32);
        large.fill(QColor(40, 120, 200));
        QVERIFY(large.save(photo));
        const QString broken = pictures.filePath(QStringLiteral("broken.png"));
        QFile garbage(broken);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a picture");
        garbage.close();
        const QString copy = FileBackgroundImageLibrary::fileURL();
        QCOMPARE(QFileInfo(copy).fileName(), QStringLiteral("Background.custom.jpg"));
        // The copy lies at a fixed path and may remain from an earlier run, so it is removed
        // before the library is created.
        QFile::remove(copy);

        FileBackgroundImageLibrary library;
        SettingsContext settings = context();
        // Only the picture library is the real one here; preferences, dialogs and wallpaper stay
        // those of the fixture.
        settings.backgroundImages = &library;
        m_preferences->setDisplayModeValue(LauncherDisplayMode::fullscreen);
        MainWindowSettingsView view(settings);
        child<SettingsRadioGroup>(settled(view), QStringLiteral("backgroundStyle"))
            ->findChild<QAbstractButton*>(QStringLiteral("custom"))
            ->click();
        QCOMPARE(stored().value(QStringLiteral("backgroundStyle")).toString(), QStringLiteral("custom"));

        m_dialogs.image = photo;
        child<QPushButton>(settled(view), QStringLiteral("chooseImage"))->click();
        // The real library answers later through the event loop, so the page is polled and not
        // checked right after the click.
        QTRY_VERIFY(view.hasBackgroundImage());
        QWidget* form = settled(view);
        QVERIFY(!form->findChild<QLabel*>(QStringLiteral("importFailed")));
        QVERIFY(form->findChild<SettingsFormSliderRow*>(QStringLiteral("backgroundBlur")));
        const QImage kept(copy);
        // The 3000 x 1500 picture is limited to 2560 on its longer side: 1500 * 2560 / 3000 =
        // 1280.
        QCOMPARE(kept.size(), QSize(FileBackgroundImageLibrary::maxPixelSize, 1280));
        QFile file(copy);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();

        // A file that is no picture: reported, the previous copy untouched.
        m_dialogs.image = broken;
        // Remembered because a failed import must not raise the version.
        const int version = library.version();
        child<QPushButton>(form, QStringLiteral("replaceImage"))->click();
        QTRY_VERIFY(view.importFailed());
        form = settled(view);
        QVERIFY(form->findChild<QLabel*>(QStringLiteral("importFailed")));
        QCOMPARE(library.version(), version);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Comparing the bytes shows that the earlier copy was not even encoded again. The file was
        // closed after the first read so that this one starts at the beginning.
        QCOMPARE(file.readAll(), bytes);
        file.close();
        QCOMPARE(stored().value(QStringLiteral("backgroundStyle")).toString(), QStringLiteral("custom"));

        child<QPushButton>(form, QStringLiteral("removeImage"))->click();
        form = settled(view);
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!library.hasImage());
        // Without a picture the custom style has nothing to show, so removal also stores "glass",
        // and the glass slider takes the place of the picture rows.
        QCOMPARE(stored().value(QStringLiteral("backgroundStyle")).toString(), QStringLiteral("glass"));
        QVERIFY(form->findChild<SettingsFormSliderRow*>(QStringLiteral("materialOpacity")));
    }

    void aCancelledChoiceChangesNothing() {
        m_preferences->setDisplayModeValue(LauncherDisplayMode::fullscreen);
        m_preferences->setBackgroundStyle(QStringLiteral("custom"));
        MainWindowSettingsView view(context());
        // `init` left the dialogs without an answer, so this click acts like a cancelled dialog.
        // That must count neither as a failed import nor as a new picture.
        child<QPushButton>(settled(view), QStringLiteral("chooseImage"))->click();
        QVERIFY(!view.importFailed());
        QVERIFY(!m_images.hasImage());
    }

    void theBrowseModeGoesThroughTheWindowAndHidesThePageDots() {
        m_preferences->setShowsAppGrid(true);
        MainWindowSettingsView view(context());
        QWidget* form = settled(view);
        QVERIFY(form->findChild<QCheckBox*>(QStringLiteral("showPageIndicator")));
        child<SettingsRadioGroup>(form, QStringLiteral("navigationMode"))
            ->findChild<QAbstractButton*>(QStringLiteral("scroll"))
            ->click();
        // Like the display style, the browse mode goes through the window operation. Scrolling has
        // no pages, so the switch for the page dots disappears with it.
        QCOMPARE(m_navigationModes, QList<LauncherNavigationMode>{LauncherNavigationMode::scroll});
        QVERIFY(!settled(view)->findChild<QCheckBox*>(QStringLiteral("showPageIndicator")));
    }

    void aStoredGlassStrengthOutsideItsRangeIsShownClampedAndNotWritten() {
        write({{QStringLiteral("materialOpacity"), 3.5}});
        MainWindowSettingsView view(context());
        auto* glass = child<SettingsFormSliderRow>(settled(view), QStringLiteral("materialOpacity"));
        // 3.5 is shown as the upper end, 1.0, while the file keeps 3.5: only a change by the user
        // writes a value.
        QCOMPARE(glass->value(), 1.0);
        QCOMPARE(stored().value(QStringLiteral("materialOpacity")).toDouble(), 3.5);
    }

    void theAboutLinksFollowTheConfiguration_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("privacy");
        QTest::addColumn<QString>("terms");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("all") << "help@example.org"
                             << "https://example.org/p"
                             << "https://example.org/t" << QStringList{"feedback", "privacy", "terms"};
        QTest::newRow("no address") << ""
                                    << "https://example.org/p"
                                    << "" << QStringList{"privacy"};
        QTest::newRow("terms only") << ""
                                    << ""
                                    << "https://example.org/t" << QStringList{"terms"};
        // Only web addresses become links, so a `file:` and a `javascript:` address give no button
        // at all.
        QTest::newRow("no web link but a file") << ""
                                                << "file:///etc/passwd"
                                                << "javascript:alert(1)" << QStringList{};
    }
    void theAboutLinksFollowTheConfiguration() {
        QFETCH(QString, email);
        QFETCH(QString, privacy);
        QFETCH(QString, terms);
        QFETCH(QStringList, shown);
        AppConfig config;
        config.version = QStringLiteral("2.1");
        config.build = QStringLiteral("57");
        // The store channel and an id are set on purpose, so that the absence of the rating button
        // below does not come from missing data.
        config.distributionChannel = DistributionChannel::appStore;
        config.appStoreID = QStringLiteral("123");
        // Empty test values leave the setting unset and do not store an empty address.
        if (!email.isEmpty())
            config.supportEmail = email;
        if (!privacy.isEmpty())
            config.privacyURL = QUrl(privacy);
        if (!terms.isEmpty())
            config.termsURL = QUrl(terms);
        QList<QUrl> opened;
        // The page opens links through this function, so the clicks below are collected in
        // `opened` and start no browser or mail program.
        SystemAboutSettings page(config, [&opened](const QUrl& url) { opened << url; });
        QStringList ids;
        for (auto* button : page.findChildren<QPushButton*>())
            ids << button->objectName();
        // Compares names, number and order of the buttons in one step.
        QCOMPARE(ids, shown);
        // No store rating link in this build, whatever the channel.
        QVERIFY(!page.findChild<QPushButton*>(QStringLiteral("rate")));
        // The section with the primary links exists exactly when there is a feedback address.
        QCOMPARE(page.findChild<SettingsFormSection*>(QStringLiteral("primaryLinks")) != nullptr,
                 shown.contains(QStringLiteral("feedback")));
        for (auto* button : page.findChildren<QPushButton*>())
            button->click();
        QCOMPARE(opened.size(), shown.size());
        QCOMPARE(page.findChild<QLabel*>(QStringLiteral("aboutVersion"))->text(),
                 QStringLiteral("v2.1 (57)"));
    }

    void theFeedbackMailNamesTheVersionAndTheSystem() {
        AppConfig config;
        config.version = QStringLiteral("2.1");
        config.supportEmail = QStringLiteral("help@example.org");
        const QUrl url = *SystemAboutSettings::feedbackURL(config);
        QCOMPARE(url.scheme(), QStringLiteral("mailto"));
        QCOMPARE(url.path(), QStringLiteral("help@example.org"));
        const QUrlQuery query(url);
        // Fully decoded, because spaces and line breaks are percent-encoded inside the URL.
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Korvel 2.1"));
        const QString body = query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        // Only the start is compared, as the text after "Linux " depends on the machine. The
        // leading empty lines leave room for the user's message above the separator.
        QVERIFY2(body.startsWith(QStringLiteral("\n\n---\nKorvel 2.1\nLinux ")), qPrintable(body));
        QCOMPARE(SystemAboutSettings::versionText(AppConfig{}), QStringLiteral("v—"));
    }

    // Switching the gesture on without access asks once and turns on when the grant arrives within
    // the checks; a second attempt explains where access comes from and stores nothing.
    void theGestureSwitchWalksThroughTheTouchpadAccess() {
        using namespace std::chrono_literals;
        // Time moves only through `advance`, so the repeated access checks run without real
        // waiting.
        ManualClock clock;
        bool granted = false;
        int requests = 0;
        UserDefaults defaults(Paths::configHome() + QStringLiteral("/Korvel/monitoring.json"));
        // This settings file is separate from the one `init` removes, so it is cleared here; a
        // request remembered from an earlier run would change the first step.
        defaults.removePersistentDomain();
        InputMonitoringController monitoring(
            {[&granted] { return granted; }, [&requests] { ++requests; }, [] {}}, defaults);
        int alerts = 0;
        GestureSettingsView view(context(nullptr, &monitoring), {ActivationGestureKind::pinch},
                                 [&alerts](QWidget*) { ++alerts; });
        QVERIFY(!view.targetPicker());
        view.gestureSwitch()->click();
        QCOMPARE(requests, 1);
        // The switch goes back to off while access is missing. The wish to turn it on is kept in
        // the stored waiting flag, not in the switch.
        QVERIFY(!view.gestureSwitch()->isChecked());
        QCOMPARE(stored().value(QStringLiteral("isAwaitingInputMonitoringPermission")).toBool(), true);
        QVERIFY(!m_preferences->isGlobalPinchEnabled());
        // The checks made in these two seconds find no access. The grant is noticed by one that
        // falls within the next 500 ms, which turns the gesture on and clears the flag.
        clock.advance(2s);
        granted = true;
        clock.advance(500ms);
        QVERIFY(m_preferences->isGlobalPinchEnabled());
        QCOMPARE(stored().value(QStringLiteral("isAwaitingInputMonitoringPermission")).toBool(), false);
        QCoreApplication::processEvents();
        QVERIFY(view.gestureSwitch()->isChecked());
        // One kind only: no kind picker, but the destination.
        QVERIFY(!view.kindPicker());
        QVERIFY(view.targetPicker());

        view.gestureSwitch()->click();
        QVERIFY(!m_preferences->isGlobalPinchEnabled());
        granted = false;
        // Lets the controller see that access was withdrawn; changing the variable alone tells it
        // nothing.
        monitoring.refresh();
        const QJsonObject before = stored();
        // Access has already been requested once, so this attempt brings up the explanation
        // instead. The settings must stay exactly the same, including the waiting flag.
        view.setGestureEnabled(true);
        QCOMPARE(alerts, 1);
        QCOMPARE(stored(), before);
        QVERIFY(!view.gestureSwitch()->isChecked());
        QCOMPARE(alerts, 1);
    }

    void withTwoKindsTheGesturePageOffersTheKind() {
        // Switched on before the page is created, since the destination picker is absent while the
        // gesture is off.
        m_preferences->setIsGlobalPinchEnabled(true);
        GestureSettingsView view(context(),
                                 {ActivationGestureKind::pinch, ActivationGestureKind::fourFingerTap});
        QVERIFY(view.kindPicker());
        QCOMPARE(view.kindPicker()->selection(), QStringLiteral("pinch"));
        const int tap = view.kindPicker()->findData(QStringLiteral("fourFingerTap"));
        view.kindPicker()->setCurrentIndex(tap);
        // `activated` is emitted by hand, as changing the index from code does not count as a
        // choice by the user.
        Q_EMIT view.kindPicker()->activated(tap);
        QCOMPARE(stored().value(QStringLiteral("activationGestureKind")).toString(),
                 QStringLiteral("fourFingerTap"));
        QCOMPARE(view.targetPicker()->selection(), QStringLiteral("mainWindow"));
    }

    void theIconPageOutlinesTheStoredStyle() {
        // "neon" is no known style, so the page falls back to the default one for its outline.
        write({{QStringLiteral("appIconMode"), QStringLiteral("neon")}});
        IconSettingsView view(context());
        QCOMPARE(view.outlinedMode(), AppIconMode(AppIconMode::defaultIcon));
        int outlined = 0;
        // Counts the outline over all styles, so a second button left outlined would be noticed as
        // well.
        for (const AppIconMode mode : AppIconMode::allCases())
            outlined += view.modeButton(mode)->property("outlined").toBool() ? 1 : 0;
        QCOMPARE(outlined, 1);
        view.modeButton(AppIconMode::dark)->click();
        QCOMPARE(stored().value(QStringLiteral("appIconMode")).toString(), QStringLiteral("dark"));
        // The outline follows the preference on a later turn of the event loop, while the file is
        // written during the click.
        QCoreApplication::processEvents();
        QCOMPARE(view.outlinedMode(), AppIconMode(AppIconMode::dark));
        // Without an icon controller there is nothing to compose: the placeholder.
        QVERIFY(view.previewImage().isNull());
        QVERIFY(!view.preview()->pixmap().isNull());
        view.followSwitch()->click();
        QCOMPARE(stored().value(QStringLiteral("appIconFollowsActiveCategory")).toBool(), true);
    }

    // While recording, keys go to the recorder alone; only a key with a modifier is stored.
    void theRecorderStoresOnlyAKeyWithAModifier_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("stores");
        QTest::addColumn<bool>("goesOn");
        // `stores` says whether the key is written, `goesOn` whether the recorder keeps listening
        // afterwards. Escape ends recording even with a modifier, while a plain letter, a lone
        // modifier or an unknown key is swallowed and the recorder goes on waiting.
        QTest::newRow("ctrl+alt+k") << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::AltModifier) << true
                                    << false;
        QTest::newRow("shift+a") << int(Qt::Key_A) << int(Qt::ShiftModifier) << true << false;
        QTest::newRow("escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false << false;
        QTest::newRow("ctrl+escape") << int(Qt::Key_Escape) << int(Qt::ControlModifier) << false << false;
        QTest::newRow("plain letter") << int(Qt::Key_K) << int(Qt::NoModifier) << false << true;
        QTest::newRow("lone control") << int(Qt::Key_Control) << int(Qt::ControlModifier) << false << true;
        QTest::newRow("lone super") << int(Qt::Key_Super_L) << int(Qt::MetaModifier) << false << true;
        QTest::newRow("key outside the map")
            << int(Qt::Key_Launch0) << int(Qt::ControlModifier) << false << true;
    }
    void theRecorderStoresOnlyAKeyWithAModifier() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, stores);
        QFETCH(bool, goesOn);
        KeyboardSettingsView view(context());
        // An ordinary text field with the focus receives the key events. It stays empty in each
        // case, which shows that the recorder takes the keys before the focused widget does.
        auto* other = new QLineEdit(&view);
        view.show();
        other->setFocus();
        view.recorder()->shortcutButton()->click();
        QVERIFY(view.recorder()->isRecording());
        const QJsonObject before = stored();
        QTest::keyClick(other, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(other->text(), QString());
        QCOMPARE(view.recorder()->isRecording(), goesOn);
        if (stores) {
            QVERIFY(stored().contains(QStringLiteral("hotKeyKeyCode")));
            // Builds the stored mask from Qt's modifiers: Ctrl+Alt gives 4096 + 2048 = 6144 and
            // Shift alone 512. Super is left out because no storing row uses it.
            const int mask = (modifiers & Qt::ShiftModifier ? 512 : 0) |
                             (modifiers & Qt::ControlModifier ? 4096 : 0) |
                             (modifiers & Qt::AltModifier ? 2048 : 0);
            QCOMPARE(stored().value(QStringLiteral("hotKeyModifiers")).toInt(), mask);
            QCOMPARE(stored().value(QStringLiteral("hotKeyKeyCode")).toInt(),
                     int(*KeyCodeMap::keyCode(key, Qt::KeyboardModifiers(modifiers))));
        } else {
            QCOMPARE(stored(), before);
        }
    }

    void theRecorderStopsWhenClickedAgainOrHidden() {
        KeyboardSettingsView view(context());
        view.show();
        HotKeyRecorder* recorder = view.recorder();
        QVERIFY(!recorder->clearButton()->isEnabled());
        QCOMPARE(recorder->shortcutButton()->text(), QStringLiteral("Shortcut not set"));
        recorder->shortcutButton()->click();
        QCOMPARE(recorder->shortcutButton()->text(), QStringLiteral("Press shortcut"));
        // A second click on the button gives up recording.
        recorder->shortcutButton()->click();
        QVERIFY(!recorder->isRecording());
        recorder->shortcutButton()->click();
        // Hiding the page has to end recording too, or the recorder would go on taking keys while
        // it is out of sight.
        view.hide();
        QVERIFY(!recorder->isRecording());
    }

    void aRefusedShortcutShowsUntilAnotherKeyIsStored() {
        m_preferences->setHotKeyKeyCode(49);
        m_preferences->setHotKeyModifiers(256);
        KeyboardSettingsView view(context());
        view.show();
        QVERIFY(view.unavailableNote()->isHidden());
        // Posts the failure directly, so the page is tested without a real registration.
        NotificationCenter::defaultCenter().post(GlobalHotKeyCenter::registrationFailedNotification);
        QVERIFY(!view.unavailableNote()->isHidden());
        // Other modifiers on the same key leave the note.
        m_preferences->setHotKeyModifiers(4096);
        QCoreApplication::processEvents();
        QVERIFY(!view.unavailableNote()->isHidden());
        // A different key does remove the note, unlike the change of modifiers before it.
        m_preferences->setHotKeyKeyCode(40);
        QCoreApplication::processEvents();
        QVERIFY(view.unavailableNote()->isHidden());
        // Clearing stores no shortcut.
        view.recorder()->clearButton()->click();
        // "No shortcut" is stored as key code -1 with modifiers 0. Zero cannot serve for the key,
        // as the empty state must differ from a valid key code.
        QCOMPARE(stored().value(QStringLiteral("hotKeyKeyCode")).toInt(), -1);
        QCOMPARE(stored().value(QStringLiteral("hotKeyModifiers")).toInt(), 0);
    }

    // A key the session cannot take is refused while recording, with a note that says why; nothing
    // is stored. A shortcut refused later, on registering, is named as taken.
    void aKeyTheSessionCannotTakeIsRefusedAtRecording_data() {
        // The enum travels as an int, which QFETCH can handle without a registered type, and is
        // cast back in the test.
        QTest::addColumn<int>("availability");
        QTest::addColumn<QString>("note");
        QTest::newRow("no such key") << int(GlobalHotKeyCenter::KeyAvailability::noSuchKey)
                                     << "This keyboard layout has no such key for a global shortcut";
        QTest::newRow("no global shortcuts")
            << int(GlobalHotKeyCenter::KeyAvailability::noGlobalShortcuts)
            << "This desktop session offers no global shortcuts (they need X11)";
    }
    void aKeyTheSessionCannotTakeIsRefusedAtRecording() {
        QFETCH(int, availability);
        QFETCH(QString, note);
        SettingsContext withChecks = context();
        const qint64 f1 = *KeyCodeMap::keyCode(Qt::Key_F1, {});
        QList<qint64> asked;
        // Refuses F1 alone and notes each key it is asked about. The same page can then show both
        // outcomes: F1 is refused and F2 accepted.
        withChecks.operations.hotKeyAvailability = [&](qint64 keyCode) {
            asked << keyCode;
            return keyCode == f1 ? GlobalHotKeyCenter::KeyAvailability(availability)
                                 : GlobalHotKeyCenter::KeyAvailability::available;
        };
        KeyboardSettingsView view(withChecks);
        view.show();
        const QJsonObject before = stored();
        view.recorder()->shortcutButton()->click();
        QTest::keyClick(&view, Qt::Key_F1, Qt::MetaModifier);
        QVERIFY(!view.recorder()->isRecording());
        // The refusal comes before anything is written, so the file must not have changed at all.
        QCOMPARE(stored(), before);
        QVERIFY(asked.contains(f1));
        QVERIFY(!view.unavailableNote()->isHidden());
        QCOMPARE(view.unavailableNote()->text(), note);
        // Another key is taken and stored, and the note goes.
        view.recorder()->shortcutButton()->click();
        QTest::keyClick(&view, Qt::Key_F2, Qt::MetaModifier);
        QCOMPARE(stored().value(QStringLiteral("hotKeyKeyCode")).toInt(),
                 int(*KeyCodeMap::keyCode(Qt::Key_F2, {})));
        QVERIFY(view.unavailableNote()->isHidden());
        // A failure reported after the shortcut was stored uses the wording for a taken shortcut,
        // not the note from the check made while recording.
        NotificationCenter::defaultCenter().post(GlobalHotKeyCenter::registrationFailedNotification);
        QCOMPARE(view.unavailableNote()->text(), QStringLiteral("This shortcut is taken by another program"));
    }

    // Every key on the page is written the way this desktop's menus write keys.
    void theKeysReadInTheDesktopsNotation() {
        m_preferences->setHotKeyKeyCode(49);
        // 2304 is 2048 for Alt plus 256 for Super, which together with key code 49 reads as
        // Super+Alt+Space.
        m_preferences->setHotKeyModifiers(2304);
        // The rows that name the navigation keys exist only with keyboard navigation on, so it is
        // enabled before the labels are collected.
        m_preferences->setIsKeyboardNavigationEnabled(true);
        KeyboardSettingsView view(context());
        QCOMPARE(view.recorder()->shortcutButton()->text(), QStringLiteral("Super+Alt+Space"));
        QStringList texts;
        for (const QLabel* label : view.form()->findChildren<QLabel*>())
            texts << label->text();
        for (const QString& expected : {"Return", "Tab  /  Shift+Tab", "Esc", "Ctrl+,", "Ctrl+H", "Ctrl+Q"})
            QVERIFY2(texts.contains(expected), qPrintable(texts.join(QLatin1Char('|'))));
        // Goes through each label on the page, so a symbol left in a row that is not listed above
        // is found too.
        for (const QString& text : texts) {
            for (const QString& glyph : {"⌘", "⌥", "⇧", "⌃", "↩"})
                QVERIFY2(!text.contains(glyph), qPrintable(text));
        }
    }

    void theNavigationKeysShowOnlyWithNavigationOn() {
        KeyboardSettingsView view(context());
        const int rowsOff = view.form()->findChildren<SettingsFormRow*>().size();
        view.navigationSwitch()->click();
        QCOMPARE(stored().value(QStringLiteral("keyboardNavigationEnabled")).toBool(), true);
        QCoreApplication::processEvents();
        // Counted against the number of rows before the click, so the check concerns only the four
        // navigation rows.
        QCOMPARE(view.form()->findChildren<SettingsFormRow*>().size(), rowsOff + 4);
        QCOMPARE(view.targetPicker()->selection(), QStringLiteral("mainWindow"));
    }

    void theSourceListPutsDefaultsFirstAndRemovesByKind() {
        // "/tmp" is in both lists on purpose: the entries must stay apart although they have the
        // same path.
        m_preferences->setDefaultSearchPaths({QStringLiteral("/nonexistent/Apps"), QStringLiteral("/tmp")});
        m_preferences->setCustomSearchPaths({QStringLiteral("/tmp")});
        const auto items = AppsSettingsSections::sourceItems(m_preferences->defaultSearchPaths(),
                                                             m_preferences->customSearchPaths());
        QCOMPARE(items.size(), 3);
        // An id consists of the kind, the index within its own list and the path. That is why the
        // custom "/tmp" has index 0 although it is third in the combined list.
        QCOMPARE(items[1].id, QStringLiteral("default:1:/tmp"));
        QCOMPARE(items[2].id, QStringLiteral("custom:0:/tmp"));
        QVERIFY(!AppsSettingsSections::isAvailable(items[0]));
        // A custom folder counts as available here although the test never creates "/x"; only the
        // missing default folder is marked.
        QVERIFY(AppsSettingsSections::isAvailable(
            {QStringLiteral("custom:0:/x"), QStringLiteral("/x"), false, 0}));

        QList<int> removedCustom;
        SettingsContext settings = context();
        settings.operations.onRemoveSearchFolder = [&removedCustom](int index) { removedCustom << index; };
        AppsSettingsSections sources(AppsSettingsSections::Part::sources, settings);
        // A missing default folder shows the question-mark symbol.
        QVERIFY(sources.findChild<QLabel*>(QStringLiteral("missingFolderIcon")));
        // A custom folder is removed through the operation, by its index, while a default folder
        // is taken out of the preferences by the page itself.
        sources.removeSource(items[2]);
        QCOMPARE(removedCustom, QList<int>{0});
        sources.removeSource(items[0]);
        QCOMPARE(stored().value(QStringLiteral("defaultApplicationSearchPaths")).toVariant().toStringList(),
                 QStringList{QStringLiteral("/tmp")});
        // Index 9 lies past the end of the list, as with an entry that is out of date. The removal
        // must be ignored and leave the one remaining folder.
        sources.removeSource({QStringLiteral("default:9:/x"), QStringLiteral("/x"), true, 9});
        QCOMPARE(m_preferences->defaultSearchPaths(), QStringList{QStringLiteral("/tmp")});

        m_preferences->setDefaultSearchPaths({});
        m_preferences->setCustomSearchPaths({});
        QCoreApplication::processEvents();
        // With both lists empty the buttons to add a folder and to reset the sources must remain,
        // as they are the way back from this state.
        QVERIFY(sources.findChild<QPushButton*>(QStringLiteral("addFolder")));
        QVERIFY(sources.findChild<QToolButton*>(QStringLiteral("resetSources")));
    }

    void hiddenAppsAreListedClearedAndAddedFromTheSheet() {
        const AppInfo mail{.name = QStringLiteral("Mail"),
                           .icon = {},
                           .url = QStringLiteral("/Applications/Mail.app"),
                           .bundleIdentifier = {}};
        const AppInfo maps{.name = QStringLiteral("Maps"),
                           .icon = {},
                           .url = QStringLiteral("/Applications/Maps.app"),
                           .bundleIdentifier = {}};
        QStringList hidden{mail.url};
        SettingsContext settings = context();
        // Returns the apps whose name contains the trimmed search text and does not leave out
        // hidden ones, so taking those out is up to the page.
        settings.operations.hidableApps = [&](const QString& search) {
            QList<AppInfo> apps;
            for (const AppInfo& app : {mail, maps})
                if (app.name.contains(search.trimmed(), Qt::CaseInsensitive))
                    apps << app;
            return apps;
        };
        settings.operations.isAppHidden = [&hidden](const QString& path) { return hidden.contains(path); };
        settings.operations.setAppHidden = [&](bool hide, const AppInfo& app) {
            // `removeAll` returns a count while `append` returns nothing, so the cast gives both
            // branches the same type.
            hide ? hidden.append(app.url) : void(hidden.removeAll(app.url));
            // Writing the preference follows the change of `hidden`, so a page that reacts to it
            // asks `isAppHidden` and gets the new answer.
            m_preferences->setHiddenAppPaths(hidden);
        };
        AppsSettingsSections section(AppsSettingsSections::Part::hidden, settings);
        QCOMPARE(section.hiddenApps(), QList<AppInfo>{mail});
        section.findChild<QPushButton*>(QStringLiteral("clearHidden"))->click();
        QVERIFY(hidden.isEmpty());
        // The cleared list is drawn on a later turn, so the button is looked for only after the
        // events have run.
        QCoreApplication::processEvents();
        QVERIFY(!section.findChild<QPushButton*>(QStringLiteral("clearHidden")));

        section.showAddHiddenApps();
        QCOMPARE(section.sheetColumn()->apps().size(), 2);
        // Capitals and outer spaces do not matter: "  MAP " finds "Maps" and not "Mail".
        section.sheetSearchField()->setText(QStringLiteral("  MAP "));
        QCOMPARE(section.sheetColumn()->apps(), QList<AppInfo>{maps});
        QWidget* row = section.sheetColumn()->rows().first();
        // The click is aimed at the middle of the row, so the row must be visible and laid out
        // with a real width first.
        QTRY_VERIFY(row->isVisible() && row->width() > 0);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(hidden, QStringList{maps.url});
        QCoreApplication::processEvents();
        // The search operation still returns "Maps", so the column is empty only because the page
        // leaves out apps that are already hidden.
        QVERIFY(section.sheetColumn()->apps().isEmpty());
        QCOMPARE(section.hiddenApps(), QList<AppInfo>{maps});
        section.addHiddenAppsSheet()->findChild<QPushButton*>(QStringLiteral("done"))->click();
        QVERIFY(!section.addHiddenAppsSheet());
        section.showAddHiddenApps();
        // The sheet starts with an empty search each time it opens; the text typed before must not
        // come back.
        QCOMPARE(section.sheetSearchField()->text(), QString());
    }
};

QTEST_MAIN(tst_SettingsPages)
#include "tst_SettingsPages.moc"
