#pragma once

// The application of a benchmark that paints on an X server of its own: Xvfb with openbox at `size`,
// started by the tests' display helper and kept for the whole run. Exits when the server cannot start.
#include "Support/XvfbDisplay.h"

#include <QApplication>
#include <QtGlobal>

#include <cstdlib>
#include <memory>

inline std::unique_ptr<QCoreApplication> makeXvfbApplication(int& argc, char** argv, QSize size) {
    static XvfbDisplay xvfb({size, true});
    if (!xvfb.isRunning()) {
        qCritical("Xvfb: %s", qPrintable(xvfb.error()));
        std::exit(1);
    }
    xvfb.exportToApplication();
    return std::make_unique<QApplication>(argc, argv);
}
