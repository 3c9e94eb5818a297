#include "game/world/level_script_bounds.h"

#include <string>
#include <vector>

#include "engine/lua/lua.h"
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

}  // namespace

void CLevelScriptBounds::Reset() {
    m_Reported = 0;
    m_Counted = false;
}

void CLevelScriptBounds::Count(const CLevel& level) {
    m_Bricks = m_Moving = 0;
    m_Extents.clear();
    m_Index.clear();
    for (const CLevel::BrickPtr& brick : level.GetBricks()) {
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
    m_Pairs = le::CountOverlaps(extents).moving;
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
    long gained = 0;
    for (const Placed& placed : m_Extents) {
        if (!added && placed.brick == self) continue;
        const le::BrickExtent& other = placed.extent;
        gained += (after.moving || other.moving) && le::Overlap(after, other);
        if (before) gained -= (wasMoving || other.moving) && le::Overlap(*before, other);
    }
    if (gained > 0 && m_Pairs + static_cast<std::size_t>(gained) > le::MaxOverlappingBricks)
        return Refuse(OverlappingBricks, "a level plays with " + std::to_string(le::MaxOverlappingBricks) +
                                             " overlapping pairs of bricks at most, one of them moving");
    m_Bricks += added;
    m_Moving = m_Moving + after.moving - wasMoving;
    m_Pairs = gained < 0 && static_cast<std::size_t>(-gained) > m_Pairs ? 0 : m_Pairs + gained;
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
    return MayPlace(level, &brick, ExtentOf(brick), IsPhysical(brick), true);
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

bool CLevelScriptBounds::MayAddExplosion(const CLevel& level) {
    std::size_t explosions = 0;
    for (const auto& effect : level.GetEffects())
        explosions += dynamic_cast<const CExplosionEffect*>(effect.get()) != nullptr;
    if (explosions < MaxScriptExplosions) return true;
    return Refuse(Explosions, "a script adds explosions while the level holds fewer than " +
                                  std::to_string(MaxScriptExplosions));
}

bool CLevelScriptBounds::MayAddBonus(const CLevel& level) {
    if (level.GetBonuses().size() < MaxScriptBonuses) return true;
    return Refuse(Bonuses, "a script adds bonuses while the level holds fewer than " +
                               std::to_string(MaxScriptBonuses));
}

}  // namespace tarn
