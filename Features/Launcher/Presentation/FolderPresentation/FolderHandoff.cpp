/*
 * Blends linearly between two clamped ends: progress 0.95 gives a flight alpha near 0.5.
 */
#include "Features/Launcher/Presentation/FolderPresentation/FolderHandoff.h"

#include <algorithm>

double FolderHandoff::ramp(double x, double a, double b) {
    return std::clamp((x - a) / (b - a), 0.0, 1.0);
}

double FolderHandoff::flightAlpha(double progress) {
    return 1 - ramp(progress, 0.9, 1.0);
}
