/*
 * Looks a title key up through the main bundle on each call.
 */
#include "Features/Launcher/Public/LocalizedTitle.h"

#include "Host/Bundle.h"

QString localizedTitle(const QString& key) {
    return Bundle::main().localizedString(key);
}
