/*
 * Turns the launcher's state into the program's icon. refresh() picks the static icon or a
 * composition, identifies it by a key and does nothing when that key is already applied. A
 * composition missing from the cache is drawn on the compose queue and returns to the main thread,
 * where it is cached and applied. The ticket, shared with the queued blocks, tells them whether
 * their result is still wanted. Icon sources and the plate are gathered before queuing, so the
 * background block does not touch the controller's members.
 */
#include "Platform/AppIcon/AppIconController.h"

#include "Features/Launcher/Application/AppCollectionSections.h"
#include "Features/Launcher/Application/AppIconResolver.h"
#include "Features/Settings/Public/LauncherPreferences.h"
#include "Host/Bundle.h"
#include "Host/Dispatch.h"
#include "Platform/AppIcon/AppIconComposer.h"
#include "Platform/IconRendering/IconRasterizer.h"
#include "Platform/IconRendering/IconSourceResolver.h"

#include <QPointer>

#include <algorithm>

AppIconController::AppIconController(Inputs inputs, LauncherPreferences& preferences, ApplyIcon applyIcon,
                                     ComposeQueue composeQueue)
    : m_inputs(std::move(inputs))
    , m_preferences(preferences)
    , m_applyIcon(std::move(applyIcon))
    , m_composeQueue(std::move(composeQueue)) {
    if (!m_composeQueue) {
        m_ownQueue = std::make_unique<DispatchQueue>(QStringLiteral("com.korvel.dock-icon.compose"));
        // The raw pointer is enough: m_composeQueue is declared after m_ownQueue, so the function
        // is destroyed before the queue it points to.
        m_composeQueue = [queue = m_ownQueue.get()](std::function<void()> block) {
            queue->async(std::move(block));
        };
    }
    // A change is applied on the next turn of the main queue, once the assignment and its other
    // listeners are done.
    auto refreshLater = [this] { DispatchQueue::main().async(this, [this] { refresh(); }); };
    connect(&preferences, &LauncherPreferences::appIconModeChanged, this, refreshLater);
    connect(&preferences, &LauncherPreferences::appIconFollowsActiveCategoryChanged, this, refreshLater);
}

AppIconController::~AppIconController() {
    // Queued blocks hold their own share of the ticket, so they can still see this change after
    // the controller is gone and give up.
    m_ticket->bump();
}

QString AppIconController::composeKey(AppIconMode mode, const QString& sectionID,
                                      const QList<AppInfo>& apps) {
    // Order counts: the same apps in another order give another key, because they fill the slots
    // in that order.
    QStringList lines{mode.rawValue(), sectionID};
    for (const AppInfo& app : apps)
        lines.append(app.id());
    return lines.join(QLatin1Char('\n'));
}

void AppIconController::refresh() {
    const AppIconMode mode = m_preferences.appIconModeValue();
    // Either condition alone leads to the static icon: the preference is off, or the mode has no
    // composed form.
    if (!m_preferences.appIconFollowsActiveCategory() || !mode.composesDynamicIcon()) {
        applyStaticIcon();
        return;
    }
    const ActiveSection section = resolveActiveSection();
    if (section.apps.isEmpty()) {
        applyStaticIcon();
        return;
    }
    const QString key = composeKey(mode, section.id, section.apps);
    if (key == m_appliedKey)
        return;
    const qint64 ticket = m_ticket->next();
    // A cached picture is applied within this call; a new one arrives on a later turn, and the
    // previous icon stays until then.
    if (const std::optional<QImage> cached = m_cache.object(key))
        apply(*cached, key);
    else
        scheduleCompose(section.apps, mode, key, ticket);
}

void AppIconController::invalidateCache() {
    m_cache.removeAllObjects();
    // Without this the next refresh would find its key already applied and stop before composing.
    m_appliedKey.reset();
    // A composition still under way would otherwise put its picture back into the emptied cache.
    m_ticket->bump();
}

void AppIconController::followSection(const std::optional<QString>& sectionID) {
    if (sectionID == m_activeSectionID)
        return;
    // Stored first, because refresh() reads it. An empty id hands the choice back to the
    // launcher's active collection.
    m_activeSectionID = sectionID;
    refresh();
}

AppIconController::ActiveSection AppIconController::resolveActiveSection() const {
    const QList<AppCollection> collections = m_inputs.collections();
    // The followed section takes precedence over the collection active in the launcher.
    const std::optional<QString> wanted =
        m_activeSectionID ? m_activeSectionID : m_inputs.activeCollectionID();
    QString id;
    // The unassigned section is recognised by its constant id, without a search among the
    // collections.
    if (wanted == AppCollectionSections::unassignedID) {
        id = AppCollectionSections::unassignedID;
    } else {
        const auto named =
            std::find_if(collections.begin(), collections.end(),
                         [&](const AppCollection& collection) { return collection.id == wanted; });
        // An id that matches no collection, such as one since deleted, falls back to the first
        // collection. With no collections the id stays empty.
        if (named != collections.end())
            id = named->id;
        else if (!collections.isEmpty())
            id = collections.first().id;
    }
    return {id, AppIconResolver::sectionApps(id, collections, m_inputs.apps(), m_inputs.hiddenPaths(),
                                             Bundle::main().bundlePath(), slotCount)};
}

