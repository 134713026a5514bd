/*
 * Copies the older form's fields and derives the page size it lacks.
 */
#include "Features/Launcher/Application/Layout/LegacyLayoutDocument.h"

#include <algorithm>

LayoutDocument LegacyLayoutDocument::migrated() const {
    // 70 items on 2 pages give 35; without pages, all items count as one page.
    const int perPage = totalPages > 0 ? totalItems / totalPages : totalItems;
    return LayoutDocument{
        .schema = LayoutDocument::currentSchema,
        .version = LayoutDocument::currentVersion,
        .exportedAt = exportDate,
        .itemsPerPage = std::max(1, perPage),
        .totalPages = totalPages,
        .totalItems = totalItems,
        .fullscreenMode = fullscreenMode,
        .pages = pages,
    };
}
