/*
 * Shows a capsule-shaped search field and keeps it in step with the launcher's state. Typed text
 * reaches the state after a delay that restarts at each edit, while clearing writes at once; a
 * changed search text in the state flows back into the field. Commits still waiting are cancelled
 * when the bar is cleared, reset or hidden, so that old text cannot arrive late. The placeholder
 * follows the page shown, and the shadow is painted from a cached image.
 */
#include "Features/Launcher/Presentation/Search/LauncherSearchBar.h"

#include "Features/Launcher/Presentation/Grid/LauncherPageSlicer.h"
#include "Features/Launcher/Presentation/LauncherViewModel.h"
#include "Features/Launcher/Presentation/Search/LauncherSearchField.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Bundle.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/Media/BackgroundImageBlurRenderer.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPathStroker>

#include <cmath>

namespace {

constexpr double sideMargin = 16;
constexpr double spacing = 10;
constexpr double glyphSize = 14;
constexpr double shadowOpacity = 0.16;
constexpr double shadowRadius = 12;
constexpr double shadowOffsetY = 4;

// The magnifying glass before the field, in the secondary text colour.
class SearchGlyph : public QWidget {
public:
    explicit SearchGlyph(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(int(glyphSize), int(glyphSize));
        // Clicks on the glyph go to the bar beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(AppColor::textSecondary(palette()), 2);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const QRectF lens(1, 1, 9.5, 9.5);
        painter.drawEllipse(lens);
        // The lens has its centre at 5.75 and a radius of 4.75. A step of 3.4 both ways is about
        // 4.8 along the diagonal, so the handle starts on the rim.
        const QPointF from = lens.center() + QPointF(3.4, 3.4);
        painter.drawLine(from, QPointF(glyphSize - 1.2, glyphSize - 1.2));
    }
};

// A filled circle with a cross cut out of it, in the tertiary text colour.
class ClearButton : public QAbstractButton {
public:
    explicit ClearButton(QWidget* parent)
        : QAbstractButton(parent) {
        setFixedSize(int(glyphSize), int(glyphSize));
        setCursor(Qt::ArrowCursor);
        // Clicking the button leaves the keyboard focus in the field, so typing can go on after
        // clearing.
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath circle;
        circle.addEllipse(QRectF(0, 0, glyphSize, glyphSize));
        QPainterPath cross;
        // 14 * 0.32 = 4.48, so the cross runs from 4.48 to 9.52 on both axes.
        const double inset = glyphSize * 0.32;
        cross.moveTo(inset, inset);
        cross.lineTo(glyphSize - inset, glyphSize - inset);
        cross.moveTo(glyphSize - inset, inset);
        cross.lineTo(inset, glyphSize - inset);
        QPainterPathStroker stroker;
        stroker.setWidth(1.6);
        stroker.setCapStyle(Qt::RoundCap);
        QColor colour = AppColor::textTertiary(palette());
        // While pressed the colour is half as opaque again, for example 0.5 becomes 0.75, capped
        // at 1.
        if (isDown())
            colour.setAlphaF(std::min(1.0, colour.alphaF() * 1.5));
        // Subtracting the stroked cross leaves a real hole, through which the bar's background
        // shows.
        painter.fillPath(circle.subtracted(stroker.createStroke(cross)), colour);
    }
};

} // namespace

