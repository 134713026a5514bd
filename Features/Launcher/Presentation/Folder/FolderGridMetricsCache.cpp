/*
 * A miss overwrites the single entry, so two keys asked for in turn compute each time; callers get
 * a copy.
 */
#include "Features/Launcher/Presentation/Folder/FolderGridMetricsCache.h"

FolderGridLayout::Metrics FolderGridMetricsCache::metrics(const Key& key) {
    if (m_cachedKey == key && m_cachedValue)
        return *m_cachedValue;
    ++m_computeCount;
    m_cachedKey = key;
    m_cachedValue =
        FolderGridLayout::metrics(key.cell, key.count, key.columns, key.availableWidth, key.scale);
    return *m_cachedValue;
}
