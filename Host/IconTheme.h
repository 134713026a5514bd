#pragma once

#include "Host/IconImage.h"

#include <QHash>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

// The desktop's icon-theme lookup (the freedesktop Icon Theme Specification): a theme icon name to
// the files that draw it, with their sizes from the theme's folders, nothing decoded. Themes are
// tried in order: the current theme, the themes it inherits, "hicolor"; then the unthemed icons of
// the icon folders and "/usr/share/pixmaps". The theme folders are listed once into an index; after
// refresh() the next lookup lists them again when one of them, or a theme's index.theme, changed.
// Thread-safe.
class IconTheme {
public:
    static IconTheme& shared();

    // The theme the desktop uses; only "hicolor" until it is set.
    void setThemeName(const QString& name);
    // Has the next lookup check the theme folders, so new icons are found.
    void refresh();

    // The representations of the first theme that has the icon (sizes in pixels), else the first
    // unthemed file (no size: only the file can tell); empty when there is none.
    std::vector<IconImage::Representation> lookup(const QString& name);

private:
    struct Index {
        QHash<QString, std::vector<IconImage::Representation>> themed; // by icon name
        // Every folder and index.theme looked at, with its modification time (-1: missing).
        QHash<QString, qint64> stamps;
        bool isCurrent() const;
    };
    IconTheme() = default;
    Index buildIndex() const;

    std::mutex m_lock;
    QString m_themeName;
    std::optional<Index> m_index;
    bool m_mayBeStale = false;
};
