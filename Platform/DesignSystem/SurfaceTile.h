#pragma once

#include "Host/IconImage.h"

#include <QString>

// What the folder flight shows of one member app.
struct SurfaceTile {
    QString id; // the app's path
    QString name;
    IconImage icon;

    friend bool operator==(const SurfaceTile&, const SurfaceTile&) = default;
};
