#include "Platform/Media/SystemWallpaperProvider.h"

#include "Host/DesktopPicture.h"

// One picture serves every screen, so the screen's own and the main screen's are the same file.
std::optional<QString> DesktopSystemWallpaperProvider::imageURL(const QScreen*) const {
    return DesktopPicture::imageFile();
}
