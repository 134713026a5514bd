#pragma once

#include <functional>

// Builds the application menu and the Edit menu, titles in the current UI language. Run at launch
// and again after every UI language change; each run replaces the previous menus.
namespace MainMenuBuilder {

struct Targets {
    std::function<void()> showSettings;
    std::function<void()> checkForUpdates;
};

void install(const Targets& targets, bool updatesAvailable);

} // namespace MainMenuBuilder