LauncherSearchBar::LauncherSearchBar(LauncherViewModel& appStore, QWidget* parent)
    : QWidget(parent)
    , m_appStore(appStore)
    , m_field(new LauncherSearchField(this))
    , m_clearButton(new ClearButton(this))
    , m_layout(new QHBoxLayout(this)) {
    m_layout->setSpacing(int(spacing));
    m_layout->addWidget(new SearchGlyph(this));
    m_layout->addWidget(m_field, 1);
    m_layout->addWidget(m_clearButton);
    updateMargins();

    // Focus comes by a click or from the launcher, never by activating the window or by Tab.
    m_field->setFocusPolicy(Qt::ClickFocus);
    m_field->setFrame(false);
    m_field->setFont(AppTypography::label(15));
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette fieldPalette = m_field->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    fieldPalette.setColor(QPalette::Text, AppColor::textPrimary(fieldPalette));
    fieldPalette.setColor(QPalette::PlaceholderText, AppColor::textSecondary(fieldPalette));
    m_field->setPalette(fieldPalette);
    m_field->setText(appStore.state().searchText());

    // textEdited comes only from the user's edits, so setText() and clear() never schedule a
    // commit. textChanged comes from both, which the clear button needs.
    connect(m_field, &QLineEdit::textEdited, this, &LauncherSearchBar::scheduleCommit);
    connect(m_field, &QLineEdit::textChanged, this, &LauncherSearchBar::updateClearButton);
    connect(m_field, &LauncherSearchField::focusChanged, this, &LauncherSearchBar::fieldFocusChanged);
    connect(m_clearButton, &QAbstractButton::clicked, this, &LauncherSearchBar::clear);

    LauncherState& state = appStore.state();
    LauncherPreferences& preferences = appStore.preferences();
    connect(&state, &LauncherState::searchTextChanged, this, &LauncherSearchBar::followSearchText);
    connect(&state, &LauncherState::searchResetTriggerChanged, this, &LauncherSearchBar::resetField);
    connect(&state, &LauncherState::openFolderChanged, this, &LauncherSearchBar::updateEnabled);
    // The placeholder depends on whether the library page is shown, and where that page lies
    // depends on the item count, the grid's columns and rows, and which of the two views are on.
    for (auto signal : {&LauncherState::filteredItemsChanged, &LauncherState::currentPageChanged})
        connect(&state, signal, this, &LauncherSearchBar::updatePlaceholder);
    for (auto signal :
         {&LauncherPreferences::showsAppGridChanged, &LauncherPreferences::showsAppLibraryChanged})
        connect(&preferences, signal, this, &LauncherSearchBar::updatePlaceholder);
    for (auto signal : {&LauncherPreferences::gridColumnsChanged, &LauncherPreferences::gridRowsChanged})
        connect(&preferences, signal, this, &LauncherSearchBar::updatePlaceholder);
    connect(&preferences, &LauncherPreferences::materialOpacityChanged, this, [this] { update(); });

    // The field got its text before the connections were made, so the clear button has not heard
    // of it yet. These calls bring the controls in line with the current state once.
    updateEnabled();
    updatePlaceholder();
    updateClearButton();
}

void LauncherSearchBar::setTrailing(QWidget* trailing) {
    // Without this return, passing the current widget again would delete it and then install the
    // dead pointer.
    if (trailing == m_trailing)
        return;
    delete m_trailing;
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        m_layout->addWidget(trailing);
        // setParent() hides a widget, so it has to be shown again explicitly.
        trailing->show();
    }
}

// Hands the trailing widget out without deleting it, which setTrailing() would do. Its Qt parent
// is still this bar until the caller gives it another, so until then it is destroyed along with
// the bar.
QWidget* LauncherSearchBar::takeTrailing() {
    QWidget* trailing = m_trailing;
    if (trailing)
        m_layout->removeWidget(trailing);
    m_trailing = nullptr;
    return trailing;
}

void LauncherSearchBar::setBarHeight(double height) {
    // Written as !(height > 0) so that NaN is rejected together with zero and negative heights.
    if (height == m_barHeight || !(height > 0))
        return;
    m_barHeight = height;
    updateMargins();
    m_shadow = QImage();
    update();
}

// Adds room for the shadow on each side of the capsule; barRect() takes the same margin off again.
// The widget is not resized here, so a new bar height shows only once the caller applies this
// size.
QSize LauncherSearchBar::sizeForBarWidth(double barWidth) const {
    return QSize(int(std::lround(barWidth + 2 * shadowMargin)),
                 int(std::lround(m_barHeight + 2 * shadowMargin)));
}

QRectF LauncherSearchBar::barRect() const {
    return QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
}

void LauncherSearchBar::updateMargins() {
    const int vertical = int(std::lround(shadowMargin));
    // The extra side margin keeps the glyph and the trailing widget away from the capsule's round
    // ends.
    const int horizontal = int(std::lround(shadowMargin + sideMargin));
    m_layout->setContentsMargins(horizontal, vertical, horizontal, vertical);
}

QString LauncherSearchBar::text() const {
    return m_field->text();
}

// The field's focus within its window: it comes back with the window when the window is activated.
bool LauncherSearchBar::isFieldFocused() const {
    return window()->focusWidget() == m_field;
}

void LauncherSearchBar::setFieldFocused(bool focused) {
    if (focused)
        m_field->setFocus(Qt::OtherFocusReason);
    else if (isFieldFocused())
        m_field->clearFocus();
}

bool LauncherSearchBar::isComposing() const {
    return m_field->isComposing();
}

// Each edit replaces the waiting commit, so a quick run of keystrokes writes the state once, with
// the last text. The work item holds its own copy of the text.
void LauncherSearchBar::scheduleCommit(const QString& text) {
    cancelCommit();
    m_commitWork = DispatchWorkItem::make([this, text] {
        m_commitWork.reset();
        m_appStore.state().setSearchText(text);
    });
    DispatchQueue::main().asyncAfter(commitDelay, this, m_commitWork);
}

void LauncherSearchBar::cancelCommit() {
    if (!m_commitWork)
        return;
    m_commitWork->cancel();
    m_commitWork.reset();
}

void LauncherSearchBar::clear() {
    // A commit still waiting would otherwise write the old text back after the field was emptied.
    cancelCommit();
    m_field->clear();
    m_appStore.state().setSearchText(QString());
}

