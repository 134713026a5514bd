/*
 * Keeps the launcher's background in step with the settings, the display traits and the picture
 * sources. choose() compares what branch() asks for with what is shown, starts the fade where they
 * differ and refreshes the two picture views. Pictures are painted by those child views, glass and
 * gradient by paintEvent() from a two-slot cache. That cache must be emptied when something other
 * than size or scale changes its look, such as opacity, traits or palette.
 */
#include "Features/Launcher/Presentation/LauncherBackdrop.h"

#include "Features/Settings/Data/BackgroundImageLibrary.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/NotificationCenter.h"
#include "Host/ScreenHost.h"
#include "Host/X11RootWatcher.h"
#include "Platform/DesignSystem/AppColor.h"
#include "Platform/DesignSystem/AppMotion.h"
#include "Platform/DesignSystem/GlassPainter.h"
#include "Platform/IconRendering/RasterScale.h"
#include "Platform/Media/BackgroundImageView.h"
#include "Platform/Media/SystemWallpaperProvider.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QWindow>

#include <cmath>

namespace LauncherBackdropPolicy {

bool showsSystemWallpaper(bool isFullscreen, BackgroundStyle style, bool isAvailable) {
    return isFullscreen && style == BackgroundStyle::system && isAvailable;
}

bool showsCustomImage(bool isFullscreen, BackgroundStyle style, bool hasImage) {
    return isFullscreen && style == BackgroundStyle::custom && hasImage;
}

} // namespace LauncherBackdropPolicy

namespace {

BackgroundStyle styleValue(const QString& raw) {
    return BackgroundStyle::fromRawValue(raw).value_or(BackgroundStyle::glass);
}

bool wantsPicture(BackgroundStyle style) {
    return style == BackgroundStyle::system || style == BackgroundStyle::custom;
}

} // namespace

LauncherBackdrop::LauncherBackdrop(LauncherPreferences& preferences, DisplayTraits traits, QWidget* parent)
    : QWidget(parent)
    , m_preferences(preferences)
    , m_traits(traits) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Children of this widget, which deletes them with itself.
    for (BackgroundImageView*& picture : m_pictures) {
        picture = new BackgroundImageView(this);
        picture->hide();
    }
    // The views' opacity and the painted branches both follow the fade, so each step has to
    // refresh both.
    m_fade.onChange = [this](const double&) {
        updatePictures();
        update();
    };
    connect(&preferences, &LauncherPreferences::backgroundStyleChanged, this, [this](const QString& style) {
        // The desktop picture's path is read on choosing its style, and the refresh then calls
        // choose(). Leaving the style keeps the path, so the picture can still fade out.
        if (styleValue(style) == BackgroundStyle::system)
            refreshSystemWallpaper();
        else
            choose(true);
    });
    connect(&preferences, &LauncherPreferences::backgroundBlurChanged, this,
            &LauncherBackdrop::updatePictures);
    connect(&preferences, &LauncherPreferences::materialOpacityChanged, this, [this] {
        // The opacity is drawn into the cached glass, and image() compares only size and scale.
        m_images[0] = m_images[1] = QImage();
        update();
    });
    // Both are equal and the fade stands at 1, so nothing fades in at the start. With no sources
    // yet, a picture style in full screen starts on the gradient.
    m_shown = m_previous = branch();
    updatePictures();
}

LauncherBackdrop::~LauncherBackdrop() = default;

void LauncherBackdrop::setSources(Sources sources) {
    // The picture sources are not owned and are read again later, so they must outlive the
    // backdrop.
    m_sources = sources;
    if (BackgroundImageLibrary* library = sources.backgroundImages) {
        NotificationCenter::defaultCenter().addObserver(
            library->didChangeNotification(), this,
            [this](const Notification&) { refreshBackgroundImage(); });
    }
    if (sources.screens)
        connect(sources.screens, &ScreenHost::screensChanged, this,
                &LauncherBackdrop::refreshSystemWallpaper);
    if (sources.rootWatcher)
        connect(sources.rootWatcher, &X11RootWatcher::currentDesktopChanged, this,
                &LauncherBackdrop::refreshSystemWallpaper);
    refreshBackgroundImage();
    refreshSystemWallpaper();
}

