/*
 * Chooses a screen for the launcher window and computes its rectangle there. centeredRect() and
 * recenteredOrigin() both centre first and then pass the result through keptInside().
 */
#include "Window/WindowGeometry.h"

#include <QtGlobal>

#include <algorithm>

namespace WindowGeometry {

std::optional<HostScreen> activeScreen(const ScreenHost& screens) {
    return screens.screenAtPointer();
}

std::optional<HostScreen> screen(const ScreenHost& screens, QRect windowFrame,
                                 const QString& windowScreenName) {
    const QPoint centre = windowFrame.center();
    for (const HostScreen& candidate : screens.screens()) {
        if (candidate.frame.contains(centre))
            return candidate;
    }
    if (auto own = screens.screenNamed(windowScreenName))
        return own;
    return screens.mainScreen();
}

bool isFullscreenSized(QRect rect, const HostScreen& screen) {
    // Only sizes are compared, so the position of the rectangle plays no part.
    const auto within = [&rect](QSize size) {
        return qAbs(rect.width() - size.width()) <= 1 && qAbs(rect.height() - size.height()) <= 1;
    };
    return within(screen.frame.size()) || within(screen.visibleFrame.size());
}

QRect centeredRect(const HostScreen& screen, std::optional<QRect> savedFrame, QSize minimumSize) {
    const QSize base = savedFrame ? savedFrame->size() : defaultWindowSize;
    const QRect& visible = screen.visibleFrame;
    // The visible frame is applied last and beats the minimum: a minimum of 800 on 700 visible
    // points gives 700.
    const int width = std::min(visible.width(), std::max(base.width(), minimumSize.width()));
    const int height = std::min(visible.height(), std::max(base.height(), minimumSize.height()));
    const QRect centred(screen.frame.x() + (screen.frame.width() - width) / 2,
                        screen.frame.y() + (screen.frame.height() - height) / 2, width, height);
    // With a 1920 by 1080 screen whose visible frame starts at y 40 and is 1040 high, a 1600 by
    // 1040 window is centred at 160, 20 and then moved down to 160, 40.
    return keptInside(centred, visible);
}

QRect keptInside(QRect rect, QRect visible) {
    // The order of min and max decides which edge wins when the rectangle does not fit. A width of
    // 1200 in 1000 points from 0 gives x = -200, while a height of 900 in 700 points from 40 gives
    // y = 40.
    const int x = std::min(std::max(visible.x(), rect.x()), visible.x() + visible.width() - rect.width());
    const int y = std::max(std::min(rect.y(), visible.y() + visible.height() - rect.height()), visible.y());
    return {QPoint(x, y), rect.size()};
}

QPoint recenteredOrigin(QRect frame, QRect visible) {
    const QRect centred(visible.x() + (visible.width() - frame.width()) / 2,
                        visible.y() + (visible.height() - frame.height()) / 2, frame.width(), frame.height());
    return keptInside(centred, visible).topLeft();
}

} // namespace WindowGeometry
