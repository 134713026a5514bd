#pragma once

#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"

#include <QList>
#include <QString>

// Collections resolved against the installed apps for display (the library page, the Dock popup).
struct AppCollectionSections {
    struct Section {
        // "collection-" + the collection's id, or "unassigned".
        QString id;
        QString title;
        // For the unassigned section a synthetic record with the id "unassigned".
        AppCollection collection;
        // Never empty, in display order.
        QList<AppInfo> apps;
        bool isUnassigned = false;

        friend bool operator==(const Section&, const Section&) = default;
    };

    static inline const QString unassignedID = QStringLiteral("unassigned");

    // One section per collection that resolves to at least one app, in list order, then the apps in
    // no collection as the last section when there are any.
    static QList<Section> build(const QList<AppCollection>& collections, const QList<AppInfo>& catalog);
};
