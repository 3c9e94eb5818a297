// The game world's random draws (bonus drops, capsule throws, shakes), replaceable by tests.
#pragma once

#include <functional>

namespace tarn {

/// A number from 0 to 32767 (rand() taken to that range whatever the library's RAND_MAX).
int DrawRandom();
/// A number from 0 to 1: DrawRandom() / 32767.
float DrawUnit();
/// Replaces the source of DrawRandom; an empty function restores rand().
void SetRandomSource(std::function<int()> source);

}  // namespace tarn
