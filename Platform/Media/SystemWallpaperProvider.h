#pragma once

#include <QString>

#include <optional>

class QScreen;

// Whether the desktop picture may be offered as a background, and where its file is.
class SystemWallpaperProviding {
public:
    virtual ~SystemWallpaperProviding() = default;
    virtual bool isAvailable() const = 0;
    // The picture of `screen`, else that of the main screen; none when neither has one.
    virtual std::optional<QString> imageURL(const QScreen* screen) const = 0;
};

// Reads the desktop's own picture.
class DesktopSystemWallpaperProvider final : public SystemWallpaperProviding {
public:
    bool isAvailable() const override { return true; }
    std::optional<QString> imageURL(const QScreen* screen) const override;
};

// Offers no picture.
class UnavailableSystemWallpaperProvider final : public SystemWallpaperProviding {
public:
    bool isAvailable() const override { return false; }
    std::optional<QString> imageURL(const QScreen*) const override { return std::nullopt; }
};
