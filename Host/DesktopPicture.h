#pragma once

#include <QString>

#include <optional>

// The desktop picture, as a local file path. The desktops this runs on keep one picture for all
// screens.
namespace DesktopPicture {

std::optional<QString> imageFile();

} // namespace DesktopPicture
