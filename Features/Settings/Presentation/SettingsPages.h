#pragma once

#include "Features/Settings/Presentation/SettingsContext.h"
#include "Features/Settings/Presentation/SettingsModule.h"

class QWidget;

// The page of each sidebar module, made fresh from the settings context every time the module is
// selected. One line per module: a page registers by being made here.
namespace SettingsPages {

QWidget* make(SettingsModule module, const SettingsContext& context);

} // namespace SettingsPages
