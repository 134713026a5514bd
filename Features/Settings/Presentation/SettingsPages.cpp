/*
 * Turns a sidebar module into a newly allocated page and hands each page the parts of the context
 * it needs. The page has no parent yet, so the caller must take ownership; SettingsView does so by
 * putting it into its scroll area.
 */
#include "Features/Settings/Presentation/SettingsPages.h"

#include "Features/Settings/Presentation/ContentSettingsView.h"
#include "Features/Settings/Presentation/DockPopupSettingsView.h"
#include "Features/Settings/Presentation/GeneralSettingsView.h"
#include "Features/Settings/Presentation/GestureSettingsView.h"
#include "Features/Settings/Presentation/IconSettingsView.h"
#include "Features/Settings/Presentation/KeyboardSettingsView.h"
#include "Features/Settings/Presentation/MainWindowSettingsView.h"
#include "Features/Settings/Presentation/SystemAboutSettings.h"
#include "Platform/Gestures/ActivationGestureBackends.h"

QWidget* SettingsPages::make(SettingsModule module, const SettingsContext& context) {
    // There is no default label, so a compiler that checks enum switches can point out a module
    // added without a page.
    switch (module) {
    case SettingsModule::general:
        return new GeneralSettingsView(context);
    case SettingsModule::gesture:
        return new GestureSettingsView(
            context, ActivationGestureBackends::supportedKinds(context.appConfig.distributionChannel));
    case SettingsModule::keyboard:
        return new KeyboardSettingsView(context);
    case SettingsModule::mainWindow:
        return new MainWindowSettingsView(context);
    case SettingsModule::dockPopup:
        return new DockPopupSettingsView(context.preferences, context.operations.collections);
    case SettingsModule::apps:
        return new ContentSettingsView(context);
    case SettingsModule::icon:
        return new IconSettingsView(context);
    // Leaves the switch for the return below it, which gives the function a page to return on
    // every path, even for a value that matches no label.
    case SettingsModule::about:
        break;
    }
    return new SystemAboutSettings(context.appConfig);
}
