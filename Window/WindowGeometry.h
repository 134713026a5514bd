#pragma once

#include "Host/ScreenHost.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where the launcher window goes: which screen, and what rectangle on it. All rectangles are in Qt's
// global coordinates (y grows downwards); the one place where that differs from a y-up reading of
// the rules is keptInside, which lets the top edge win for a window taller than the visible frame.
namespace WindowGeometry {

// The content aspect ratio of window mode, and the size of a window that has no saved size.
inline constexpr QSize windowModeAspectRatio{844, 638};
inline constexpr QSize defaultWindowSize{844, 638};
inline constexpr QSize minimumContentSize{800, 600};

// The first screen whose frame contains the pointer.
std::optional<HostScreen> activeScreen(const ScreenHost& screens);

// The screen holding the window's centre; else the screen the window was last placed on, if it is
// still attached; else the primary screen.
std::optional<HostScreen> screen(const ScreenHost& screens, QRect windowFrame,
                                 const QString& windowScreenName);

// Each side within 1 point of the screen's frame, or each within 1 point of its visible frame.
bool isFullscreenSized(QRect rect, const HostScreen& screen);

// The saved size (else the default size), at least `minimumSize` and at most the visible frame,
// centred on the screen's full frame and then moved into the visible frame where it would lie under
// a panel. The saved origin is never used.
QRect centeredRect(const HostScreen& screen, std::optional<QRect> savedFrame, QSize minimumSize);

// `rect` moved into `visible`: a rect wider than it is aligned to its right edge, one taller than it
// to its top edge.
QRect keptInside(QRect rect, QRect visible);

// Where a resized window goes to stay centred on the visible frame.
QPoint recenteredOrigin(QRect frame, QRect visible);

} // namespace WindowGeometry
