#include "game/level_data/level_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/text_conversion.h"
#include "game/level_data/level.h"

namespace tarn::le {

namespace {

/// Where a physical brick's body lies as it is placed, axis-aligned.
struct Extent {
    float minX, maxX, minY, maxY;
    bool moving;
};

/// Overlaps closer than this are bricks laid edge to edge.
constexpr float TouchSlack = 0.01f;

Extent ExtentOf(const Brick& brick) {
    const float c = std::fabs(std::cos(brick.Angle)), s = std::fabs(std::sin(brick.Angle));
    const float hx = (c * brick.Size.x + s * brick.Size.y) / 2, hy = (s * brick.Size.x + c * brick.Size.y) / 2;
    return {brick.Pos.x - hx, brick.Pos.x + hx, brick.Pos.y - hy, brick.Pos.y + hy,
            brick.PhysicalState != CBrickTemplate::PhysicalStatic};
}

struct Overlaps {
    std::size_t moving = 0, still = 0;
};

/// Pairs of bricks whose extents overlap, with at least one moving brick and without; the count stops
/// once either passes its bound.
Overlaps CountOverlaps(std::vector<Extent>& extents) {
    std::sort(extents.begin(), extents.end(), [](const Extent& a, const Extent& b) { return a.minX < b.minX; });
    Overlaps pairs;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const Extent& a = extents[i];
        for (std::size_t j = i + 1; j < extents.size() && extents[j].minX + TouchSlack < a.maxX; ++j) {
            const Extent& b = extents[j];
            if (!(a.minY + TouchSlack < b.maxY && b.minY + TouchSlack < a.maxY)) continue;
            ++(a.moving || b.moving ? pairs.moving : pairs.still);
            if (pairs.moving > MaxOverlappingBricks || pairs.still > MaxOverlappingStillBricks) return pairs;
        }
    }
    return pairs;
}

/// The farthest the object acts from its place; infinity for a value that is not a number.
float ReachOf(const CSpecialObject& object) {
    const auto* hole = dynamic_cast<const CBlackHoleParam*>(object.Param.get());
    float reach = 0;
    for (const float r : {std::fabs(object.Size.x) / 2, std::fabs(object.Size.y) / 2, hole ? hole->GetRadius() : 0.0f})
        reach = std::isnan(r) ? INFINITY : std::max(reach, r);
    return reach;
}

std::string Format(const char* format, double value, double bound) {
    char text[160];
    std::snprintf(text, sizeof text, format, value, bound);
    return text;
}

}  // namespace

std::string FindWorkPastBounds(const LevelData& data) {
    std::size_t bricks = 0, moving = 0, specials = 0, images = 0, lights = 0;
    double imageArea = 0;
    float reach = 0;
    std::wstring farthest;
    std::vector<Extent> extents;
    auto add = [&](const ObjectLists& objects) {
        bricks += objects.Bricks.size();
        for (const Brick& brick : objects.Bricks) {
            if (brick.Flags & FlagNotPhysicalObject) continue;
            extents.push_back(ExtentOf(brick));
            if (extents.back().moving) ++moving;
        }
        specials += objects.SpecialObjects.size();
        for (const CSpecialObject& object : objects.SpecialObjects) {
            const float r = ReachOf(object);
            if (r > reach || farthest.empty()) reach = r, farthest = object.Id;
        }
        images += objects.Images.size();
        for (const Image& image : objects.Images)
            imageArea += std::fabs(static_cast<double>(image.Size.x) * image.Size.y);
        lights += objects.Lights.size();
    };
    for (const Layer& layer : data.Layers) {
        add(layer.Objects);
        for (const ObjectGroup& group : layer.Groups) add(group.Objects);
    }
    constexpr double Screen = 1024.0 * 768.0;
    if (bricks > MaxLevelBricks) return Format("places %.0f bricks, more than %.0f", bricks, MaxLevelBricks);
    if (moving > MaxMovingBricks)
        return Format("places %.0f moving bricks, more than %.0f", moving, MaxMovingBricks);
    const Overlaps overlaps = CountOverlaps(extents);
    if (overlaps.moving > MaxOverlappingBricks)
        return Format("places more than %.0f overlapping pairs of bricks", MaxOverlappingBricks, 0);
    if (overlaps.still > MaxOverlappingStillBricks)
        return Format("places more than %.0f overlapping pairs of static bricks", MaxOverlappingStillBricks, 0);
    if (specials > MaxSpecialObjects)
        return Format("places %.0f special objects, more than %.0f", specials, MaxSpecialObjects);
    if (!(reach <= MaxSpecialReach))
        return "places the special object \"" + brio::misc::WideToUtf8(farthest) + "\" " +
               Format("reaching %g, farther than %g", reach, MaxSpecialReach);
    if (images > MaxLevelImages) return Format("places %.0f images, more than %.0f", images, MaxLevelImages);
    if (!(imageArea / Screen <= MaxImageScreens))
        return Format("places images covering %.1f screens, more than %.0f", imageArea / Screen, MaxImageScreens);
    if (lights > MaxLevelLights) return Format("places %.0f lights, more than %.0f", lights, MaxLevelLights);
    if (lights * (bricks + images) > MaxLightPasses)
        return Format("lights its bricks and images %.0f times, more than %.0f", lights * (bricks + images),
                      MaxLightPasses);
    return std::string();
}

}  // namespace tarn::le
