#pragma once

#include "Features/Folder/Public/FolderGridLayout.h"

#include <optional>

// The last computed panel metrics, so the transition's per-frame updates do not recompute them. One
// entry; a key that differs in any field computes anew. Main thread only.
class FolderGridMetricsCache {
public:
    struct Key {
        int count = 0;
        int columns = 0;
        double availableWidth = 0;
        double scale = 1;
        FolderGridLayout::CellSpec cell;

        friend bool operator==(const Key&, const Key&) = default;
    };

    FolderGridLayout::Metrics metrics(const Key& key);
    // How many times a miss computed the metrics.
    int computeCount() const { return m_computeCount; }

private:
    std::optional<Key> m_cachedKey;
    std::optional<FolderGridLayout::Metrics> m_cachedValue;
    int m_computeCount = 0;
};
