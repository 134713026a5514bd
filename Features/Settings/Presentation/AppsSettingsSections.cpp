/*
 * Builds the two halves of the apps page and carries their buttons' actions out. The constructor
 * ties the page to the preference signals of its own part and builds it; makeContent() then draws
 * rows from the current preferences and operations. Clicks do not edit the rows: they change the
 * preferences or call an operation, and the change signals schedule a rebuild. The sheet for
 * hiding apps lives beside that content, with three pointers that are set together on opening and
 * cleared together on closing.
 */
#include "Features/Settings/Presentation/AppsSettingsSections.h"

#include "Features/Settings/Presentation/SettingsAppPickerColumn.h"
#include "Features/Settings/Presentation/SettingsAppRow.h"
#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Presentation/SourcePathLabel.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/FileDialogs.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A line of text cut in its middle to the width the row gives it, the whole text in its tool tip:
// a long path neither widens the page nor hides the row's buttons.
class ElidedLine final : public QLabel {
public:
    explicit ElidedLine(const QString& text)
        : m_text(text) {
        // QLabel would otherwise guess the format, and a path that looks like markup would be
        // drawn as rich text.
        setTextFormat(Qt::PlainText);
        setText(text);
        setToolTip(text);
    }

    // Measured from the whole text, not the one shown. Otherwise a label once cut would ask for
    // the cut width and not grow back when the page widens.
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(m_text), QLabel::sizeHint().height()};
    }
    // Room for one wide letter on either side of the ellipsis lets the layout squeeze the label
    // far below its full text.
    QSize minimumSizeHint() const override {
        return {fontMetrics().horizontalAdvance(QStringLiteral("M…M")), QLabel::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Always cuts from m_text, so widening the row brings characters back. The width hints do
        // not depend on the shown text, so this setText() does not ask the layout for another
        // width.
        setText(fontMetrics().elidedText(m_text, Qt::ElideMiddle, width()));
    }

private:
    // The whole text; only the label's own text is ever shortened.
    QString m_text;
};

QLabel* elidedLine(const QString& text, const QFont& font, bool secondary) {
    auto* label = new ElidedLine(text);
    label->setFont(font);
    if (secondary) {
        followPalette(label, QPalette::WindowText, &AppColor::textSecondary);
    }
    return label;
}

QWidget* emptyState(const QString& title, const QString& detail) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 12, 0, 12);
    layout->setSpacing(4);
    QLabel* head = settingsNote(title);
    head->setFont(AppTypography::body());
    head->setAlignment(Qt::AlignCenter);
    layout->addWidget(head);
    // The sources part passes no detail and gets the title line alone.
    if (!detail.isEmpty()) {
        QLabel* line = settingsNote(detail);
        followPalette(line, QPalette::WindowText, &AppColor::textTertiary);
        line->setAlignment(Qt::AlignCenter);
        layout->addWidget(line);
    }
    return box;
}

} // namespace

AppsSettingsSections::AppsSettingsSections(Part part, const SettingsContext& context, QWidget* parent)
    : SettingsRebuildingPage(parent)
    , m_part(part)
    , m_preferences(context.preferences)
    , m_operations(context.operations) {
    setObjectName(part == Part::sources ? QStringLiteral("AppsSettingsSections.sources")
                                        : QStringLiteral("AppsSettingsSections.hidden"));
    // Each part listens only to the lists it draws, so hiding an app does not rebuild the folder
    // rows.
    if (part == Part::sources) {
        connect(&m_preferences, &LauncherPreferences::defaultSearchPathsChanged, this,
                &AppsSettingsSections::scheduleRebuild);
        connect(&m_preferences, &LauncherPreferences::customSearchPathsChanged, this,
                &AppsSettingsSections::scheduleRebuild);
    } else {
        connect(&m_preferences, &LauncherPreferences::hiddenAppPathsChanged, this,
                &AppsSettingsSections::scheduleRebuild);
    }
    // Called here and not left to the base constructor, where a virtual call would not yet reach
    // this class's makeContent().
    rebuild();
}

