#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Where a view is drawn: over the whole screen, in the launcher window, or in the Dock popup. Views
// receive it at construction; the default is full screen.
struct DisplayTraits {
    enum class Surface { fullscreen, window, pop };

    Surface surface = Surface::fullscreen;

    bool isFullscreen() const { return surface == Surface::fullscreen; }

    // "fullscreen", "window", "pop".
    static QString rawValue(Surface surface);
    static std::optional<Surface> surfaceFromRawValue(QStringView raw);

    friend bool operator==(const DisplayTraits&, const DisplayTraits&) = default;
};
