#pragma once

#include "Features/Settings/Public/AppIconMode.h"
#include "Host/IconImage.h"
#include "Platform/DesignSystem/FolderCellSpec.h"

#include <QImage>
#include <QList>
#include <QRectF>

#include <optional>

// Draws the program's icon: up to nine app icons in a 3 x 3 grid on a light or dark plate, or on none,
// on a canvas of 1024 points (Qt's coordinates: y grows downwards, slot 0 is the top-left one). Pure
// drawing into QImage: callable from any thread, except appIcon() and plateImage(), which read the
// bundle.
namespace AppIconComposer {

inline constexpr double canvasSide = 1024;
// The icon box whose glass plate the plate fills.
inline constexpr double plateIconBox = 1030;

// (100, 100, 824, 824): the plate, centred.
QRectF plateRect();
// The preview grid of a folder icon of the plate's icon box: tiles of 640 / 3, no spacing, padding 92.
FolderCellSpec::PreviewMetrics slotMetrics();
// Slot i (0 to 8) row by row from the top left: x = 192 + column x 640/3, y = 192 + row x 640/3.
QRectF slotRect(int index);

// The program's own icon: the workspace's icon of its bundle; decoded at the canvas's size.
IconImage appIconSource();
QImage appIcon();
// "AppIconPlateLight" for the default and light modes, "AppIconPlateDark" for dark, none for
// transparent or when the bundle has no such picture.
std::optional<QImage> plateImage(AppIconMode mode);
// A composing mode: the plate alone (the given one, else the mode's); the default mode: appIcon().
std::optional<QImage> staticIcon(AppIconMode mode, double pointSize, const std::optional<QImage>& plate);
// The plate and the slot images (the first nine) at `pointSize`; none when the mode does not compose,
// no slot holds an image or the bitmap cannot be made.
std::optional<QImage> compose(const QList<std::optional<QImage>>& slots, AppIconMode mode,
                              const std::optional<QImage>& plate, double pointSize);

} // namespace AppIconComposer