// A composition scheduled before this is dropped, even when the static icon is already shown.
void AppIconController::applyStaticIcon() {
    m_ticket->bump();
    // No composition can have this key: composeKey() puts a line break between mode and section,
    // and "static" has none.
    if (m_appliedKey == staticKey)
        return;
    m_composedIcon.reset();
    m_showsProgramIcon = true;
    if (m_applyIcon)
        m_applyIcon(std::nullopt);
    m_appliedKey = staticKey;
    Q_EMIT currentIconChanged();
}

void AppIconController::apply(const QImage& composed, const QString& key) {
    m_composedIcon = composed;
    m_showsProgramIcon = false;
    if (m_applyIcon)
        m_applyIcon(composed);
    // Set before the signal, so a directly connected slot that calls refresh() finds the key
    // applied and does not start over.
    m_appliedKey = key;
    Q_EMIT currentIconChanged();
}

std::optional<QImage> AppIconController::currentIcon() const {
    if (m_showsProgramIcon)
        return AppIconComposer::appIcon();
    // Empty until an icon has first been applied.
    return m_composedIcon;
}

QList<ComposeSource> AppIconController::sources(const QList<AppInfo>& apps) {
    QList<ComposeSource> result;
    // Runs on the caller's thread, so a queued composition receives resolved icons. The app id
    // goes along as the rasterizer's key.
    for (const AppInfo& app : apps)
        result.append({IconSourceResolver::shared().displayIcon(app), app.id()});
    return result;
}

QList<std::optional<QImage>> AppIconController::rasterizedSlots(const QList<ComposeSource>& sources) {
    const double tile = AppIconComposer::slotMetrics().tile;
    QList<std::optional<QImage>> slots;
    for (const ComposeSource& source : sources) {
        const QImage image = IconRasterizer::shared().rasterized(source.image, source.key, tile, slotScale);
        // A failed icon becomes an empty entry instead of being skipped, so list positions still
        // match grid slots.
        slots.append(image.isNull() ? std::nullopt : std::optional(image));
    }
    return slots;
}

void AppIconController::scheduleCompose(const QList<AppInfo>& apps, AppIconMode mode, const QString& key,
                                        qint64 ticket) {
    std::optional<QImage> plate = AppIconComposer::plateImage(mode);
    // Copied through the background block but dereferenced only on the main thread, where the
    // controller lives.
    QPointer<AppIconController> owner(this);
    m_composeQueue([owner, sharedTicket = m_ticket, sources = sources(apps), mode, plate = std::move(plate),
                    key, ticket] {
        // Saves the rasterizing and drawing when the request became stale while it waited in the
        // queue.
        if (sharedTicket->current() != ticket)
            return;
        const std::optional<QImage> image =
            AppIconComposer::compose(rasterizedSlots(sources), mode, plate, AppIconComposer::canvasSide);
        // Drawing takes time, so the ticket is compared again. When nothing could be drawn the
        // applied key stays unchanged, and the next refresh with this key tries again.
        if (!image || sharedTicket->current() != ticket)
            return;
        DispatchQueue::main().async([owner, sharedTicket, image = *image, key, ticket] {
            // The last check runs on the main thread, since the ticket may have moved on or the
            // controller may have been destroyed while this block waited.
            if (!owner || sharedTicket->current() != ticket)
                return;
            // The cost is 1024 x 1024 pixels x 4 bytes = 4194304. Twelve of them reach
            // cacheCostLimit, before the count limit of 16.
            owner->m_cache.setObject(key, image, compositionCost);
            owner->apply(image, key);
        });
    });
}

std::optional<QImage> AppIconController::previewIcon(AppIconMode mode, double pointSize) {
    // Such a mode gives the program's icon at the canvas's size, whatever `pointSize` is.
    if (!mode.composesDynamicIcon())
        return AppIconComposer::appIcon();
    const ActiveSection section = resolveActiveSection();
    if (section.apps.isEmpty())
        return std::nullopt;
    // Rasterizes and draws on the calling thread and leaves the ticket, the applied key and the
    // current icon as they are, so a preview does not disturb a pending composition.
    return AppIconComposer::compose(rasterizedSlots(sources(section.apps)), mode,
                                    AppIconComposer::plateImage(mode), pointSize);
}
