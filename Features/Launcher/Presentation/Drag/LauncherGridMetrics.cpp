#include "Features/Launcher/Presentation/Drag/LauncherGridMetrics.h"

void LauncherGridMetrics::capture(const Values& values) {
    if (values == m_values)
        return;
    m_values = values;
    Q_EMIT changed();
}
