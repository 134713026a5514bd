#pragma once

#include "Features/Launcher/Application/Layout/LayoutDocument.h"

// The older export form without schema, version or page size; only read, and migrated on reading.
struct LegacyLayoutDocument {
    QString exportDate;
    int totalPages = 0;
    int totalItems = 0;
    bool fullscreenMode = false;
    QList<LayoutDocument::Page> pages;

    // The current form; the page size is recovered from the totals.
    LayoutDocument migrated() const;

    bool operator==(const LegacyLayoutDocument&) const = default;
};
