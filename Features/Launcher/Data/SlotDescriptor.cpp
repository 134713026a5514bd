/*
 * Copies the content fields out of a row and back into one; the slot id and both dates stay the
 * caller's business either way.
 */
#include "Features/Launcher/Data/SlotDescriptor.h"

SlotDescriptor::SlotDescriptor(const PageEntryData& row)
    : pageIndex(row.pageIndex)
    , position(row.position)
    , kind(row.kind)
    , appPath(row.appPath)
    , folderId(row.folderId)
    , folderName(row.folderName)
    , appPaths(row.appPaths) {}

void SlotDescriptor::applyTo(PageEntryData& row) const {
    row.pageIndex = pageIndex;
    row.position = position;
    row.kind = kind;
    row.appPath = appPath;
    row.folderId = folderId;
    row.folderName = folderName;
    row.appPaths = appPaths;
}
