#pragma once

#include <QString>

// The two kinds of scan: `order` (its result is merged into the stored layout) and `full` (the grid
// is rebuilt from it). Both scan the same way.
enum class ScanKind { Order, Full };

inline QString scanKindName(ScanKind kind) {
    return kind == ScanKind::Full ? QStringLiteral("full") : QStringLiteral("order");
}
