#include "game/world/level_script_bounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/text_conversion.h"
#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "game/common/game_utils.h"
#include "game/effects/explosion_effect.h"
#include "game/level_data/level.h"
#include "game/level_data/level_bounds.h"
#include "game/world/brick.h"
#include "game/world/level.h"
#include "game/world/script_thread_manager.h"

namespace tarn {

namespace {

bool IsPhysical(const CBrick& brick) {
    return !brick.IsFlag(CBrick::FlagNotPhysicalObject);
}
bool IsMoving(int state) {
    return state != CBrick::PhysicalStatic;
}

le::BrickExtent ExtentAt(const CBrick& brick, float x, float y, float width, float height, bool moving) {
    return le::ExtentOf(x, y, width, height, brick.GetAngle(), moving);
}

le::BrickExtent ExtentOf(const CBrick& brick) {
    const brio::misc::Vector<float> pos = brick.GetPos(), size = brick.GetBody().GetSize();
    return ExtentAt(brick, pos.x, pos.y, size.x, size.y, IsMoving(brick.GetPhysicalState()));
}

le::BrickExtent Union(const le::BrickExtent& a, const le::BrickExtent& b) {
    return {std::min(a.minX, b.minX), std::max(a.maxX, b.maxX), std::min(a.minY, b.minY),
            std::max(a.maxY, b.maxY), a.moving};
}

std::size_t CountExplosions(const CLevel& level) {
    std::size_t explosions = 0;
    for (const auto& effect : level.GetEffects())
        explosions += dynamic_cast<const CExplosionEffect*>(effect.get()) != nullptr;
    return explosions;
}

}  // namespace

void CLevelScriptBounds::Reset() {
    m_Reported = 0;
    m_Counted = false;
}

void CLevelScriptBounds::Count(const CLevel& level) {
    m_Bricks = m_Moving = 0;
    m_Extents.clear();
    m_Index.clear();
    m_Listed.clear();
    for (const CLevel::BrickPtr& brick : level.GetDyingBricks()) m_Listed.insert(brick.get());
    for (const CLevel::BrickPtr& brick : level.GetBricks()) {
        m_Listed.insert(brick.get());
        if (brick->IsDead()) continue;
        ++m_Bricks;
        if (!IsPhysical(*brick)) continue;
        m_Index[brick.get()] = m_Extents.size();
        m_Extents.push_back({brick.get(), ExtentOf(*brick)});
        if (m_Extents.back().extent.moving) ++m_Moving;
    }
    std::vector<le::BrickExtent> extents;
    extents.reserve(m_Extents.size());
    for (const Placed& placed : m_Extents) extents.push_back(placed.extent);
    const le::BrickOverlaps overlaps = le::CountOverlaps(extents);
    m_Pairs = overlaps.moving;
    m_StillPairs = overlaps.still;
    m_Counted = true;
}

bool CLevelScriptBounds::Refuse(Bound bound, const std::string& text) {
    if (m_Reported & bound) return false;
    m_Reported |= bound;
    const std::string message = "Refused: " + text;
    if (brio::lua::CLua* lua = CScriptThreadManager::Instance().GetLua()) lua->CountReport(message.size());
    CScriptThreadManager::Instance().ReportError(message);
    return false;
}

bool CLevelScriptBounds::Drop(const CLevel& level, Bound bound, const std::string& text) {
    if (m_Reported & bound) return false;
    m_Reported |= bound;
    GetLuaLogChannel().LogFormat(brio::core::Error, "Level \"%s\": %s",
                                 brio::misc::WideToUtf8(level.GetName()).c_str(), text.c_str());
    return false;
}

bool CLevelScriptBounds::MayPlace(const CLevel& level, const CBrick* self, const le::BrickExtent& after,
                                  bool physical, bool added) {
    if (!m_Counted) Count(level);
    if (added && m_Bricks + 1 > le::MaxLevelBricks)
        return Refuse(Bricks, "a level plays with " + std::to_string(le::MaxLevelBricks) + " bricks at most");
    if (!physical) {
        m_Bricks += added;
        return true;
    }
    // Where the brick stands now, when the count holds it.
    Placed* placedBefore = nullptr;
    if (!added) {
        const auto found = m_Index.find(self);
        if (found != m_Index.end()) placedBefore = &m_Extents[found->second];
    }
    const le::BrickExtent* before = placedBefore ? &placedBefore->extent : nullptr;
    const bool wasMoving = before && before->moving;
    if (after.moving && !wasMoving && m_Moving + 1 > le::MaxMovingBricks)
        return Refuse(MovingBricks,
                      "a level plays with " + std::to_string(le::MaxMovingBricks) + " moving bricks at most");
    long gained = 0, gainedStill = 0;  // pairs with a moving brick, and of still ones
    for (const Placed& placed : m_Extents) {
        if (!added && placed.brick == self) continue;
        const le::BrickExtent& other = placed.extent;
        if (le::Overlap(after, other)) ++(after.moving || other.moving ? gained : gainedStill);
        if (before && le::Overlap(*before, other)) --(wasMoving || other.moving ? gained : gainedStill);
    }
    if (gained > 0 && m_Pairs + static_cast<std::size_t>(gained) > le::MaxOverlappingBricks)
        return Refuse(OverlappingBricks, "a level plays with " + std::to_string(le::MaxOverlappingBricks) +
                                             " overlapping pairs of bricks at most, one of them moving");
    if (gainedStill > 0 &&
        m_StillPairs + static_cast<std::size_t>(gainedStill) > le::MaxOverlappingStillBricks)
        return Refuse(StillOverlaps, "a level plays with " + std::to_string(le::MaxOverlappingStillBricks) +
                                         " overlapping pairs of static bricks at most");
    auto add = [](std::size_t& count, long change) {
        count = change < 0 && static_cast<std::size_t>(-change) > count ? 0 : count + change;
    };
    m_Bricks += added;
    m_Moving = m_Moving + after.moving - wasMoving;
    add(m_Pairs, gained);
    add(m_StillPairs, gainedStill);
    if (placedBefore) {
        placedBefore->extent = after;
    } else {
        if (self) m_Index[self] = m_Extents.size();
        m_Extents.push_back({self, after});
    }
    return true;
}

bool CLevelScriptBounds::MayAddBrick(const CLevel& level, const le::Brick& record) {
    const le::BrickExtent after = le::ExtentOf(record.Pos.x, record.Pos.y, record.Size.x, record.Size.y,
                                               record.Angle, IsMoving(record.PhysicalState));
    return MayPlace(level, nullptr, after, !(record.Flags & le::FlagNotPhysicalObject), true);
}

bool CLevelScriptBounds::MayAddBrick(const CLevel& level, const CBrick& brick) {
    if (!m_Counted) Count(level);
    if (m_Listed.count(&brick)) return Refuse(Listed, "a brick is added to its level once");
    if (!MayPlace(level, &brick, ExtentOf(brick), IsPhysical(brick), true)) return false;
    m_Listed.insert(&brick);
    return true;
}

bool CLevelScriptBounds::MayMoveBrick(const CLevel& level, const CBrick& brick, float x, float y) {
    const brio::misc::Vector<float> size = brick.GetBody().GetSize();
    return MayPlace(level, &brick, ExtentAt(brick, x, y, size.x, size.y, IsMoving(brick.GetPhysicalState())),
                    IsPhysical(brick), false);
}

bool CLevelScriptBounds::MayResizeBrick(const CLevel& level, const CBrick& brick, float width, float height) {
    const brio::misc::Vector<float> pos = brick.GetPos();
    return MayPlace(level, &brick,
                    ExtentAt(brick, pos.x, pos.y, width, height, IsMoving(brick.GetPhysicalState())),
                    IsPhysical(brick), false);
}

bool CLevelScriptBounds::MaySetPhysicalState(const CLevel& level, const CBrick& brick, int state) {
    le::BrickExtent after = ExtentOf(brick);
    after.moving = IsMoving(state);
    return MayPlace(level, &brick, after, IsPhysical(brick), false);
}

bool CLevelScriptBounds::MayMoveBrickAlong(const CLevel& level, const CBrick& brick, float x, float y) {
    const brio::misc::Vector<float> size = brick.GetBody().GetSize();
    const le::BrickExtent from = ExtentOf(brick);
    return MayPlace(level, &brick, Union(from, ExtentAt(brick, x, y, size.x, size.y, from.moving)),
                    IsPhysical(brick), false);
}

bool CLevelScriptBounds::MayTurnBrick(const CLevel& level, const CBrick& brick, float angle) {
    const brio::misc::Vector<float> pos = brick.GetPos(), size = brick.GetBody().GetSize();
    return MayPlace(level, &brick,
                    le::ExtentOf(pos.x, pos.y, size.x, size.y, angle, IsMoving(brick.GetPhysicalState())),
                    IsPhysical(brick), false);
}

bool CLevelScriptBounds::MayRotateBrick(const CLevel& level, const CBrick& brick, float x, float y) {
    const brio::misc::Vector<float> pos = brick.GetPos(), size = brick.GetBody().GetSize();
    // The centre keeps its distance from (x, y); the body reaches half its diagonal beyond it.
    const float reach = std::hypot(pos.x - x, pos.y - y) + std::hypot(size.x, size.y) / 2;
    const le::BrickExtent round{x - reach, x + reach, y - reach, y + reach,
                                IsMoving(brick.GetPhysicalState())};
    return MayPlace(level, &brick, round, IsPhysical(brick), false);
}

bool HasRoomForExplosion(const CLevel& level) {
    CLevelScriptBounds& bounds = level.GetScriptBounds();
    if (bounds.m_UpdateExplosions < MaxScriptExplosions && CountExplosions(level) < MaxScriptExplosions) {
        ++bounds.m_UpdateExplosions;
        return true;
    }
    return bounds.Drop(level, CLevelScriptBounds::ContentExplosions,
                       "explosions past " + std::to_string(MaxScriptExplosions) +
                           " at once, or in one update, are left out");
}

bool HasRoomForParticles(const CLevel& level) {
    if (level.GetParticleSystems().size() < MaxLevelParticleSystems) return true;
    return level.GetScriptBounds().Drop(
        level, CLevelScriptBounds::ContentParticles,
        "particle systems past " + std::to_string(MaxLevelParticleSystems) + " at once are left out");
}

bool CLevelOverrun::Note(std::chrono::nanoseconds work) {
    if (m_Overrun) return true;
    if (work <= SlowUpdate) {
        if (++m_Fast >= RecoveryUpdates) m_Slow = std::chrono::nanoseconds(0);
        return false;
    }
    m_Fast = 0;
    m_Slow += work;
    m_Overrun = m_Slow >= OverrunTime;
    return m_Overrun;
}

bool CLevelScriptBounds::MayAddExplosion(const CLevel& level) {
    if (CountExplosions(level) < MaxScriptExplosions) return true;
    return Refuse(Explosions, "a script adds explosions while the level holds fewer than " +
                                  std::to_string(MaxScriptExplosions));
}

bool CLevelScriptBounds::MayAddBonus(const CLevel& level) {
    if (level.GetBonuses().size() < MaxScriptBonuses) return true;
    return Refuse(Bonuses, "a script adds bonuses while the level holds fewer than " +
                               std::to_string(MaxScriptBonuses));
}

}  // namespace tarn
