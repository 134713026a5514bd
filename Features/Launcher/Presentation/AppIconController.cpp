/*
 * Stores the callbacks and the references to the view model and preferences without calling or
 * reading them; both referenced objects must outlive the controller.
 */
#include "Features/Launcher/Presentation/AppIconController.h"

AppIconController::AppIconController(LauncherViewModel& appStore,
                                     std::function<std::optional<QString>()> activeCollectionID,
                                     LauncherPreferences& preferences,
                                     std::function<void(const std::optional<QImage>&)> applyIcon)
    : m_appStore(appStore)
    , m_activeCollectionID(std::move(activeCollectionID))
    , m_preferences(preferences)
    , m_applyIcon(std::move(applyIcon)) {}
