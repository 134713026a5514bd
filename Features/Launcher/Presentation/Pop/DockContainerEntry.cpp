/*
 * Asks the shared icon resolver for the entry's icon on every call.
 */
#include "Features/Launcher/Presentation/Pop/DockContainerEntry.h"

#include "Platform/IconRendering/IconSourceResolver.h"

IconImage DockContainerEntry::icon() const {
    return IconSourceResolver::shared().displayIcon(app);
}
