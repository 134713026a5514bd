/*
 * Shows a sidebar of modules beside the page of the selected one. A click on a row and a call from
 * code both go through select(), which records the selection, brings the sidebar in line and has
 * showPage() replace the page. A change of language deletes the widgets and runs build() again,
 * while the context, the selection and the shortcuts live on in the view. Sidebar signals are
 * blocked wherever code moves the current row, so that select() does not call itself.
 */
#include "Features/Settings/Presentation/SettingsView.h"

#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Presentation/SettingsPages.h"
#include "Features/Settings/Presentation/SettingsSymbol.h"
#include "Host/NotificationCenter.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/Localization/AppLocalization.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>

namespace {

constexpr int moduleRole = Qt::UserRole + 1;

// The selected sidebar row: the accent mixed into the canvas, so the row stands out clearly from
// the sidebar while the primary text on it keeps a strong contrast.
QColor sidebarSelection(const QPalette& colors) {
    const QColor canvas = AppColor::canvas(colors);
    const QColor accent = AppColor::accent(colors);
    // Share of the accent in the mix, per colour channel: in a dark palette 0.1 and 0.5 give 0.3,
    // in a light one 1.0 and 0.2 give 1.0 - 0.8 * 0.3 = 0.76.
    const float share = AppColor::isDark(colors) ? 0.5f : 0.3f;
    const auto mix = [share](float from, float to) { return from + (to - from) * share; };
    return QColor::fromRgbF(mix(canvas.redF(), accent.redF()), mix(canvas.greenF(), accent.greenF()),
                            mix(canvas.blueF(), accent.blueF()));
}

} // namespace

SettingsView::SettingsView(SettingsContext context, QWidget* parent)
    : SettingsView(std::move(context), &SettingsPages::make, parent) {}

SettingsView::SettingsView(SettingsContext context, PageFactory pages, QWidget* parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_pages(std::move(pages)) {
    setObjectName(QStringLiteral("SettingsView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    build();
    // The shortcuts belong to the view and not to its layout, so a rebuild for a new language
    // leaves them in place. They work wherever the focus is in the window.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Period)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &SettingsView::close);
    }
    // The callback captures this view, so the token is kept for the destructor to remove the
    // observer.
    m_languageObservation = NotificationCenter::defaultCenter().addObserver(
        AppLocalization::appLanguageDidChangeNotification, this,
        [this](const Notification&) { rebuildForLanguage(); });
}

SettingsView::~SettingsView() {
    NotificationCenter::defaultCenter().removeObserver(m_languageObservation);
}

// The sidebar, the divider and the detail, made from nothing: also after a change of language.
void SettingsView::build() {
    // The cast relies on the constructor having installed a QHBoxLayout; rebuildForLanguage
    // empties that layout but does not replace it.
    auto* layout = static_cast<QHBoxLayout*>(this->layout());
    m_sidebar = new QListWidget(this);
    m_sidebar->setObjectName(QStringLiteral("SettingsSidebar"));
    m_sidebar->setFixedWidth(sidebarWidth);
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sidebar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sidebar->setIconSize(QSize(16, 16));
    m_sidebar->setFont(AppTypography::body());
    m_sidebar->setSpacing(1);
    // The closure holds the list itself, because m_sidebar points to another list after a rebuild.
    followPalette(m_sidebar, [sidebar = m_sidebar] {
        const QPalette colors = QGuiApplication::palette();
        sidebar->setStyleSheet(
            QStringLiteral("QListWidget { background: transparent; padding: 10px 8px; outline: none; }"
                           "QListWidget::item { padding: 5px 6px; border-radius: 6px; color: %1; }"
                           "QListWidget::item:selected { background: %2; color: %1; }"
                           "QListWidget::item:hover:!selected { background: %3; }")
                .arg(AppColor::textPrimary(colors).name(QColor::HexArgb),
                     sidebarSelection(colors).name(QColor::HexArgb),
                     AppColor::subtleFill(colors).name(QColor::HexArgb)));
    });
    // Filled before the row signal is connected: m_detail is not made yet, so a selection arriving
    // now would have nowhere to show its page.
    fillSidebar();
    connect(m_sidebar, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item.
        if (row >= 0 && row < SettingsModule::allCases().size())
            select(SettingsModule::allCases().at(row));
    });
    layout->addWidget(m_sidebar);
    layout->addWidget(new SettingsDivider(Qt::Vertical, this));
    m_detail = new QScrollArea(this);
    m_detail->setObjectName(QStringLiteral("SettingsDetail"));
    m_detail->setFrameShape(QFrame::NoFrame);
    m_detail->setWidgetResizable(true);
    m_detail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_detail->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Together with the unfilled page this lets the canvas painted by paintEvent show through.
    m_detail->viewport()->setAutoFillBackground(false);
    layout->addWidget(m_detail, 1);
    showPage();
}

void SettingsView::fillSidebar() {
    const QSignalBlocker blocker(m_sidebar);
    m_sidebar->clear();
    for (SettingsModule module : SettingsModule::allCases()) {
        auto* item = new QListWidgetItem(SettingsSymbol::icon(module.iconName()), module.title(), m_sidebar);
        item->setData(moduleRole, module.rawValue());
    }
    // Rows follow allCases(), so the index there is the row: keyboard is row 2. After a rebuild
    // this highlights the module that was selected before.
    m_sidebar->setCurrentRow(int(SettingsModule::allCases().indexOf(m_selection)));
}

void SettingsView::select(SettingsModule module) {
    // m_page is a QPointer and turns null if the page is deleted elsewhere; selecting the same
    // module then makes it again.
    if (module == m_selection && m_page)
        return;
    m_selection = module;
    {
        // After a click the row is already right; after a call from code it still has to move,
        // without reporting back to select().
        const QSignalBlocker blocker(m_sidebar);
        m_sidebar->setCurrentRow(int(SettingsModule::allCases().indexOf(module)));
    }
    showPage();
}

// A fresh page for the selection; the previous one is deleted at once with whatever it held.
void SettingsView::showPage() {
    // takeWidget hands ownership back, so the page has to be deleted here; on the first call it is
    // null and the delete does nothing. The old page is gone before the new one is made.
    QWidget* previous = m_detail->takeWidget();
    delete previous;
    // The page maker may be empty or return null; a blank widget then stands in, so m_page is set
    // either way.
    QWidget* page = m_pages ? m_pages(m_selection, m_context) : nullptr;
    if (!page)
        page = new QWidget;
    m_page = page;
    m_detail->setWidget(page);
    // The scroll area fills its widget's background; the canvas shows through instead.
    page->setAutoFillBackground(false);
}

void SettingsView::rebuildForLanguage() {
    ++m_languageRevision;
    auto* layout = this->layout();
    // Deleting a layout item does not delete its widget, hence both deletes. The scroll area takes
    // the page with it. build() must follow, since m_sidebar and m_detail still point at the
    // deleted widgets.
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_page = nullptr;
    build();
}

// Hides QWidget::close() and leaves the widget as it is; closing is up to the callback, and
// without one nothing happens.
void SettingsView::close() {
    if (m_context.operations.onClose)
        m_context.operations.onClose();
}

void SettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_didReportSize)
        return;
    // Set before the callback, so a show event caused by the resize does not ask again.
    m_didReportSize = true;
    if (m_context.operations.onPreferredSizeChange)
        m_context.operations.onPreferredSizeChange(preferredHeight);
}

void SettingsView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), AppColor::canvas(palette()));
}
