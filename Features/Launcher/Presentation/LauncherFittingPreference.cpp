/*
 * Chooses the cell fitting from an environment variable, then a user default; either one reading
 * exactly "uniform" is enough, otherwise it is standard.
 */
#include "Features/Launcher/Presentation/LauncherFittingPreference.h"

#include "Host/UserDefaults.h"

#include <QtGlobal>

LauncherLayout::CellFitting LauncherFittingPreference::current() {
    // Resolved on the first call; later changes count here only after a restart.
    static const LauncherLayout::CellFitting fitting = resolve();
    return fitting;
}

LauncherLayout::CellFitting LauncherFittingPreference::resolve() {
    const QString uniform = QStringLiteral("uniform");
    if (qEnvironmentVariable("KORVEL_FIT") == uniform)
        return LauncherLayout::CellFitting::uniform;
    if (UserDefaults::standard().stringValue(QStringLiteral("KorvelFitStrategy")) == uniform)
        return LauncherLayout::CellFitting::uniform;
    return LauncherLayout::CellFitting::standard;
}
