/*
 * Converts surfaces to text and back, with the strings held only in rawValue.
 */
#include "Platform/DesignSystem/DisplayTraits.h"

QString DisplayTraits::rawValue(Surface surface) {
    switch (surface) {
    case Surface::fullscreen:
        return QStringLiteral("fullscreen");
    case Surface::window:
        return QStringLiteral("window");
    case Surface::pop:
        return QStringLiteral("pop");
    }
    return {};
}

std::optional<DisplayTraits::Surface> DisplayTraits::surfaceFromRawValue(QStringView raw) {
    // A new surface must join this list as well as the switch above, or its text will not be
    // recognised.
    for (Surface surface : {Surface::fullscreen, Surface::window, Surface::pop}) {
        if (raw == rawValue(surface))
            return surface;
    }
    return std::nullopt;
}
