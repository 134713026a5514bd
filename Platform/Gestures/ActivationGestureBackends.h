#pragma once

#include "Features/Settings/Public/ActivationGestureKind.h"
#include "Platform/Config/AppConfig.h"
#include "Platform/Gestures/ActivationGestureProviding.h"

#include <QList>

#include <memory>

// The gesture recogniser of each build: the raw-touch one for the direct build (pinch and tap), the
// desktop's pinch events for the store build (pinch only).
namespace ActivationGestureBackends {

QList<ActivationGestureKind> supportedKinds(DistributionChannel channel);

// A new recogniser for `kind`, or for the channel's first kind (pinch) when the channel lacks it.
std::unique_ptr<ActivationGestureProviding> make(ActivationGestureKind kind, DistributionChannel channel);

} // namespace ActivationGestureBackends
