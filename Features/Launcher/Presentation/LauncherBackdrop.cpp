#include "Features/Launcher/Presentation/LauncherBackdrop.h"

#include "Features/Launcher/Public/BackgroundStyle.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/DesignSystem/GlassPainter.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

LauncherBackdrop::LauncherBackdrop(LauncherPreferences& preferences, DisplayTraits traits, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_traits(traits) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade.onChange = [this](const double&) { update(); };
    auto invalidate = [this] {
        m_images[0] = m_images[1] = QImage();
        choose(true);
    };
    connect(&preferences, &LauncherPreferences::backgroundStyleChanged, this, [this] { choose(true); });
    connect(&preferences, &LauncherPreferences::materialOpacityChanged, this, invalidate);
    m_shown = m_previous = branch();
}

void LauncherBackdrop::setDisplayTraits(DisplayTraits traits) {
    if (traits == m_traits)
        return;
    m_traits = traits;
    m_images[0] = m_images[1] = QImage();
    choose(true);
}

LauncherBackdrop::Branch LauncherBackdrop::branch() const {
    const BackgroundStyle style = m_preferences.backgroundStyleValue();
    const bool wantsPicture = style == BackgroundStyle::system || style == BackgroundStyle::custom;
    return m_traits.isFullscreen() && wantsPicture ? Branch::gradient : Branch::glass;
}

void LauncherBackdrop::choose(bool animated) {
    const Branch next = branch();
    if (next != m_shown) {
        m_previous = m_shown;
        m_shown = next;
        if (animated) {
            m_fade.set(0);
            m_fade.animate(1, AppMotion::backgroundSwitch);
        }
    }
    update();
}

QImage LauncherBackdrop::render(Branch branch, QSizeF size, double scale, bool isFullscreen,
                                double materialOpacity) {
    const QSize pixels(std::max(1, int(std::lround(size.width() * scale))),
                       std::max(1, int(std::lround(size.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(QPointF(0, 0), size);
    if (branch == Branch::gradient) {
        const bool dark = AppColor::isDark();
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, dark ? QColor::fromRgbF(0.09f, 0.12f, 0.19f)
                                    : QColor::fromRgbF(0.94f, 0.96f, 0.99f));
        gradient.setColorAt(1, dark ? QColor::fromRgbF(0.02f, 0.03f, 0.06f)
                                    : QColor::fromRgbF(0.85f, 0.89f, 0.96f));
        painter.fillRect(rect, gradient);
    } else {
        const double radius = isFullscreen ? 0 : windowCornerRadius;
        GlassPainter::paintGlass(painter, rect, AppCornerShape(AppCornerRole::panel, radius),
                                 GlassStyle{materialOpacity, 24});
    }
    return image;
}

const QImage& LauncherBackdrop::image(Branch branch) {
    QImage& cached = m_images[int(branch)];
    const double scale = devicePixelRatioF();
    if (cached.isNull() || cached.deviceIndependentSize() != QSizeF(size()) ||
        cached.devicePixelRatio() != scale)
        cached = render(branch, size(), scale, m_traits.isFullscreen(), m_preferences.materialOpacity());
    return cached;
}

void LauncherBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double progress = m_fade.value();
    if (progress < 1 && m_previous != m_shown) {
        painter.setOpacity(1 - progress);
        painter.drawImage(QPointF(0, 0), image(m_previous));
    }
    painter.setOpacity(progress);
    painter.drawImage(QPointF(0, 0), image(m_shown));
}

void LauncherBackdrop::resizeEvent(QResizeEvent*) {
    update();
}

void LauncherBackdrop::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        m_images[0] = m_images[1] = QImage();
        update();
    }
    QWidget::changeEvent(event);
}
