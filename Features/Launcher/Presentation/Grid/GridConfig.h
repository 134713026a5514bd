#pragma once

// The grid's configuration handed to every grid: the surface and the page's counts, each at least 1.
struct GridConfig {
    bool isFullscreen = true;
    int columns = 1;
    int rows = 1;
    int itemsPerPage = 1;

    friend bool operator==(const GridConfig&, const GridConfig&) = default;
};