void LauncherBackdrop::setDisplayTraits(DisplayTraits traits) {
    if (traits == m_traits)
        return;
    m_traits = traits;
    // Full screen makes the glass square, which image() does not check.
    m_images[0] = m_images[1] = QImage();
    choose(true);
}

// Works out the branch from settings, traits and sources, not from what is shown. With the system
// style and no path, full screen gives the gradient and a window gives glass.
LauncherBackdrop::Branch LauncherBackdrop::branch() const {
    const BackgroundStyle style = styleValue(m_preferences.backgroundStyle());
    const bool isFullscreen = m_traits.isFullscreen();
    const bool wallpaperAvailable =
        m_sources.systemWallpaper && m_sources.systemWallpaper->isAvailable() && m_systemWallpaperURL;
    if (LauncherBackdropPolicy::showsSystemWallpaper(isFullscreen, style, wallpaperAvailable))
        return Branch::systemWallpaper;
    if (LauncherBackdropPolicy::showsCustomImage(isFullscreen, style, m_customImageURL.has_value()))
        return Branch::customImage;
    return isFullscreen && wantsPicture(style) ? Branch::gradient : Branch::glass;
}

double LauncherBackdrop::effectiveBlur() const {
    const double setting = m_preferences.backgroundBlur();
    // std::clamp would let NaN through, so it becomes 0 first. A setting of 0.2 gives 0.2 for
    // glass but 0.35 for a picture style; 1.4 gives 1.
    const double blur = std::isfinite(setting) ? std::clamp(setting, 0.0, 1.0) : 0.0;
    return wantsPicture(styleValue(m_preferences.backgroundStyle())) ? std::max(blur, minimumPictureBlur)
                                                                     : blur;
}

void LauncherBackdrop::refreshBackgroundImage() {
    if (!m_sources.backgroundImages)
        return;
    m_customImageURL = m_sources.backgroundImages->imageURL();
    m_imageVersion = m_sources.backgroundImages->version();
    choose(true);
}

void LauncherBackdrop::refreshSystemWallpaper() {
    if (!m_sources.systemWallpaper)
        return;
    // Raised even where the path stays the same, so a file replaced in place reaches the view as a
    // new version.
    ++m_systemWallpaperVersion;
    // Reading the desktop picture may start a helper process: it is read only while the style shows
    // it, and again when that style is chosen.
    m_systemWallpaperURL.reset();
    if (styleValue(m_preferences.backgroundStyle()) == BackgroundStyle::system) {
        // There is no handle until the native window exists; the primary screen stands in until
        // then.
        const QWindow* handle = window()->windowHandle();
        const QScreen* screen =
            handle && handle->screen() ? handle->screen() : QGuiApplication::primaryScreen();
        const std::optional<QString> url = m_sources.systemWallpaper->imageURL(screen);
        // A path without a file counts as no picture, which leads branch() to the gradient in full
        // screen.
        m_systemWallpaperURL = url && QFileInfo::exists(*url) ? url : std::nullopt;
    }
    choose(true);
}

// Any branch but customImage lands on slot 0, so callers must pass a picture branch.
BackgroundImageView& LauncherBackdrop::pictureView(Branch branch) const {
    return *m_pictures[branch == Branch::customImage ? 1 : 0];
}

QColor LauncherBackdrop::wallpaperScrim(bool isDark) {
    return QColor::fromRgbF(0, 0, 0, isDark ? 0.28f : 0.12f);
}

void LauncherBackdrop::choose(bool animated) {
    const Branch next = branch();
    if (next != m_shown) {
        // Both are set before the fade is touched, so a fade step already sees the new pair. A
        // switch during a fade starts again from 0, with the branch then fading in as the outgoing
        // one.
        m_previous = m_shown;
        m_shown = next;
        if (animated) {
            m_fade.set(0);
            m_fade.animate(1, AppMotion::backgroundSwitch);
        } else {
            m_fade.set(1);
        }
    }
    // Needed without a switch too: the path, version or blur may have changed under the same
    // branch.
    updatePictures();
    update();
}

