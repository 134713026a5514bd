/*
 * Builds the main window page, whose rows depend on the stored preferences, and schedules a
 * rebuild when a preference that decides about rows changes. Most controls are bound straight to a
 * preference, while display mode and navigation mode go through the operations in the context.
 * makeContent() first makes sure the stored background style is usable, then adds the main section
 * and, if the grid or the library is shown, the layout and background sections. Whether a
 * background image exists and whether the last import failed are kept in the page, because the
 * rebuilt widgets cannot carry that state.
 */
#include "Features/Settings/Presentation/MainWindowSettingsView.h"

#include "Features/Settings/Data/BackgroundImageLibrary.h"
#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormRow.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Presentation/SettingsFormSliderRow.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/FileDialogs.h"
#include "Host/NotificationCenter.h"
#include "Platform/Media/SystemWallpaperProvider.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

namespace {

// Puts the widgets in a row without margins, centred vertically. The layout gives them the box as
// parent, so the box owns them and goes away together with them. An empty list gives an empty box.
QWidget* hbox(std::initializer_list<QWidget*> widgets, int spacing) {
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    return box;
}

// A titled radio group as one section row: the title above its choices.
QWidget* radioRow(const QString& title, SettingsRadioGroup* group) {
    return new SettingsFormRow(title, group);
}

} // namespace

MainWindowSettingsView::MainWindowSettingsView(const SettingsContext& context, QWidget* parent)
    : SettingsRebuildingPage(parent)
    , m_preferences(context.preferences)
    , m_operations(context.operations)
    , m_images(context.backgroundImages)
    , m_wallpaper(context.systemWallpaper) {
    setObjectName(QStringLiteral("SettingsPage.mainWindow"));

    LauncherPreferences& preferences = m_preferences;
    // Values that add or remove rows, or change what a row offers.
    connect(&preferences, &LauncherPreferences::showsAppGridChanged, this,
            &MainWindowSettingsView::scheduleRebuild);
    connect(&preferences, &LauncherPreferences::showsAppLibraryChanged, this,
            &MainWindowSettingsView::scheduleRebuild);
    connect(&preferences, &LauncherPreferences::displayModeChanged, this,
            &MainWindowSettingsView::scheduleRebuild);
    connect(&preferences, &LauncherPreferences::navigationModeChanged, this,
            &MainWindowSettingsView::scheduleRebuild);
    connect(&preferences, &LauncherPreferences::backgroundStyleChanged, this,
            &MainWindowSettingsView::scheduleRebuild);
    // The image library is optional. Without it m_hasBackgroundImage keeps its initial value and
    // the file dialog is not opened.
    if (m_images) {
        NotificationCenter::defaultCenter().addObserver(m_images->didChangeNotification(), this,
                                                        [this](const Notification&) {
                                                            // The flag is read again before the rebuild is
                                                            // scheduled, because buildBackgroundSection() goes
                                                            // by the flag and does not ask the library itself.
                                                            m_hasBackgroundImage = m_images->hasImage();
                                                            scheduleRebuild();
                                                        });
        m_hasBackgroundImage = m_images->hasImage();
    }
    // Recorded before the first rebuild so that makeContent() sees no mode change and does not
    // repeat the check done on the next line.
    m_wasFullscreen = preferences.displayModeValue() == LauncherDisplayMode::fullscreen;
    // Runs before the rebuild so that the first form already shows the corrected style. The
    // connections above are in place by then, so a correction also reaches scheduleRebuild()
    // through backgroundStyleChanged.
    normalizeBackgroundForCurrentMode();
    rebuild();
}

// The unchecked cast relies on makeContent() returning a SettingsForm and nothing else.
SettingsForm* MainWindowSettingsView::form() const {
    return static_cast<SettingsForm*>(content());
}

QWidget* MainWindowSettingsView::makeContent() {
    const bool fullscreen = m_preferences.displayModeValue() == LauncherDisplayMode::fullscreen;
    // Detects a switch between fullscreen and window since the last build, and checks the style
    // before any section reads it. The remembered mode is updated first, so another build in the
    // same mode skips this step.
    if (fullscreen != m_wasFullscreen) {
        m_wasFullscreen = fullscreen;
        normalizeBackgroundForCurrentMode();
    }
    auto* form = new SettingsForm;
    buildMainSection(*form);
    // With grid and library both off there is nothing to lay out or to put a background behind.
    // The main section stays, since it holds the two switches that bring them back.
    if (m_preferences.showsAppGrid() || m_preferences.showsAppLibrary()) {
        buildLayoutSection(*form);
        buildBackgroundSection(*form);
    }
    return form;
}

