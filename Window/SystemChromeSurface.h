#pragma once

#include <QHashFunctions>

// Surfaces of the program that, while visible, keep the Dock and the menu bar shown.
enum class SystemChromeSurface { settings, dockPopup };

inline size_t qHash(SystemChromeSurface surface, size_t seed = 0) {
    return qHash(int(surface), seed);
}
