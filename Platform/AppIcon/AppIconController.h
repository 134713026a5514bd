#pragma once

#include "Features/Launcher/Public/AppCollection.h"
#include "Features/Launcher/Public/AppInfo.h"
#include "Features/Settings/Public/AppIconMode.h"
#include "Platform/AppIcon/ComposeSource.h"
#include "Platform/AppIcon/ComposeTicket.h"
#include "Platform/IconRendering/BitmapCache.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class DispatchQueue;
class LauncherPreferences;

// Decides which icon the program shows: its own static icon, or the apps of the active collection
// composed on a plate. Compositions are drawn on the compose queue, cached by content and dropped
// when another refresh or a switch to the static icon came after them. Main thread.
class AppIconController : public QObject {
    Q_OBJECT

public:
    // Sets the program's icon; nothing restores the program's own.
    using ApplyIcon = std::function<void(const std::optional<QImage>&)>;
    // Runs a composition off the main thread (tests run it where they choose).
    using ComposeQueue = std::function<void(std::function<void()>)>;

    static constexpr qsizetype cacheCountLimit = 16;
    static constexpr qint64 cacheCostLimit = 50331648;
    static constexpr qint64 compositionCost = 4194304;
    static constexpr int slotCount = 9;
    static constexpr double slotScale = 2;
    static inline const QString staticKey = QStringLiteral("static");

    // What a refresh reads of the launcher: the library's collections, the catalog's apps, the paths
    // hidden from the launcher, and the active collection's id.
    struct Inputs {
        std::function<QList<AppCollection>()> collections;
        std::function<QList<AppInfo>()> apps;
        std::function<QSet<QString>()> hiddenPaths;
        std::function<std::optional<QString>()> activeCollectionID;
    };

    AppIconController(Inputs inputs, LauncherPreferences& preferences, ApplyIcon applyIcon,
                      ComposeQueue composeQueue = {});
    ~AppIconController() override;

    void refresh();
    // Empties the cache so that the next refresh composes afresh.
    void invalidateCache();
    // Shows the section the Dock popup presents; a refresh only when it changes.
    void followSection(const std::optional<QString>& sectionID);

    // The icon last applied, for the settings; the program's own icon is decoded when asked for.
    std::optional<QImage> currentIcon() const;
    // The active section drawn in `mode` at once, ignoring the following preference and the cache.
    std::optional<QImage> previewIcon(AppIconMode mode, double pointSize);

    // The mode's raw value, the section id and the app ids, one a line.
    static QString composeKey(AppIconMode mode, const QString& sectionID, const QList<AppInfo>& apps);

Q_SIGNALS:
    void currentIconChanged();

private:
    struct ActiveSection {
        QString id;
        QList<AppInfo> apps;
    };

    ActiveSection resolveActiveSection() const;
    void applyStaticIcon();
    void apply(const QImage& composed, const QString& key);
    void scheduleCompose(const QList<AppInfo>& apps, AppIconMode mode, const QString& key, qint64 ticket);
    static QList<std::optional<QImage>> rasterizedSlots(const QList<ComposeSource>& sources);
    static QList<ComposeSource> sources(const QList<AppInfo>& apps);

    Inputs m_inputs;
    LauncherPreferences& m_preferences;
    ApplyIcon m_applyIcon;
    // The composed icon last applied, unless the program's own icon was applied after it.
    std::optional<QImage> m_composedIcon;
    bool m_showsProgramIcon = false;
    std::optional<QString> m_activeSectionID;
    std::optional<QString> m_appliedKey;
    std::shared_ptr<ComposeTicket> m_ticket = std::make_shared<ComposeTicket>();
    BitmapCache<QImage> m_cache{cacheCountLimit, cacheCostLimit};
    std::unique_ptr<DispatchQueue> m_ownQueue;
    ComposeQueue m_composeQueue;
};
