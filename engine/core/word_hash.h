// Hashing of short texts a machine word a step, for the settings reader's caches and the settings
// pools: each word is mixed in by a multiplication, and the high bits are the well mixed ones.
#pragma once

#include <cstdint>

namespace brio::core::detail {

/// The hash with one more word of the text mixed in.
inline std::uint64_t MixWord(std::uint64_t hash, std::uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 32);
}

}  // namespace brio::core::detail
