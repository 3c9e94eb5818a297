// What a campaign file and a level may hold at most. A damaged or hostile archive can unpack a few
// kilobytes into gigabytes, or a level can place more objects than any frame can move; past these
// bounds the campaign reader and the level loader refuse the entry or the level with a log line.
// Each bound stands far above the largest shipped level (about 27 KB, 290 elements, 105 bricks, a
// few special objects, no images or point lights).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarn::le {

struct LevelData;

/// The most bytes one archive entry (header, level contents, thumbnail) may unpack to.
constexpr std::uint32_t MaxEntrySize = 4u << 20;
/// The most elements one level's contents may hold (every start tag counts).
constexpr std::size_t MaxLevelElements = 50000;
/// The most bricks a level may place when it is loaded for play.
constexpr std::size_t MaxLevelBricks = 5000;
/// The most physical bricks that are not static (each a moving body of the physics world).
constexpr std::size_t MaxMovingBricks = 1000;
/// The most pairs of physical bricks, one of them moving, whose bounds overlap where they are placed
/// (each pair is a contact the physics world keeps from the first step).
constexpr std::size_t MaxOverlappingBricks = 2000;
/// The most such pairs of static bricks (no contact, but each is a pair the physics world looks at).
constexpr std::size_t MaxOverlappingStillBricks = 50000;
/// The most special objects, and the farthest any of them reaches (a black hole's radius, half the
/// object's width or height), in level units.
constexpr std::size_t MaxSpecialObjects = 200;
constexpr float MaxSpecialReach = 2048.0f;
/// The most images, and the most area they cover together, in screens of 1024 x 768.
constexpr std::size_t MaxLevelImages = 2000;
constexpr float MaxImageScreens = 64.0f;
/// The most point lights, and the most times they draw the bricks and images once more together
/// (each light draws each of them through its normal map).
constexpr std::size_t MaxLevelLights = 64;
constexpr std::size_t MaxLightPasses = 50000;

/// The most work of compiling all of a level's script texts at its load (each brick's for each
/// brick), in instructions' worth (brio::lua::CompileWork): about three texts at both of the
/// compiler's bounds (each of them within its own, MaxCompiledBytes and MaxCompiledJumps).
constexpr std::uint64_t MaxLevelCompileWork = 4'000'000;

/// The most characters a campaign id or a level name keeps when read (what a menu or the HUD shows).
constexpr std::size_t MaxNameLength = 256;

/// Where a physical brick's body lies, axis-aligned, and whether it moves (is not static).
struct BrickExtent {
    float minX, maxX, minY, maxY;
    bool moving;
};
/// The extent of a body centred at (x, y), turned by angle radians.
BrickExtent ExtentOf(float x, float y, float width, float height, float angle, bool moving);
/// Whether two extents overlap more than bricks laid edge to edge do.
bool Overlap(const BrickExtent& a, const BrickExtent& b);
/// Pairs of overlapping extents with at least one moving brick (moving) and without (still); the
/// count stops once either passes its bound. Sorts extents.
struct BrickOverlaps {
    std::size_t moving = 0, still = 0;
};
BrickOverlaps CountOverlaps(std::vector<BrickExtent>& extents);

/// Empty when the contents are within every bound above but the element and size bounds (which
/// the reader checks); else what the level does past one, as "places 5001 bricks, more than 5000".
std::string FindWorkPastBounds(const LevelData& data);

}  // namespace tarn::le
