#include "Platform/DesignSystem/AppCornerShape.h"

#include "Platform/DesignSystem/AppCorner.h"

#include <algorithm>
#include <cmath>

namespace {

// A continuous corner reaches this many radii along each edge from the corner point.
constexpr double reach = AppCornerShape::cornerReach;

// One continuous corner: three cubic segments joined by two short lines, as (along the incoming edge
// back from the corner, along the outgoing edge) in radii. Symmetric about the corner's diagonal.
struct CornerPoint {
    double back;
    double out;
};
struct CornerSegment {
    CornerPoint control1, control2, end;
};
constexpr CornerSegment cornerSegments[] = {
    {{1.08849323, 0}, {0.86840689, 0}, {0.66993427, 0.06549600}},
    {{0.63149399, 0.07491100}, {0.63149399, 0.07491100}, {0.63149399, 0.07491100}}, // line
    {{0.37282392, 0.16905899}, {0.16905899, 0.37282392}, {0.07491100, 0.63149399}},
    {{0.06549600, 0.66993427}, {0.06549600, 0.66993427}, {0.06549600, 0.66993427}}, // line
    {{0, 0.86840689}, {0, 1.08849323}, {0, reach}},
};

// Corner point and the unit directions back along the incoming edge and along the outgoing one,
// clockwise from the top right (y grows downwards).
struct Corner {
    QPointF point;
    QPointF back;
    QPointF out;
};

void addCorner(QPainterPath& path, const Corner& corner, double radius) {
    auto at = [&](CornerPoint p) {
        return corner.point + corner.back * (p.back * radius) + corner.out * (p.out * radius);
    };
    path.lineTo(at({reach, 0}));
    for (const CornerSegment& segment : cornerSegments)
        path.cubicTo(at(segment.control1), at(segment.control2), at(segment.end));
}

QPainterPath continuousRoundedRect(const QRectF& rect, double radius) {
    const Corner corners[] = {
        {rect.topRight(), {-1, 0}, {0, 1}},
        {rect.bottomRight(), {0, -1}, {-1, 0}},
        {rect.bottomLeft(), {1, 0}, {0, -1}},
        {rect.topLeft(), {0, 1}, {1, 0}},
    };
    QPainterPath path;
    path.moveTo(rect.left() + reach * radius, rect.top());
    for (const Corner& corner : corners)
        addCorner(path, corner, radius);
    path.closeSubpath();
    return path;
}

} // namespace

double AppCornerShape::radius(const QRectF& rect) const {
    const double side = std::min(rect.width(), rect.height());
    if (!(side > 0))
        return 0;
    const double wanted = explicitRadius ? *explicitRadius : AppCorner::radius(side, role);
    return std::isnan(wanted) ? 0 : std::clamp(wanted, 0.0, side / 2);
}

QPainterPath AppCornerShape::path(const QRectF& rect) const {
    QPainterPath path;
    const double r = radius(rect);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    const double side = std::min(rect.width(), rect.height());
    if (reach * r <= side / 2)
        return continuousRoundedRect(rect, r);
    path.addRoundedRect(rect, r, r);
    return path;
}
