#pragma once

#include "Platform/DesignSystem/AppCornerRole.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

// A rounded rectangle whose radius follows its role (AppCorner) unless given explicitly. Corners are
// continuous (the curvature eases into the straight edges) while the rounding leaves room for that
// on the shorter side; larger radii, up to a capsule, are drawn as circular arcs.
struct AppCornerShape {
    AppCornerRole role = AppCornerRole::card;
    std::optional<double> explicitRadius;

    AppCornerShape(AppCornerRole role = AppCornerRole::card, std::optional<double> radius = std::nullopt)
        : role(role)
        , explicitRadius(radius) {}

    static AppCornerShape glass(AppCornerRole role, std::optional<double> radius = std::nullopt) {
        return {role, radius};
    }

    // How far along each edge from the corner point a corner reaches at most, in radii.
    static constexpr double cornerReach = 1.52866483;

    // The radius used in `rect`, limited to [0, half the shorter side].
    double radius(const QRectF& rect) const;
    // The outline filling `rect`; the plain rectangle when a side is not above 0 or the radius is 0.
    QPainterPath path(const QRectF& rect) const;

    friend bool operator==(const AppCornerShape&, const AppCornerShape&) = default;
};
