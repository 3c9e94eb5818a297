// Collision groups and the rule table between them. A pair of bodies is ignored (no contact at
// all), collides silently, or collides and is reported. Per-body modes against one group override
// the table: ignore on either side wins, then report on either side.
#pragma once

#include <cstdint>

namespace tarn::physics {

/// Group 0 is a body that never joined a group (the trigger objects: bullets, special objects).
constexpr int GroupNone = 0;
constexpr int GroupWalls = 1;
constexpr int GroupFloor = 2;
constexpr int GroupBricks = 3;
constexpr int GroupBalls = 4;
constexpr int GroupBoard = 5;
constexpr int GroupBonuses = 6;
constexpr int GroupBricksIgnoringBricks = 7;
constexpr int GroupDestroyedBricks = 8;
constexpr int GroupGems = 9;
constexpr int GroupCount = 10;

/// Per-body modes against a group (CPhysicsManager::SetActorGroupMode).
constexpr int GroupModeTable = 0;
constexpr int GroupModeReport = 1;
constexpr int GroupModeIgnore = 2;

enum class CollisionRule : std::uint8_t { Ignore, Collide, Report };

/// The table's rule for two groups in 0..GroupCount-1; symmetric.
CollisionRule GetTableRule(int groupA, int groupB);

/// The rule for a pair: modeA is body A's mode against group B, modeB body B's against group A.
CollisionRule ResolveRule(int groupA, int modeA, int groupB, int modeB);

}  // namespace tarn::physics