// `index` counts within the item's own list, since removal needs that position. Defaults {"/a"}
// with custom {"/b", "/b"} give the ids "default:0:/a", "custom:0:/b" and "custom:1:/b", so a
// repeated path still has distinct ids. The path is filled in last, so a "%1" inside it is not
// taken for a placeholder.
QList<AppsSettingsSections::SourceItem> AppsSettingsSections::sourceItems(const QStringList& defaults,
                                                                          const QStringList& custom) {
    QList<SourceItem> items;
    for (int i = 0; i < defaults.size(); ++i)
        items.append({QStringLiteral("default:%1:%2").arg(i).arg(defaults[i]), defaults[i], true, i});
    for (int j = 0; j < custom.size(); ++j)
        items.append({QStringLiteral("custom:%1:%2").arg(j).arg(custom[j]), custom[j], false, j});
    return items;
}

bool AppsSettingsSections::isAvailable(const SourceItem& item) {
    return !item.isDefault || QFileInfo::exists(item.path);
}

// Custom folders are removed through the operations by index; default ones are edited here by
// writing the shortened list back to the preferences.
void AppsSettingsSections::removeSource(const SourceItem& item) {
    if (!item.isDefault) {
        m_operations.onRemoveSearchFolder(item.index);
        return;
    }
    QStringList defaults = m_preferences.defaultSearchPaths();
    // The index dates from when the row was built, while the list is read now; a position beyond a
    // list that has since become shorter is ignored.
    if (item.index < 0 || item.index >= defaults.size())
        return;
    defaults.removeAt(item.index);
    m_preferences.setDefaultSearchPaths(defaults);
}

// Splits the same source as addableApps(), by the same isAppHidden() test, so with an empty search
// an app belongs to one list or the other. An app that is hidden but missing from hidableApps()
// gets no row.
QList<AppInfo> AppsSettingsSections::hiddenApps() const {
    QList<AppInfo> hidden;
    for (const AppInfo& app : m_operations.hidableApps(QString()))
        if (m_operations.isAppHidden(app.url))
            hidden.append(app);
    return hidden;
}

QList<AppInfo> AppsSettingsSections::addableApps() const {
    QList<AppInfo> addable;
    // With no sheet open there is no search field, and the search counts as empty.
    const QString search = m_sheetSearch ? m_sheetSearch->text() : QString();
    for (const AppInfo& app : m_operations.hidableApps(search))
        if (!m_operations.isAppHidden(app.url))
            addable.append(app);
    return addable;
}

QWidget* AppsSettingsSections::makeContent() {
    auto* section =
        new SettingsFormSection(settingsText(m_part == Part::sources ? QStringLiteral("SettingsAppSources")
                                                                     : QStringLiteral("SettingsHiddenApps")));
    if (m_part == Part::sources)
        buildSources(*section);
    else
        buildHidden(*section);
    return section;
}

// Refills an open sheet, so an app just hidden from it drops out of the list of apps that can
// still be added.
void AppsSettingsSections::contentDidChange() {
    if (m_sheetColumn)
        m_sheetColumn->setApps(addableApps());
}

