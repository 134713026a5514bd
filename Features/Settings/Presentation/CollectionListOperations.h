#pragma once

#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Settings/Presentation/CollectionIconDeck.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Every read and change of the collections that the settings' collections list makes. Each change
// answers the collections as stored after it, so a refused change shows as the stored list. The
// defaults answer nothing.
struct CollectionListOperations {
    using Collections = QList<AppCollection>;

    std::function<Collections()> loadCollections = [] { return Collections(); };
    std::function<Collections(const AppCollection&)> createCollection = [](const AppCollection&) {
        return Collections();
    };
    std::function<Collections(const QString& id, const QString& name)> renameCollection =
        [](const QString&, const QString&) { return Collections(); };
    std::function<Collections(const QString& id)> deleteCollection = [](const QString&) {
        return Collections();
    };
    std::function<Collections(const QStringList& ids)> reorderCollections = [](const QStringList&) {
        return Collections();
    };
    // Icons of the collection's first apps, at most 12.
    std::function<QList<CollectionIconDeck::Icon>(const AppCollection&)> previewIcons =
        [](const AppCollection&) { return QList<CollectionIconDeck::Icon>(); };
    // Icons of the first apps that belong to no collection, at most 12.
    std::function<QList<CollectionIconDeck::Icon>()> unassignedPreviewIcons = [] {
        return QList<CollectionIconDeck::Icon>();
    };
    std::function<QList<AppInfo>(const AppCollection&)> memberApps = [](const AppCollection&) {
        return QList<AppInfo>();
    };
    std::function<QList<AppInfo>(const AppCollection&)> addableApps = [](const AppCollection&) {
        return QList<AppInfo>();
    };
    std::function<Collections(const AppCollection&, const QList<AppInfo>&)> addApps =
        [](const AppCollection&, const QList<AppInfo>&) { return Collections(); };
    std::function<Collections(const AppCollection&, const QList<AppInfo>&)> removeApps =
        [](const AppCollection&, const QList<AppInfo>&) { return Collections(); };
};