// Each picture view follows its source and is shown while its branch is shown or fading out.
void LauncherBackdrop::updatePictures() {
    const double progress = m_fade.value();
    const QColor scrim = wallpaperScrim(AppColor::isDark(palette()));
    for (const Branch branch : {Branch::systemWallpaper, Branch::customImage}) {
        BackgroundImageView& picture = pictureView(branch);
        const bool isSystem = branch == Branch::systemWallpaper;
        picture.setURL(isSystem ? m_systemWallpaperURL : m_customImageURL);
        picture.setVersion(isSystem ? m_systemWallpaperVersion : m_imageVersion);
        picture.setBlur(effectiveBlur());
        picture.setScrim(scrim);
        // m_previous keeps its value after the fade, so only progress reaching 1 hides that view.
        // At 0.25 the old picture has opacity 0.75 and the new one 0.25.
        const bool isFadingOut = branch == m_previous && progress < 1;
        picture.setOpacity(branch == m_shown ? progress : isFadingOut ? 1 - progress : 0);
        picture.setGeometry(rect());
        picture.setVisible(branch == m_shown || isFadingOut);
    }
}

QImage LauncherBackdrop::render(Branch branch, QSizeF size, double scale, bool isFullscreen,
                                double materialOpacity) {
    QImage image = RasterScale::canvas(size, scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(QPointF(0, 0), size);
    if (branch == Branch::glass) {
        const double radius = isFullscreen ? 0 : windowCornerRadius;
        GlassPainter::paintGlass(painter, rect, AppCornerShape(AppCornerRole::panel, radius),
                                 GlassStyle{materialOpacity, 24});
    } else {
        const bool dark = AppColor::isDark();
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        gradient.setColorAt(0, dark ? QColor::fromRgbF(0.09f, 0.12f, 0.19f)
                                    : QColor::fromRgbF(0.94f, 0.96f, 0.99f));
        gradient.setColorAt(1, dark ? QColor::fromRgbF(0.02f, 0.03f, 0.06f)
                                    : QColor::fromRgbF(0.85f, 0.89f, 0.96f));
        painter.fillRect(rect, gradient);
    }
    return image;
}

const QImage& LauncherBackdrop::image(Branch branch) {
    // One slot each for glass and gradient lets a fade between them draw its frames without
    // rendering again.
    QImage& cached = m_images[branch == Branch::glass ? 0 : 1];
    const double scale = devicePixelRatioF();
    if (cached.isNull() || cached.deviceIndependentSize() != QSizeF(size()) ||
        cached.devicePixelRatio() != scale)
        cached = render(branch, size(), scale, m_traits.isFullscreen(), m_preferences.materialOpacity());
    return cached;
}

// A picture paints itself in its own view; until it has a bitmap the gradient stands in for it.
void LauncherBackdrop::paintBranch(QPainter& painter, Branch branch, double opacity) {
    if (isPicture(branch)) {
        // The child view paints above this widget with its own opacity, so nothing is drawn here.
        if (pictureView(branch).shownBitmap())
            return;
        branch = Branch::gradient;
    }
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), image(branch));
}

void LauncherBackdrop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double progress = m_fade.value();
    if (progress < 1 && m_previous != m_shown)
        paintBranch(painter, m_previous, 1 - progress);
    paintBranch(painter, m_shown, progress);
}

void LauncherBackdrop::resizeEvent(QResizeEvent*) {
    // The cache needs no emptying: image() sees the new size at the next paint.
    for (BackgroundImageView* picture : m_pictures)
        picture->setGeometry(rect());
    update();
}

void LauncherBackdrop::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        // The colours are drawn into the images and the scrim, so both are made anew.
        m_images[0] = m_images[1] = QImage();
        updatePictures();
        update();
    }
    QWidget::changeEvent(event);
}
