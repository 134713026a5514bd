#pragma once

#include "Platform/Animation/MotionCurve.h"

// The shared animations, so that every surface moves alike.
namespace AppMotion {

// Folder tiles, the grid item button's icon slot, the Dock popup pager.
inline constexpr MotionCurve selection = MotionCurve::spring({0.28, 0.75});
// The launcher's content reveal after the window shows.
inline constexpr MotionCurve entrance = MotionCurve::spring({0.22, 1.0});
// Moving items between pages, drops and reorders, grid cells and pages, collection rows.
inline constexpr MotionCurve reorder = MotionCurve::spring({0.444, 0.601});
// Expanding and collapsing a library card.
inline constexpr MotionCurve disclosure = MotionCurve::spring({0.42, 0.86});
// The folder title's fade during the folder flight.
inline constexpr MotionCurve folderTitleFade = MotionCurve::timed(BezierCurve::easeInOut(), 0.2);
// Folder edits: create, add, move, remove, dissolve.
inline constexpr MotionCurve easeStandard = MotionCurve::timed(BezierCurve::easeInOut(), 0.3);
// The drag overlay's combine fly icon, library cards.
inline constexpr MotionCurve overlayDismiss = MotionCurve::timed(BezierCurve::easeIn(), 0.28);
// Switching the launcher backdrop.
inline constexpr MotionCurve backgroundSwitch = MotionCurve::timed(BezierCurve::easeInOut(), 0.18);
// The launcher view's changes when an item is tapped and when a folder closes.
inline constexpr MotionCurve dim = MotionCurve::timed(BezierCurve::easeInOut(), 0.28);

} // namespace AppMotion
