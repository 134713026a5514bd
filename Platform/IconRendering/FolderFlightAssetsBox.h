#pragma once

#include "Platform/IconRendering/FolderFlightAssets.h"

// The holder the folder overlay keeps its current flight assets in; readers hold the box, so a
// rebuild is seen without a view update. The assets are replaced, never edited in place.
class FolderFlightAssetsBox {
public:
    FolderFlightAssets assets = FolderFlightAssets::empty();
};
