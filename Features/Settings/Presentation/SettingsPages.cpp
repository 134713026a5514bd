#include "Features/Settings/Presentation/SettingsPages.h"

#include "Features/Settings/Presentation/DockPopupSettingsView.h"
#include "Features/Settings/Presentation/SettingsFormSection.h"

#include <QLabel>

namespace {

// The module's title alone, for a page that has no controls yet.
QWidget* titledPage(SettingsModule module) {
    auto* form = new SettingsForm;
    form->setObjectName(QStringLiteral("SettingsPage.") + module.rawValue());
    form->addSection(module.title());
    return form;
}

} // namespace

QWidget* SettingsPages::make(SettingsModule module, const SettingsContext& context) {
    switch (module) {
    case SettingsModule::general:
        return titledPage(module);
    case SettingsModule::gesture:
        return titledPage(module);
    case SettingsModule::keyboard:
        return titledPage(module);
    case SettingsModule::mainWindow:
        return titledPage(module);
    case SettingsModule::dockPopup:
        return new DockPopupSettingsView(context.preferences, context.operations.collections);
    case SettingsModule::apps:
        return titledPage(module);
    case SettingsModule::icon:
        return titledPage(module);
    case SettingsModule::about:
        return titledPage(module);
    }
    return titledPage(module);
}