// Turns the base class's hook into a signal, so that others can look up the new form and its
// controls by way of form().
void MainWindowSettingsView::contentDidChange() {
    Q_EMIT rebuilt();
}

// Replaces a stored `system` style with `glass` when there is no wallpaper provider or it reports
// no wallpaper. It looks at the style and the provider, not at the display mode, and leaves the
// other styles as stored. For example, `system` with a null provider becomes `glass`, while
// `custom` stays `custom`.
void MainWindowSettingsView::normalizeBackgroundForCurrentMode() {
    const bool wallpaperAvailable = m_wallpaper && m_wallpaper->isAvailable();
    if (m_preferences.backgroundStyleValue() == BackgroundStyle::system && !wallpaperAvailable)
        m_preferences.setBackgroundStyle(BackgroundStyle(BackgroundStyle::glass).rawValue());
}

void MainWindowSettingsView::buildMainSection(SettingsForm& form) {
    LauncherPreferences& preferences = m_preferences;
    SettingsFormSection* section = form.addSection(settingsText(QStringLiteral("SettingsMainWindow")));

    QCheckBox* library =
        boundSwitch(settingsText(QStringLiteral("ShowAppLibrarySection")), preferences,
                    &LauncherPreferences::showsAppLibrary, &LauncherPreferences::setShowsAppLibrary,
                    &LauncherPreferences::showsAppLibraryChanged);
    library->setObjectName(QStringLiteral("showsAppLibrary"));
    QCheckBox* grid = boundSwitch(settingsText(QStringLiteral("ShowAppGridSection")), preferences,
                                  &LauncherPreferences::showsAppGrid, &LauncherPreferences::setShowsAppGrid,
                                  &LauncherPreferences::showsAppGridChanged);
    grid->setObjectName(QStringLiteral("showsAppGrid"));
    section->addRow(
        new SettingsFormRow(settingsText(QStringLiteral("SettingsContent")), hbox({library, grid}, 12)));

    // Window style and menu bar matter just when some content is shown, so the section ends after
    // the two switches. The change signals of both switches schedule a rebuild, which adds the
    // rows again.
    if (!preferences.showsAppGrid() && !preferences.showsAppLibrary())
        return;
    auto* chrome = new SettingsRadioGroup(settingsChoices(
        QList<LauncherDisplayMode>{LauncherDisplayMode::fullscreen, LauncherDisplayMode::window}));
    chrome->setObjectName(QStringLiteral("displayMode"));
    // Set before the connection below, so showing the stored mode does not trigger the operation.
    chrome->setSelection(preferences.displayModeValue().id());
    connect(chrome, &SettingsRadioGroup::selected, this, [this](const QString& id) {
        // The mode is not stored here but handed to the operation; the page itself reacts to
        // displayModeChanged. Any id other than that of `fullscreen` counts as `window`.
        m_operations.setDisplayMode(id == LauncherDisplayMode(LauncherDisplayMode::fullscreen).id()
                                        ? LauncherDisplayMode::fullscreen
                                        : LauncherDisplayMode::window);
    });
    section->addRow(radioRow(settingsText(QStringLiteral("SettingsWindowChrome")), chrome));

    // The menu bar row has a meaning in fullscreen alone; displayModeChanged schedules the rebuild
    // that adds or drops it.
    if (preferences.displayModeValue() == LauncherDisplayMode::fullscreen) {
        QCheckBox* menuBar =
            boundSwitch(QString(), preferences, &LauncherPreferences::hideMenuBarInFullscreen,
                        &LauncherPreferences::setHideMenuBarInFullscreen,
                        &LauncherPreferences::hideMenuBarInFullscreenChanged);
        menuBar->setObjectName(QStringLiteral("hideMenuBarInFullscreen"));
        section->addRow(
            new SettingsFormRow(settingsText(QStringLiteral("HideMenuBarInFullscreen")), menuBar));
    }
}

