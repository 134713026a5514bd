/*
 * Decides which gestures a distribution channel offers and builds the recogniser for it. The
 * requested kind is checked against supportedKinds, so a provider is constructed only with a kind
 * its channel lists.
 */
#include "Platform/Gestures/ActivationGestureBackends.h"

#include "Platform/Gestures/GlobalMonitorGestureProvider.h"
#include "Platform/Gestures/PublicGestureProvider.h"

namespace ActivationGestureBackends {

QList<ActivationGestureKind> supportedKinds(DistributionChannel channel) {
    if (channel == DistributionChannel::direct)
        return {ActivationGestureKind::pinch, ActivationGestureKind::fourFingerTap};
    return {ActivationGestureKind::pinch};
}

std::unique_ptr<ActivationGestureProviding> make(ActivationGestureKind kind, DistributionChannel channel) {
    const QList<ActivationGestureKind> kinds = supportedKinds(channel);
    // The first entry is the fallback, so the order in supportedKinds matters and its lists must
    // not be empty.
    const ActivationGestureKind supported = kinds.contains(kind) ? kind : kinds.first();
    if (channel == DistributionChannel::direct)
        return std::make_unique<PublicGestureProvider>(supported);
    return std::make_unique<GlobalMonitorGestureProvider>(supported);
}

} // namespace ActivationGestureBackends
