// What a level's scripts make and move while the level plays stays within the bounds the loader holds
// a level to (level_bounds.h): its bricks, its moving bricks and the overlapping pairs they form, and
// beside them the explosions and bonuses scripts add. Every script path that adds a brick, an
// explosion or a bonus, moves, turns or resizes a brick or changes its physical state asks its
// level's CLevelScriptBounds first; a refusal is a script error, reported once per bound and level
// state, and the call does nothing. A motion is asked for all the way it sweeps.
//
// Explosions and particle systems have one bound whoever makes them (a script, a brick's destruction
// effect, a weapon): HasRoomForExplosion and HasRoomForParticles, which the explosion's attachment and
// the level's AddParticleSystem ask; the scene's bodies and joints are bounded by the physics manager.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
/// The most particle systems a level shows at once (each is drawn and moved at every update).
constexpr std::size_t MaxLevelParticleSystems = 256;
/// The most brick deaths a level carries out in one update (each adds score, may run a script and
/// throw a bonus, and starts the brick's destruction effects); the others wait for the next updates.
constexpr std::size_t MaxBrickDeathsPerUpdate = 64;

/// Whether the level, whoever asks, takes one more explosion (fewer than MaxScriptExplosions at once,
/// and as many taken since the update began: a chain of explosions spreads over updates) or particle
/// system (fewer than MaxLevelParticleSystems); a refusal is logged once per level state. A true
/// answer for an explosion counts it.
bool HasRoomForExplosion(const CLevel& level);
bool HasRoomForParticles(const CLevel& level);

/// The backstop of a level's work, whatever makes it (physics, effects, scripts, content): an update
/// of more than SlowUpdate is slow, and once slow updates add up to OverrunTime with no run of
/// RecoveryUpdates fast ones between them, the level cannot be played here.
constexpr std::chrono::milliseconds SlowUpdate{250};
constexpr std::chrono::milliseconds OverrunTime{3000};
constexpr int RecoveryUpdates = 50;

class CLevelOverrun {
public:
    void Reset() { *this = CLevelOverrun(); }
    /// One update's work; true from the update that overruns on.
    bool Note(std::chrono::nanoseconds work);
    bool IsOverrun() const { return m_Overrun; }

private:
    std::chrono::nanoseconds m_Slow{0};
    int m_Fast = 0;
    bool m_Overrun = false;
};

class CLevelScriptBounds {
public:
    /// A new script state: refusals are reported afresh.
    void Reset();
    /// A new update: the level's bricks are counted afresh at the next question, and explosions start
    /// a new update's count.
    void BeginUpdate() {
        m_Counted = false;
        m_UpdateExplosions = 0;
    }

    /// A brick a script adds to the level, where and as it stands (none already in the level), or as
    /// the record makes it (asked before the brick is made).
    bool MayAddBrick(const CLevel& level, const CBrick& brick);
    bool MayAddBrick(const CLevel& level, const le::Brick& record);
    /// A brick of the level moved to (x, y), resized to width by height or given a physical state
    /// (CBrick::PhysicalStates) by a script.
    bool MayMoveBrick(const CLevel& level, const CBrick& brick, float x, float y);
    bool MayResizeBrick(const CLevel& level, const CBrick& brick, float width, float height);
    bool MaySetPhysicalState(const CLevel& level, const CBrick& brick, int state);
    /// A motion: to (x, y) along the straight way, turned to angle radians where it stands, or taken
    /// round (x, y) (every place of the circle it may sweep).
    bool MayMoveBrickAlong(const CLevel& level, const CBrick& brick, float x, float y);
    bool MayTurnBrick(const CLevel& level, const CBrick& brick, float angle);
    bool MayRotateBrick(const CLevel& level, const CBrick& brick, float x, float y);
    bool MayAddExplosion(const CLevel& level);
    bool MayAddBonus(const CLevel& level);

private:
    enum Bound : std::uint32_t {
        Bricks = 1,
        MovingBricks = 2,
        OverlappingBricks = 4,
        Explosions = 8,
        Bonuses = 16,
        StillOverlaps = 32,
        Listed = 64,
        ContentExplosions = 128,
        ContentParticles = 256
    };
    friend bool HasRoomForExplosion(const CLevel& level);
    friend bool HasRoomForParticles(const CLevel& level);
    /// The one door of every brick question: self (null for one not made yet) standing at after, in
    /// place of where it stands now unless added (not in the level yet).
    bool MayPlace(const CLevel& level, const CBrick* self, const le::BrickExtent& after, bool physical,
                  bool added);
    /// Counts the level's live bricks, its moving ones and their overlapping pairs afresh.
    void Count(const CLevel& level);
    /// Reports the bound's first refusal in this state; false.
    bool Refuse(Bound bound, const std::string& text);
    /// Logs the bound's first refusal in this state, to no script; false.
    bool Drop(const CLevel& level, Bound bound, const std::string& text);

    /// A physical brick where the count (or a script since) placed it.
    struct Placed {
        const CBrick* brick;
        le::BrickExtent extent;
    };

    std::uint32_t m_Reported = 0;
    std::size_t m_UpdateExplosions = 0;  ///< explosions taken since the update began
    bool m_Counted = false;
    std::size_t m_Bricks = 0;
    std::size_t m_Moving = 0;
    std::size_t m_Pairs = 0;                     ///< overlapping pairs of physical bricks with a moving one
    std::size_t m_StillPairs = 0;                ///< and of still ones
    std::unordered_set<const CBrick*> m_Listed;  ///< the level's bricks, the dying ones too
    std::vector<Placed> m_Extents;
    std::unordered_map<const CBrick*, std::size_t> m_Index;  ///< a brick's place in m_Extents
};

}  // namespace tarn