void AppsSettingsSections::buildSources(SettingsFormSection& section) {
    const QList<SourceItem> items =
        sourceItems(m_preferences.defaultSearchPaths(), m_preferences.customSearchPaths());
    if (items.isEmpty())
        section.addRow(emptyState(settingsText(QStringLiteral("NoFolders")), QString()));
    QFileIconProvider icons;
    for (const SourceItem& item : items) {
        // Only a default folder can be unavailable. Its row stays, with a disabled icon, a
        // secondary title and no action to open it, but can still be removed.
        const bool available = isAvailable(item);
        auto* row = new QWidget;
        row->setObjectName(item.id);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        auto* icon = new QLabel;
        icon->setObjectName(available ? QStringLiteral("folderIcon") : QStringLiteral("missingFolderIcon"));
        // The generic folder icon is the fallback when the icon theme has no question mark.
        const QIcon glyph = available ? icons.icon(QFileInfo(item.path))
                                      : QIcon::fromTheme(QStringLiteral("dialog-question-symbolic"),
                                                         icons.icon(QFileIconProvider::Folder));
        icon->setPixmap(glyph.pixmap(28, 28, available ? QIcon::Normal : QIcon::Disabled));
        icon->setFixedSize(28, 28);
        layout->addWidget(icon);
        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        text->addWidget(elidedLine(SourcePathLabel::label(item.path), AppTypography::body(), !available));
        text->addWidget(elidedLine(item.path, AppTypography::caption(), true));
        // The stretch gives the text all spare width and keeps the menu button at the row's end.
        layout->addLayout(text, 1);
        auto* more = new QToolButton;
        more->setObjectName(QStringLiteral("more"));
        more->setIcon(QIcon::fromTheme(QStringLiteral("view-more-horizontal-symbolic")));
        // Shown only when the theme lacks the icon: a tool button without an icon falls back to
        // its text.
        more->setText(QStringLiteral("…"));
        more->setToolTip(settingsText(QStringLiteral("ContainersMore")));
        more->setAutoRaise(true);
        // One click opens the menu, as the button has no action of its own; the style sheet below
        // hides the arrow Qt would add.
        more->setPopupMode(QToolButton::InstantPopup);
        more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
        // setMenu() does not take ownership, so the button is made the parent and the menu goes
        // away with it.
        auto* menu = new QMenu(more);
        if (available) {
            const QString path = item.path;
            connect(menu->addAction(QIcon::fromTheme(QStringLiteral("folder")),
                                    settingsText(QStringLiteral("ShowInFinder"))),
                    &QAction::triggered, this,
                    [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
        }
        QAction* remove = menu->addAction(QIcon::fromTheme(QStringLiteral("list-remove")),
                                          settingsText(QStringLiteral("Remove")));
        remove->setObjectName(QStringLiteral("remove"));
        // `item` is captured by copy, because the list it comes from ends with this method while
        // the action lives on.
        connect(remove, &QAction::triggered, this, [this, item] { removeSource(item); });
        more->setMenu(menu);
        layout->addWidget(more);
        section.addRow(row);
    }
    // Added even when there are no rows, so folders can be added or the defaults restored from an
    // empty list.
    auto* actions = new QWidget;
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->setSpacing(16);
    auto* add =
        new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), settingsText(QStringLiteral("Add")));
    add->setObjectName(QStringLiteral("addFolder"));
    connect(add, &QPushButton::clicked, this, [this] {
        const QStringList folders = FileDialogs::shared().chooseFolders(window());
        // An empty choice changes nothing, so the operation is not called.
        if (!folders.isEmpty())
            m_operations.onAddSearchFolders(folders);
    });
    auto* reset = new QToolButton;
    reset->setObjectName(QStringLiteral("resetSources"));
    reset->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo-symbolic")));
    reset->setText(QStringLiteral("↺"));
    reset->setAutoRaise(true);
    reset->setFixedSize(24, 24);
    reset->setToolTip(settingsText(QStringLiteral("ResetDefaultSources")));
    connect(reset, &QToolButton::clicked, this, [this] { m_operations.onResetSearchPaths(); });
    actionsLayout->addWidget(add);
    actionsLayout->addStretch(1);
    actionsLayout->addWidget(reset);
    section.addFooter(actions);
}

// Draws one row per hidden app, each with a button that shows the app again. With none hidden, a
// hint takes the place of the rows and the clear button is left out.
void AppsSettingsSections::buildHidden(SettingsFormSection& section) {
    const QList<AppInfo> hidden = hiddenApps();
    if (hidden.isEmpty())
        section.addRow(emptyState(settingsText(QStringLiteral("NoHiddenApps")),
                                  settingsText(QStringLiteral("HiddenAppsEmptyHint"))));
    for (const AppInfo& app : hidden) {
        auto* unhide = new QToolButton;
        unhide->setObjectName(QStringLiteral("unhide"));
        unhide->setIcon(QIcon::fromTheme(QStringLiteral("list-remove")));
        unhide->setText(QStringLiteral("−"));
        unhide->setAutoRaise(true);
        // Captures the app by copy, since the button outlives the loop and the local list.
        connect(unhide, &QToolButton::clicked, this, [this, app] { m_operations.setAppHidden(false, app); });
        section.addRow(new SettingsAppRow(app, true, 28, unhide));
    }
    auto* actions = new QWidget;
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    auto* add =
        new QPushButton(QIcon::fromTheme(QStringLiteral("list-add")), settingsText(QStringLiteral("Add")));
    add->setObjectName(QStringLiteral("addHidden"));
    connect(add, &QPushButton::clicked, this, &AppsSettingsSections::showAddHiddenApps);
    actionsLayout->addWidget(add);
    actionsLayout->addStretch(1);
    if (!hidden.isEmpty()) {
        auto* clear = new QPushButton(settingsText(QStringLiteral("ClearHiddenApps")));
        clear->setObjectName(QStringLiteral("clearHidden"));
        clear->setFlat(true);
        followPalette(clear, QPalette::ButtonText, &AppColor::destructive);
        // Asks for the hidden apps again at the click instead of using those drawn. The loop runs
        // over its own list, so unhiding apps along the way does not disturb it.
        connect(clear, &QPushButton::clicked, this, [this] {
            for (const AppInfo& app : hiddenApps())
                m_operations.setAppHidden(false, app);
        });
        actionsLayout->addWidget(clear);
    }
    section.addFooter(actions);
}

