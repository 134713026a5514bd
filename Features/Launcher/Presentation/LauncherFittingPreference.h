#pragma once

#include "Features/Launcher/Domain/LauncherLayout.h"

// The process-wide cell fitting of the launcher grid: "uniform" when the environment variable
// KORVEL_FIT says exactly that, else when the user default "KorvelFitStrategy" does, else standard.
// Read once, on first use.
namespace LauncherFittingPreference {

LauncherLayout::CellFitting current();
LauncherLayout::CellFitting resolve();

} // namespace LauncherFittingPreference
