#pragma once

#include "Features/Launcher/Public/BackgroundStyle.h"
#include "Platform/Animation/AnimatedValue.h"
#include "Platform/DesignSystem/DisplayTraits.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class BackgroundImageLibrary;
class BackgroundImageView;
class LauncherPreferences;
class ScreenHost;
class SystemWallpaperProviding;
class X11RootWatcher;

// When the backdrop shows a picture: only in full screen, only for the style that names it, only
// when there is one.
namespace LauncherBackdropPolicy {
bool showsSystemWallpaper(bool isFullscreen, BackgroundStyle style, bool isAvailable);
bool showsCustomImage(bool isFullscreen, BackgroundStyle style, bool hasImage);
} // namespace LauncherBackdropPolicy

// What the launcher draws behind its content: in full screen the desktop picture or the custom
// picture, blurred under a scrim, or an opaque gradient where a picture is wanted but missing; else
// clear glass (square in full screen, rounded in the window). Glass and gradient are drawn once into a
// window-size image; each picture is a BackgroundImageView of its own. Switching branches
// cross-fades the two. The pictures are read again when the library posts its change, when the
// screens change and when the current desktop changes.
class LauncherBackdrop : public QWidget {
    Q_OBJECT

public:
    enum class Branch { glass, gradient, systemWallpaper, customImage };

    // Where the pictures come from and what makes them be read again; all optional.
    struct Sources {
        BackgroundImageLibrary* backgroundImages = nullptr;
        const SystemWallpaperProviding* systemWallpaper = nullptr;
        ScreenHost* screens = nullptr;
        X11RootWatcher* rootWatcher = nullptr;
    };

    static constexpr double windowCornerRadius = 30;
    static constexpr double minimumPictureBlur = 0.35;

    LauncherBackdrop(LauncherPreferences& preferences, DisplayTraits traits, QWidget* parent = nullptr);
    ~LauncherBackdrop() override;

    // Connects the sources and reads both pictures.
    void setSources(Sources sources);
    void setDisplayTraits(DisplayTraits traits);
    Branch branch() const;
    bool isFading() const { return m_fade.isAnimating(); }
    // The blur a picture is drawn with: at least minimumPictureBlur for the picture styles.
    double effectiveBlur() const;

    void refreshBackgroundImage();
    void refreshSystemWallpaper();
    const std::optional<QString>& customImageURL() const { return m_customImageURL; }
    const std::optional<QString>& systemWallpaperURL() const { return m_systemWallpaperURL; }
    int systemWallpaperVersion() const { return m_systemWallpaperVersion; }
    // The view of a picture branch.
    BackgroundImageView& pictureView(Branch branch) const;

    // Black at 0.28 in dark appearance, 0.12 in light.
    static QColor wallpaperScrim(bool isDark);
    // Glass or gradient drawn at `size` points and `scale` pixels per point.
    static QImage render(Branch branch, QSizeF size, double scale, bool isFullscreen, double materialOpacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static bool isPicture(Branch branch) {
        return branch == Branch::systemWallpaper || branch == Branch::customImage;
    }
    void choose(bool animated);
    void updatePictures();
    const QImage& image(Branch branch);
    void paintBranch(QPainter& painter, Branch branch, double opacity);

    LauncherPreferences& m_preferences;
    DisplayTraits m_traits;
    Sources m_sources;
    std::optional<QString> m_customImageURL;
    int m_imageVersion = 0;
    std::optional<QString> m_systemWallpaperURL;
    int m_systemWallpaperVersion = 0;
    Branch m_shown = Branch::glass;
    Branch m_previous = Branch::glass;
    QImage m_images[2];
    BackgroundImageView* m_pictures[2];
    AnimatedValue<double> m_fade{1};
};
