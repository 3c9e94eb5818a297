#include "brick_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/base/text_conversion.h"
#include "game/level_data/level_object.h"
#include "game/level_data/brick_template.h"

namespace tarn::content {
namespace {

struct Point {
    float x, y;
};

constexpr int ShapeTriangle = 1, ShapeCircle = 2;

/// The corners of a box or triangle, turned by its angle about its position.
std::vector<Point> Corners(const BrickOutline& brick) {
    const float w = brick.Width, h = brick.Height;
    // Made whole, not assigned to an empty vector: GCC's optimiser warns of a null copy target there.
    std::vector<Point> corners = brick.Shape == ShapeTriangle
                                     ? std::vector<Point>{{0, -2 * h / 3}, {w / 2, h / 3}, {-w / 2, h / 3}}
                                     : std::vector<Point>{{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    const float c = std::cos(brick.Angle), s = std::sin(brick.Angle);
    for (Point& p : corners) p = {brick.X + p.x * c - p.y * s, brick.Y + p.x * s + p.y * c};
    return corners;
}

/// The extent of the outline along the unit axis.
std::pair<float, float> Project(const BrickOutline& brick, const std::vector<Point>& corners, Point axis) {
    if (brick.Shape == ShapeCircle) {
        const float centre = brick.X * axis.x + brick.Y * axis.y, r = brick.Width / 2;
        return {centre - r, centre + r};
    }
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const Point& p : corners) {
        const float d = p.x * axis.x + p.y * axis.y;
        low = std::min(low, d);
        high = std::max(high, d);
    }
    return {low, high};
}

/// The separating axes to try: the edge normals of the polygons, and for a circle the line from its
/// centre to the other outline's nearest corner.
void AddAxes(const std::vector<Point>& corners, std::vector<Point>& axes) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        if (length > 0) axes.push_back({(a.y - b.y) / length, (b.x - a.x) / length});
    }
}

void AddCircleAxis(const BrickOutline& circle, const std::vector<Point>& corners, std::vector<Point>& axes) {
    const Point* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Point& p : corners) {
        const float d = std::hypot(p.x - circle.X, p.y - circle.Y);
        if (d < best) best = d, nearest = &p;
    }
    if (nearest && best > 0) axes.push_back({(nearest->x - circle.X) / best, (nearest->y - circle.Y) / best});
}

}  // namespace

std::vector<BrickOutline> OutlinesOf(const le::ObjectLists& objects) {
    std::vector<BrickOutline> outlines;
    for (const le::Brick& brick : objects.Bricks) {
        if (!brick.Template) continue;
        BrickOutline outline;
        outline.Id = brick.Id;
        outline.Shape = brick.Template->GetShape();
        outline.X = brick.Pos.x;
        outline.Y = brick.Pos.y;
        outline.Width = brick.Size.x;
        outline.Height = outline.Shape == ShapeCircle ? brick.Size.x : brick.Size.y;
        outline.Angle = brick.Angle;
        outlines.push_back(outline);
    }
    return outlines;
}

bool Overlap(const BrickOutline& a, const BrickOutline& b, float tolerance) {
    if (a.Shape == ShapeCircle && b.Shape == ShapeCircle)
        return std::hypot(a.X - b.X, a.Y - b.Y) < (a.Width + b.Width) / 2 - tolerance;
    const std::vector<Point> ca = a.Shape == ShapeCircle ? std::vector<Point>() : Corners(a);
    const std::vector<Point> cb = b.Shape == ShapeCircle ? std::vector<Point>() : Corners(b);
    std::vector<Point> axes;
    AddAxes(ca, axes);
    AddAxes(cb, axes);
    if (a.Shape == ShapeCircle) AddCircleAxis(a, cb, axes);
    if (b.Shape == ShapeCircle) AddCircleAxis(b, ca, axes);
    for (const Point& axis : axes) {
        const auto [lowA, highA] = Project(a, ca, axis);
        const auto [lowB, highB] = Project(b, cb, axis);
        if (std::min(highA - lowB, highB - lowA) <= tolerance) return false;
    }
    return true;
}

bool InsideField(const BrickOutline& brick, const Field& field, float tolerance) {
    const float left = field.x - tolerance, right = field.x + field.width + tolerance;
    const float top = field.y - tolerance, bottom = field.y + field.height + tolerance;
    const std::vector<Point> corners = brick.Shape == ShapeCircle ? std::vector<Point>() : Corners(brick);
    const auto [lowX, highX] = Project(brick, corners, {1, 0});
    const auto [lowY, highY] = Project(brick, corners, {0, 1});
    return lowX >= left && highX <= right && lowY >= top && highY <= bottom;
}

std::optional<LayoutFault> FindLayoutFault(const std::vector<BrickOutline>& bricks, const Field& field) {
    for (std::size_t i = 0; i < bricks.size(); ++i) {
        if (!InsideField(bricks[i], field)) return LayoutFault{bricks[i].Id, "lies outside the field"};
        for (std::size_t j = 0; j < i; ++j)
            if (Overlap(bricks[i], bricks[j]))
                return LayoutFault{bricks[i].Id, "overlaps brick \"" + brio::misc::WideToUtf8(bricks[j].Id) + "\""};
    }
    return std::nullopt;
}

}  // namespace tarn::content
