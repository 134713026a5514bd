#pragma once

// What a layout import placed: apps and folders, and entries naming apps that are not installed.
struct LayoutImportSummary {
    int apps = 0;
    int folders = 0;
    int missing = 0;

    friend bool operator==(const LayoutImportSummary&, const LayoutImportSummary&) = default;
};