// Adds rows for the grid, the library or both. The caller has made sure that at least one is
// shown, otherwise the section would be left without rows.
void MainWindowSettingsView::buildLayoutSection(SettingsForm& form) {
    LauncherPreferences& preferences = m_preferences;
    SettingsFormSection* section = form.addSection(settingsText(QStringLiteral("SettingsSectionLayout")));
    const bool grid = preferences.showsAppGrid();
    if (grid) {
        auto* browse = new SettingsRadioGroup(settingsChoices(LauncherNavigationMode::allCases()));
        browse->setObjectName(QStringLiteral("navigationMode"));
        browse->setSelection(preferences.navigationModeValue().id());
        connect(browse, &SettingsRadioGroup::selected, this, [this](const QString& id) {
            // As with the display mode, the choice goes through the operation, and any id other
            // than that of `scroll` is taken as `pagination`.
            m_operations.setNavigationMode(id == LauncherNavigationMode(LauncherNavigationMode::scroll).id()
                                               ? LauncherNavigationMode::scroll
                                               : LauncherNavigationMode::pagination);
        });
        section->addRow(radioRow(settingsText(QStringLiteral("BrowseMode")), browse));

        // Columns and rows are set independently with the same limits, so the grid ranges from 4 ×
        // 4 = 16 to 10 × 10 = 100 places. Their change signals do not rebuild the page, since no
        // other row depends on them.
        SettingsStepper* columns =
            boundStepper(4, 10, preferences, &LauncherPreferences::gridColumns,
                         &LauncherPreferences::setGridColumns, &LauncherPreferences::gridColumnsChanged);
        columns->setObjectName(QStringLiteral("gridColumns"));
        SettingsStepper* rows =
            boundStepper(4, 10, preferences, &LauncherPreferences::gridRows,
                         &LauncherPreferences::setGridRows, &LauncherPreferences::gridRowsChanged);
        rows->setObjectName(QStringLiteral("gridRows"));
        auto* times = new QLabel(QStringLiteral("×"));
        section->addRow(
            new SettingsFormRow(settingsText(QStringLiteral("GridLayout")), hbox({columns, times, rows}, 8)));
    }
    if (preferences.showsAppLibrary()) {
        // The library has its own preference with a smaller range, 2 to 6, and is not tied to the
        // grid's columns, so both steppers can appear together.
        SettingsStepper* columns = boundStepper(2, 6, preferences, &LauncherPreferences::appLibraryColumns,
                                                &LauncherPreferences::setAppLibraryColumns,
                                                &LauncherPreferences::appLibraryColumnsChanged);
        columns->setObjectName(QStringLiteral("appLibraryColumns"));
        section->addRow(new SettingsFormRow(settingsText(QStringLiteral("AppLibraryColumns")), columns));
    }
    // Page dots need pages, so this row requires the grid and `pagination`; with `scroll` it is
    // left out. This is why navigationModeChanged is among the signals that schedule a rebuild.
    if (grid && preferences.navigationModeValue() == LauncherNavigationMode::pagination) {
        QCheckBox* dots = boundSwitch(QString(), preferences, &LauncherPreferences::showPageIndicator,
                                      &LauncherPreferences::setShowPageIndicator,
                                      &LauncherPreferences::showPageIndicatorChanged);
        dots->setObjectName(QStringLiteral("showPageIndicator"));
        section->addRow(new SettingsFormRow(settingsText(QStringLiteral("ShowPageIndicator")), dots));
    }
}