// Opens the sheet, or does nothing while one is already open.
void AppsSettingsSections::showAddHiddenApps() {
    if (m_sheet)
        return;
    // A child of the page and not of the section from makeContent(), so its lifetime is not tied
    // to the rows, which change whenever an app is hidden from it.
    m_sheet = new QDialog(this);
    m_sheet->setObjectName(QStringLiteral("addHiddenAppsSheet"));
    m_sheet->setWindowModality(Qt::WindowModal);
    m_sheet->setFixedWidth(420);
    auto* layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(12);
    auto* title = new QLabel(settingsText(QStringLiteral("AddHiddenApps")));
    title->setFont(AppTypography::title());
    layout->addWidget(title);
    m_sheetSearch = new QLineEdit;
    m_sheetSearch->setPlaceholderText(settingsText(QStringLiteral("Search")));
    layout->addWidget(m_sheetSearch);
    // Picking an app only marks it hidden; the list is not edited here but refilled through
    // contentDidChange().
    m_sheetColumn = new SettingsAppPickerColumn(
        settingsText(QStringLiteral("ContainersAddableList")),
        settingsText(QStringLiteral("ContainersAddAppsEmpty")), QStringLiteral("list-add"), true,
        [this](const AppInfo& app) { m_operations.setAppHidden(true, app); });
    m_sheetColumn->setFixedHeight(320);
    layout->addWidget(m_sheetColumn);
    auto* footer = new QHBoxLayout;
    QLabel* hint = settingsNote(settingsText(QStringLiteral("HiddenAppsAddHint")));
    footer->addWidget(hint);
    footer->addStretch(1);
    auto* done = new QPushButton(settingsText(QStringLiteral("ContainersAddAppsConfirm")));
    done->setObjectName(QStringLiteral("done"));
    // Makes Return in the search field press this button and close the sheet.
    done->setDefault(true);
    footer->addWidget(done);
    layout->addLayout(footer);
    connect(m_sheetSearch, &QLineEdit::textChanged, this, [this] { m_sheetColumn->setApps(addableApps()); });
    connect(done, &QPushButton::clicked, m_sheet, &QDialog::accept);
    // finished() follows both accepting and rejecting, so the button and Escape go through the
    // same cleanup.
    connect(m_sheet, &QDialog::finished, this, &AppsSettingsSections::closeSheet);
    // The first fill needs both m_sheetSearch and m_sheetColumn, as addableApps() reads the search
    // field; later fills follow typing or a content change.
    m_sheetColumn->setApps(addableApps());
    // open() returns at once instead of waiting for the sheet, which is why the cleanup hangs on
    // finished().
    m_sheet->open();
}

// Forgets the sheet before disposing of it, so a second call returns early and showAddHiddenApps()
// can build a new one.
void AppsSettingsSections::closeSheet() {
    if (!m_sheet)
        return;
    // The sheet always opens with an empty search.
    QDialog* sheet = std::exchange(m_sheet, nullptr);
    // Both widgets belong to the sheet and die with it. Cleared now, they keep contentDidChange()
    // and addableApps() from reaching into a sheet on its way out.
    m_sheetSearch = nullptr;
    m_sheetColumn = nullptr;
    sheet->hide();
    // Deletion waits for the event loop, because this runs inside the sheet's own finished()
    // signal.
    sheet->deleteLater();
}
