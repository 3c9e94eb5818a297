// What a campaign file and a level may hold at most. A damaged or hostile archive can unpack a few
// kilobytes into gigabytes, or a level can place more objects than any frame can move; past these
// bounds the campaign reader and the level loader refuse the entry or the level with a log line.
// Each bound stands far above the largest shipped level (about 7 KB, 47 elements, 26 bricks).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarn::le {

/// The most bytes one archive entry (header, level contents, thumbnail) may unpack to.
constexpr std::uint32_t MaxEntrySize = 4u << 20;
/// The most elements one level's contents may hold (every start tag counts).
constexpr std::size_t MaxLevelElements = 50000;
/// The most bricks a level may place when it is loaded for play.
constexpr std::size_t MaxLevelBricks = 5000;

}  // namespace tarn::le
