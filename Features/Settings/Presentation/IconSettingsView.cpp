/*
 * Builds the icon settings page once in the constructor and later updates it in place through
 * refresh(). A click on a style button only stores the mode in the preferences; the preference's
 * change signal then calls refresh(), so the outline follows the stored value and not the click.
 * The same refresh() runs when the follow switch changes or the icon controller reports a new
 * icon, because each can alter the composed preview. The two helpers in the anonymous namespace
 * turn an image, or the lack of one, into a pixmap sharp at the screen's pixel ratio.
 */
#include "Features/Settings/Presentation/IconSettingsView.h"

#include "Features/Settings/Presentation/SettingsControls.h"
#include "Features/Settings/Presentation/SettingsFormRow.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/AppIcon/AppIconComposer.h"
#include "Platform/AppIcon/AppIconController.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppCornerShape.h"
#include "Platform/DesignSystem/AppTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int thumbnailSide = 64;
constexpr int previewSide = 160;

// An image drawn into a square of `side` points at the screen's pixel ratio.
QPixmap fitted(const QImage& image, int side, qreal ratio) {
    // The pixmap is allocated in device pixels and then tagged with the ratio, so the painter
    // below works in points. With side 64 and ratio 2 it holds 128 × 128 pixels, while the drawing
    // rectangle stays 64 × 64. The ratio has to be set before the painter is opened, or the image
    // would cover just a quarter of the pixmap.
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new QPixmap has undefined content, so it is cleared before an image with transparent parts
    // is drawn over it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The image is stretched to the whole square whatever its own proportions, so callers pass
    // square images.
    painter.drawImage(QRectF(0, 0, side, side), image);
    return pixmap;
}

// Stands in for the preview when no icon could be composed: a rounded card in the canvas colour,
// with the corners outside the path left transparent. It has the same size as a fitted() pixmap,
// so swapping the two does not move the layout.
QPixmap placeholder(int side, qreal ratio) {
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(AppCornerShape(AppCornerRole::card, 24.0).path(QRectF(0, 0, side, side)),
                     AppColor::canvas());
    return pixmap;
}

} // namespace

IconSettingsView::IconSettingsView(const SettingsContext& context, QWidget* parent)
    : QWidget(parent)
    , m_preferences(context.preferences)
    , m_appIcon(context.appIcon) {
    setObjectName(QStringLiteral("SettingsPage.icon"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    LauncherPreferences& preferences = m_preferences;
    const qreal ratio = devicePixelRatioF();

    SettingsFormSection* icon = form->addSection(settingsText(QStringLiteral("AppIconSectionIcon")));
    m_follow = boundSwitch(QString(), preferences, &LauncherPreferences::appIconFollowsActiveCategory,
                           &LauncherPreferences::setAppIconFollowsActiveCategory,
                           &LauncherPreferences::appIconFollowsActiveCategoryChanged);
    icon->addRow(new SettingsFormRow(settingsText(QStringLiteral("AppIconFollowActiveCategory")), m_follow));

    SettingsFormSection* styles = form->addSection(settingsText(QStringLiteral("AppIconModeTitle")));
    auto* row = new QWidget;
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 4, 0, 4);
    buttons->setSpacing(12);
    for (const AppIconMode mode : AppIconMode::allCases()) {
        auto* button = new QToolButton;
        button->setObjectName(mode.rawValue());
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setAutoRaise(true);
        button->setFont(AppTypography::caption());
        button->setText(mode.title());
        button->setIconSize(QSize(thumbnailSide, thumbnailSide));
        // Each thumbnail is made once for the life of the page.
        // A style without a plate shows an empty, transparent thumbnail above its title.
        const std::optional<QImage> thumbnail =
            AppIconComposer::staticIcon(mode, 128, AppIconComposer::plateImage(mode));
        QImage blank(QSize(128, 128), QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        button->setIcon(QIcon(fitted(thumbnail.value_or(blank), thumbnailSide, ratio)));
        // The preferences object is the connection's context, so the connection ends with the
        // object that the lambda holds by reference. The mode is captured by value because the
        // loop variable is gone when the click arrives.
        connect(button, &QToolButton::clicked, &preferences,
                [&preferences, mode] { preferences.setAppIconMode(mode.rawValue()); });
        // Keyed by the mode's integer value, the same key that refresh() compares and modeButton()
        // looks up.
        m_buttons.insert(int(mode), button);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    styles->addRow(row);

    SettingsFormSection* previewSection = form->addSection(settingsText(QStringLiteral("AppIconPreview")));
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("appIconPreview"));
    m_preview->setFixedSize(previewSide, previewSide);
    auto* holder = new QWidget;
    auto* holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(12, 12, 12, 12);
    holderLayout->addWidget(m_preview, 0, Qt::AlignHCenter);
    previewSection->addRow(holder);

    connect(&preferences, &LauncherPreferences::appIconModeChanged, this, &IconSettingsView::refresh);
    connect(&preferences, &LauncherPreferences::appIconFollowsActiveCategoryChanged, this,
            &IconSettingsView::refresh);
    // The controller may be null; the page then still stores the style, and refresh() shows the
    // placeholder.
    if (m_appIcon)
        connect(m_appIcon, &AppIconController::currentIconChanged, this, &IconSettingsView::refresh);
    // The first call gives the buttons their outline and the label its pixmap, which nothing above
    // has set.
    refresh();
}

// Reads the whole state again from the preferences and the controller, so it may be called by any
// of the signals, in any order and more than once.
void IconSettingsView::refresh() {
    m_outlined = m_preferences.appIconModeValue();
    const QString accent = AppColor::accent(palette()).name();
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const bool outlined = it.key() == int(m_outlined);
        // Buttons that are not chosen keep a 2px border in a transparent colour. Dropping the
        // border instead would change the button's size and shift the row at each choice.
        it.value()->setStyleSheet(
            QStringLiteral("QToolButton { padding: 4px; border-radius: 12px; border: 2px solid %1; }")
                .arg(outlined ? accent : QStringLiteral("transparent")));
        it.value()->setProperty("outlined", outlined);
    }
    // Asks for 320 pixels, which is the 160-point preview at ratio 2, so on such a screen the
    // image is drawn without scaling. No controller and no composed icon both end as an empty
    // optional.
    const std::optional<QImage> composed = m_appIcon ? m_appIcon->previewIcon(m_outlined, 320) : std::nullopt;
    // Stays a null image when nothing was composed, so previewImage() tells a real icon from the
    // placeholder.
    m_previewImage = composed.value_or(QImage());
    const qreal ratio = devicePixelRatioF();
    m_preview->setPixmap(composed ? fitted(*composed, previewSide, ratio) : placeholder(previewSide, ratio));
}