void MainWindowSettingsView::buildBackgroundSection(SettingsForm& form) {
    LauncherPreferences& preferences = m_preferences;
    SettingsFormSection* section = form.addSection(settingsText(QStringLiteral("SettingsBackground")));

    // The choices depend on the display mode and the wallpaper. In a window the list is just
    // `glass`; in fullscreen it is `glass` and `custom`, with `system` between them when a
    // wallpaper is available.
    QList<BackgroundStyle> offered{BackgroundStyle::glass};
    if (preferences.displayModeValue() == LauncherDisplayMode::fullscreen) {
        if (m_wallpaper && m_wallpaper->isAvailable())
            offered.append(BackgroundStyle::system);
        offered.append(BackgroundStyle::custom);
    }
    auto* styles = new SettingsRadioGroup(settingsChoices(offered));
    styles->setObjectName(QStringLiteral("backgroundStyle"));
    styles->setSelection(preferences.backgroundStyleValue().id());
    // The chosen id goes unchanged to setBackgroundStyle(), which elsewhere in this class receives
    // a raw value, so a style's id and its raw value have to be the same string. The stored
    // style's change signal then schedules the rebuild that swaps the rows below.
    connect(styles, &SettingsRadioGroup::selected, &preferences, &LauncherPreferences::setBackgroundStyle);
    section->addRow(radioRow(settingsText(QStringLiteral("BackgroundType")), styles));

    // Follows the stored style and not the list offered above, so the rows describe what is in the
    // preferences.
    switch (preferences.backgroundStyleValue()) {
    case BackgroundStyle::system: {
        section->addRow(settingsNote(settingsText(QStringLiteral("BackgroundSystemWallpaperNote"))));
        // An empty result means that no path is known, and then no warning is shown. The red note
        // appears when a path is known but no file is there.
        const std::optional<QString> url =
            m_wallpaper ? m_wallpaper->imageURL(QGuiApplication::primaryScreen()) : std::nullopt;
        if (url && !QFileInfo::exists(*url)) {
            QLabel* missing =
                settingsNote(settingsText(QStringLiteral("BackgroundSystemWallpaperUnavailable")), true);
            missing->setObjectName(QStringLiteral("wallpaperUnavailable"));
            section->addRow(missing);
        }
        break;
    }
    case BackgroundStyle::custom: {
        QWidget* buttons = nullptr;
        // An existing image can be replaced or removed; without one there is a single button to
        // choose a file. Both the replace and the choose button lead to chooseBackgroundImage().
        if (m_hasBackgroundImage) {
            auto* replace = new QPushButton(settingsText(QStringLiteral("BackgroundReplaceImage")));
            replace->setObjectName(QStringLiteral("replaceImage"));
            auto* remove = new QPushButton(settingsText(QStringLiteral("BackgroundRemoveImage")));
            remove->setObjectName(QStringLiteral("removeImage"));
            connect(replace, &QPushButton::clicked, this, &MainWindowSettingsView::chooseBackgroundImage);
            // Removing the image also moves the style to `glass`, since `custom` would have
            // nothing to show. The image goes first, so whoever reacts to the style change finds
            // it already removed.
            connect(remove, &QPushButton::clicked, this, [this] {
                if (m_images)
                    m_images->removeImage();
                m_preferences.setBackgroundStyle(BackgroundStyle(BackgroundStyle::glass).rawValue());
            });
            buttons = hbox({replace, remove}, 8);
        } else {
            auto* choose = new QPushButton(settingsText(QStringLiteral("BackgroundChooseImage")));
            choose->setObjectName(QStringLiteral("chooseImage"));
            connect(choose, &QPushButton::clicked, this, &MainWindowSettingsView::chooseBackgroundImage);
            buttons = hbox({choose}, 8);
        }
        section->addRow(new SettingsFormRow(settingsText(QStringLiteral("BackgroundImageRow")), buttons));
        // The flag belongs to the last finished import and survives rebuilds, so the note stays
        // until another import succeeds. It can appear next to the replace button when an image is
        // still present after a failed replacement.
        if (m_importFailed) {
            QLabel* failed = settingsNote(settingsText(QStringLiteral("BackgroundImportFailed")), true);
            failed->setObjectName(QStringLiteral("importFailed"));
            section->addRow(failed);
        }
        // Blur needs an image to act on, so the slider waits until there is one.
        if (m_hasBackgroundImage) {
            auto* blur = SettingsFormSliderRow::bound(
                settingsText(QStringLiteral("BackgroundBlur")), {0.0, 1.0}, preferences,
                &LauncherPreferences::backgroundBlur, &LauncherPreferences::setBackgroundBlur,
                &LauncherPreferences::backgroundBlurChanged);
            blur->setObjectName(QStringLiteral("backgroundBlur"));
            section->addRow(blur);
        }
        break;
    }
    case BackgroundStyle::glass: {
        // The range starts at 0.1 and not at 0, so the slider cannot turn the glass off
        // completely.
        auto* glass = SettingsFormSliderRow::bound(settingsText(QStringLiteral("GlassStrength")), {0.1, 1.0},
                                                   preferences, &LauncherPreferences::materialOpacity,
                                                   &LauncherPreferences::setMaterialOpacity,
                                                   &LauncherPreferences::materialOpacityChanged);
        glass->setObjectName(QStringLiteral("materialOpacity"));
        section->addRow(glass);
        break;
    }
    }
}

// Lets the user pick a file and passes it to the library, then updates the page from the result.
// Without a library no dialog opens, and a cancelled dialog changes nothing, not even an earlier
// failure note.
void MainWindowSettingsView::chooseBackgroundImage() {
    if (!m_images)
        return;
    const std::optional<QString> chosen = FileDialogs::shared().chooseImage(window());
    if (!chosen)
        return;
    // The page may be destroyed before the import reports back. The guarded pointer turns null in
    // that case and the result is dropped. The library is captured separately as a plain pointer,
    // so it has to live until the callback has run.
    QPointer<MainWindowSettingsView> self(this);
    BackgroundImageLibrary* images = m_images;
    images->importImage(*chosen, [self, images](bool ok) {
        if (!self)
            return;
        // Both flags are set before the rebuild is scheduled, since makeContent() reads them. The
        // library is asked for its image after a failure too, because failing to import a new file
        // does not say whether an older one is there.
        self->m_importFailed = !ok;
        self->m_hasBackgroundImage = images->hasImage();
        self->scheduleRebuild();
    });
}
