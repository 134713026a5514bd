/*
 * Lays out one app as icon, text and optional trailing control. The name and path give way when
 * space is short, and the path is shortened again at each resize from the full text kept in m_app.
 */
#include "Features/Settings/Presentation/SettingsAppRow.h"

#include "Features/Settings/Presentation/SettingsControls.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppTypography.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Icons of settings rows are drawn for a 2x display, sharp on every screen up to that.
constexpr double iconScale = 2;

} // namespace

SettingsAppRow::SettingsAppRow(const AppInfo& app, bool showsPath, int iconSize, QWidget* trailing,
                               QWidget* parent)
    : QWidget(parent)
    , m_app(app) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* icon = new QLabel(this);
    icon->setFixedSize(iconSize, iconSize);
    // The image is requested at iconScale times the label's size, and a null result leaves the
    // label blank but still taking up its fixed square.
    const QImage image = IconRasterizer::shared().rasterized(IconSourceResolver::shared().displayIcon(app),
                                                             app.id(), iconSize, iconScale);
    if (!image.isNull()) {
        QPixmap pixmap = QPixmap::fromImage(image);
        // Derives the ratio from the width actually received, so the icon fills the label whatever
        // that is: 36 pixels for a size of 18 gives 2, 18 pixels gives 1.
        pixmap.setDevicePixelRatio(double(pixmap.width()) / iconSize);
        icon->setPixmap(pixmap);
    }
    layout->addWidget(icon);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    m_name = new QLabel(this);
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(AppTypography::body());
    m_name->setText(app.name);
    m_name->setMinimumWidth(0);
    // Ignored drops the text's width from the layout's demands, so a long name is cut off instead
    // of widening the row.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(m_name);
    if (showsPath) {
        m_path = new QLabel(this);
        m_path->setTextFormat(Qt::PlainText);
        m_path->setFont(AppTypography::caption());
        m_path->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The label's text is set in elidePath and may be shortened, so the tooltip carries the
        // whole path.
        m_path->setToolTip(app.url);
        followPalette(m_path, QPalette::WindowText, &AppColor::textSecondary);
        text->addWidget(m_path);
    }
    layout->addLayout(text, 1);
    if (trailing) {
        trailing->setParent(this);
        layout->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

void SettingsAppRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    elidePath();
}

void SettingsAppRow::elidePath() {
    if (!m_path)
        return;
    // Starts from the full path, not the label's current text, so characters come back when the
    // row widens. The new text cannot change the label's width, because its horizontal policy is
    // Ignored.
    m_path->setText(
        m_path->fontMetrics().elidedText(m_app.url, Qt::ElideMiddle, std::max(0, m_path->width())));
}
