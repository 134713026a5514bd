#pragma once

#include "Platform/Gestures/ActivationGestureProviding.h"

#include <QString>
#include <QStringList>

// Callbacks of a gesture recogniser that write each report into `events`: "in 0.25" / "out 1.00"
// (direction and progress), "commit in" / "commit out", "tap", "ended".
inline ActivationGestureCallbacks recordingGestureCallbacks(QStringList& events) {
    ActivationGestureCallbacks callbacks;
    callbacks.onPinchIn = [&events] { events << QStringLiteral("commit in"); };
    callbacks.onPinchOut = [&events] { events << QStringLiteral("commit out"); };
    callbacks.onProgress = [&events](ActivationGestureDirection direction, double progress) {
        events << QStringLiteral("%1 %2")
                      .arg(direction == ActivationGestureDirection::pinchIn ? QStringLiteral("in")
                                                                            : QStringLiteral("out"))
                      .arg(QString::asprintf("%.2f", progress));
    };
    callbacks.onTap = [&events] { events << QStringLiteral("tap"); };
    callbacks.onGestureEnded = [&events] { events << QStringLiteral("ended"); };
    return callbacks;
}