void LauncherSearchBar::followSearchText() {
    const QString& text = m_appStore.state().searchText();
    // After a commit of typed text both sides are equal. Skipping setText() then matters, because
    // it would move the cursor to the end while the user edits in the middle.
    if (m_field->text() != text)
        m_field->setText(text);
}

// Empties the field without writing the state, unlike clear(); the request came from the state
// itself.
void LauncherSearchBar::resetField() {
    cancelCommit();
    m_field->clear();
}

void LauncherSearchBar::updateEnabled() {
    // No search can be typed while a folder is open.
    m_field->setEnabled(!m_appStore.state().openFolder().has_value());
}

// The library page follows the grid's pages, and pages count from 0. With 35 items per page, 71
// items need (71 + 34) / 35 = 3 pages, 0 to 2, so page 3 is the library. An empty grid still takes
// one page, which puts the library on page 1. Without the grid, the library is the only page.
bool LauncherSearchBar::isOnLibraryPage() const {
    const LauncherPreferences& preferences = m_appStore.preferences();
    if (!preferences.showsAppLibrary())
        return false;
    if (!preferences.showsAppGrid())
        return true;
    // The lower limit of 1 keeps the division below from dividing by zero.
    const int perPage = std::max(1, preferences.itemsPerPage());
    const int count = int(m_appStore.state().filteredItems().size());
    const int pages = std::max(1, (count + perPage - 1) / perPage);
    return m_appStore.state().currentPage() >= pages;
}

QString LauncherSearchBar::placeholderKey() const {
    return isOnLibraryPage() ? QStringLiteral("SearchAppLibrary") : QStringLiteral("Search");
}

void LauncherSearchBar::updatePlaceholder() {
    m_field->setPlaceholderText(Bundle::main().localizedString(placeholderKey(), QString()));
}

void LauncherSearchBar::updateClearButton() {
    m_clearButton->setVisible(!m_field->text().isEmpty());
}

void LauncherSearchBar::showEvent(QShowEvent*) {
    // Hiding drops a commit that was still waiting, so the field may hold text the state never
    // received. On showing, the state's text wins.
    followSearchText();
}

void LauncherSearchBar::hideEvent(QHideEvent*) {
    cancelCommit();
}

void LauncherSearchBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void LauncherSearchBar::resizeEvent(QResizeEvent*) {
    m_shadow = QImage();
}

// The capsule's shadow, blurred once for the widget's size and scale.
const QImage& LauncherSearchBar::shadowImage() {
    const double scale = devicePixelRatioF();
    const QSize pixels(int(std::lround(width() * scale)), int(std::lround(height() * scale)));
    // The size is compared in pixels, so a move to a screen with another scale rebuilds the image
    // too: 300 x 80 points are 600 x 160 pixels at scale 2.
    if (!m_shadow.isNull() && m_shadow.size() == pixels)
        return m_shadow;
    QImage source(pixels, QImage::Format_ARGB32_Premultiplied);
    source.fill(Qt::transparent);
    {
        // The scope ends the painter before the blur reads the image.
        QPainter painter(&source);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        // The black shape lies 4 points below the capsule. It is drawn opaque here, and
        // paintEvent() applies the shadow's opacity.
        const QRectF bar = barRect().translated(0, shadowOffsetY);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(bar, bar.height() / 2, bar.height() / 2);
    }
    // The blur works in pixels, so the 6 points are scaled first, giving 12 at scale 2. Without a
    // positive kernel the sharp shape is used as it is.
    const int kernel = BackgroundImageBlurRenderer::kernelSide(shadowRadius / 2 * scale);
    QImage pass;
    QImage result;
    std::vector<quint32> scratch;
    if (kernel > 0) {
        BackgroundImageBlurRenderer::boxBlur(source, kernel, pass, result, scratch);
        m_shadow = result;
    } else {
        m_shadow = source;
    }
    // With the ratio set, drawImage() covers the widget's size in points instead of one point per
    // pixel. This also has to be done on the blurred result, not only on the source.
    m_shadow.setDevicePixelRatio(scale);
    return m_shadow;
}

void LauncherSearchBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The reduced opacity is for the shadow alone and is set back to 1 before the glass, which is
    // painted over it.
    painter.setOpacity(shadowOpacity);
    painter.drawImage(QPointF(0, 0), shadowImage());
    painter.setOpacity(1);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = barRect();
    GlassStyle style;
    style.materialOpacity = m_appStore.preferences().materialOpacity();
    // A radius of half the bar's height makes the ends full half circles, matching the shape of
    // the shadow.
    GlassPainter::paintGlass(painter, bar, AppCornerShape(AppCornerRole::control, bar.height() / 2), style,
                             palette());
}
