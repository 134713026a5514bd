#pragma once

#include "Platform/Animation/AnimatedValue.h"
#include "Platform/DesignSystem/DisplayTraits.h"

#include <QImage>
#include <QWidget>

class LauncherPreferences;

// What the launcher draws behind its content: clear glass (square in full screen, rounded in the
// window), or an opaque gradient where a picture is wanted in full screen. Each branch is drawn once
// into a window-size image; switching branches cross-fades the two images.
class LauncherBackdrop : public QWidget {
    Q_OBJECT

public:
    enum class Branch { glass, gradient };

    static constexpr double windowCornerRadius = 30;

    LauncherBackdrop(LauncherPreferences& preferences, DisplayTraits traits, QWidget* parent = nullptr);

    void setDisplayTraits(DisplayTraits traits);
    Branch branch() const;
    bool isFading() const { return m_fade.isAnimating(); }

    // A branch drawn at `size` points and `scale` pixels per point.
    static QImage render(Branch branch, QSizeF size, double scale, bool isFullscreen, double materialOpacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void choose(bool animated);
    const QImage& image(Branch branch);

    LauncherPreferences& m_preferences;
    DisplayTraits m_traits;
    Branch m_shown = Branch::glass;
    Branch m_previous = Branch::glass;
    QImage m_images[2];
    AnimatedValue<double> m_fade{1};
};
