// What a level's scripts make and move while the level plays stays within the bounds the loader holds
// a level to (level_bounds.h): its bricks, its moving bricks and the overlapping pairs they form, and
// beside them the explosions and bonuses scripts add. Every script path that adds a brick, an
// explosion or a bonus, moves or resizes a brick or changes its physical state asks its level's
// CLevelScriptBounds first; a refusal is a script error, reported once per bound and level state,
// and the call does nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/level_data/level_bounds.h"

namespace tarn {

class CBrick;
class CLevel;
namespace le {
struct Brick;
}

/// Scripts add explosions, and bonuses, only while the level holds fewer than these (each one is
/// work at every update: an explosion pushes every brick in its reach, a bonus is a body).
constexpr std::size_t MaxScriptExplosions = 64;
constexpr std::size_t MaxScriptBonuses = 100;

class CLevelScriptBounds {
public:
    /// A new script state: refusals are reported afresh.
    void Reset();
    /// A new update: the level's bricks are counted afresh at the next question.
    void BeginUpdate() { m_Counted = false; }

    /// A brick a script adds to the level, where and as it stands, or as the record makes it (asked
    /// before the brick is made).
    bool MayAddBrick(const CLevel& level, const CBrick& brick);
    bool MayAddBrick(const CLevel& level, const le::Brick& record);
    /// A brick of the level moved to (x, y), resized to width by height or given a physical state
    /// (CBrick::PhysicalStates) by a script.
    bool MayMoveBrick(const CLevel& level, const CBrick& brick, float x, float y);
    bool MayResizeBrick(const CLevel& level, const CBrick& brick, float width, float height);
    bool MaySetPhysicalState(const CLevel& level, const CBrick& brick, int state);
    bool MayAddExplosion(const CLevel& level);
    bool MayAddBonus(const CLevel& level);

private:
    enum Bound : std::uint32_t {
        Bricks = 1,
        MovingBricks = 2,
        OverlappingBricks = 4,
        Explosions = 8,
        Bonuses = 16
    };
    /// The one door of every brick question: self (null for one not made yet) standing at after, in
    /// place of where it stands now unless added (not in the level yet).
    bool MayPlace(const CLevel& level, const CBrick* self, const le::BrickExtent& after, bool physical,
                  bool added);
    /// Counts the level's live bricks, its moving ones and their overlapping pairs afresh.
    void Count(const CLevel& level);
    /// Reports the bound's first refusal in this state; false.
    bool Refuse(Bound bound, const std::string& text);

    /// A physical brick where the count (or a script since) placed it.
    struct Placed {
        const CBrick* brick;
        le::BrickExtent extent;
    };

    std::uint32_t m_Reported = 0;
    bool m_Counted = false;
    std::size_t m_Bricks = 0;
    std::size_t m_Moving = 0;
    std::size_t m_Pairs = 0;  ///< overlapping pairs of physical bricks with a moving one
    std::vector<Placed> m_Extents;
    std::unordered_map<const CBrick*, std::size_t> m_Index;  ///< a brick's place in m_Extents
};

}  // namespace tarn
