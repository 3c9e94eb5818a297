#include "game/level_data/level_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/lua/level_sandbox.h"
#include "game/level_data/level.h"

namespace tarn::le {

namespace {

/// Overlaps closer than this are bricks laid edge to edge.
constexpr float TouchSlack = 0.01f;

BrickExtent ExtentOf(const Brick& brick) {
    return le::ExtentOf(brick.Pos.x, brick.Pos.y, brick.Size.x, brick.Size.y, brick.Angle,
                        brick.PhysicalState != CBrickTemplate::PhysicalStatic);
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

BrickExtent ExtentOf(float x, float y, float width, float height, float angle, bool moving) {
    const float c = std::fabs(std::cos(angle)), s = std::fabs(std::sin(angle));
    const float hx = (c * width + s * height) / 2, hy = (s * width + c * height) / 2;
    return {x - hx, x + hx, y - hy, y + hy, moving};
}

bool Overlap(const BrickExtent& a, const BrickExtent& b) {
    return a.minX + TouchSlack < b.maxX && b.minX + TouchSlack < a.maxX && a.minY + TouchSlack < b.maxY &&
           b.minY + TouchSlack < a.maxY;
}

BrickOverlaps CountOverlaps(std::vector<BrickExtent>& extents) {
    std::sort(extents.begin(), extents.end(),
              [](const BrickExtent& a, const BrickExtent& b) { return a.minX < b.minX; });
    BrickOverlaps pairs;
    for (std::size_t i = 0; i < extents.size(); ++i) {
        const BrickExtent& a = extents[i];
        for (std::size_t j = i + 1; j < extents.size() && extents[j].minX + TouchSlack < a.maxX; ++j) {
            const BrickExtent& b = extents[j];
            if (!(a.minY + TouchSlack < b.maxY && b.minY + TouchSlack < a.maxY)) continue;
            ++(a.moving || b.moving ? pairs.moving : pairs.still);
            if (pairs.moving > MaxOverlappingBricks || pairs.still > MaxOverlappingStillBricks) return pairs;
        }
    }
    return pairs;
}

std::string FindWorkPastBounds(const LevelData& data) {
    std::size_t bricks = 0, moving = 0, specials = 0, images = 0, lights = 0;
    double imageArea = 0;
    float reach = 0;
    std::wstring farthest;
    std::vector<BrickExtent> extents;
    std::vector<std::pair<const std::string*, const Brick*>> texts{{&data.Script, nullptr}};
    auto add = [&](const ObjectLists& objects) {
        bricks += objects.Bricks.size();
        for (const Brick& brick : objects.Bricks) {
            for (const std::string& script : brick.Scripts)
                if (!script.empty()) texts.emplace_back(&script, &brick);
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
    const BrickOverlaps overlaps = CountOverlaps(extents);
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
    // The load compiles every script text, each brick's for that brick.
    std::uint64_t compileWork = 0;
    for (const auto& [text, brick] : texts) {
        if (const std::string past = brio::lua::CompileBoundPast(text->data(), text->size()); !past.empty())
            return "cannot be played here: " +
                   (brick ? "a script of brick \"" + brio::misc::WideToUtf8(brick->Id) + "\""
                          : std::string("its script")) +
                   " " + past;
        compileWork += brio::lua::CompileWork(text->data(), text->size());
    }
    if (compileWork > MaxLevelCompileWork)
        return Format(
            "cannot be played here: its scripts are %.0f instructions' worth of compiling, more than %.0f",
            static_cast<double>(compileWork), static_cast<double>(MaxLevelCompileWork));
    return std::string();
}

}  // namespace tarn::le
