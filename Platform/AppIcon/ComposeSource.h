#pragma once

#include "Host/IconImage.h"

#include <QString>

// One app of a program-icon composition: its display icon and the key its bitmaps are cached under
// (the bundle path).
struct ComposeSource {
    IconImage image;
    QString key;
};
