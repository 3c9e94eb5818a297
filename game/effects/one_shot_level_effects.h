// Level effects that act once and are gone: extra points for the player, and the explosion of every
// ordinary brick whose template is strong enough. Made by the effects factory ("extra_effect",
// "level_bricks_explosion_effect") and added to the level's own effects.
#pragma once

#include <cstdint>
#include <string>

#include "game/effects/effect.h"

namespace tarn {

class CLevel;

class CExtraPointsEffect : public CEffect {
public:
    explicit CExtraPointsEffect(const std::wstring& name = std::wstring()) : CEffect(name) {}

    /// `extra_points` when present, then the name.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The points go to the level's player; finished at once.
    bool OnAttach() override;

    std::int32_t GetPoints() const { return m_Points; }

private:
    std::int32_t m_Points = 0;
};

class CLevelBricksExplosionEffect : public CEffect {
public:
    explicit CLevelBricksExplosionEffect(const std::wstring& name = std::wstring()) : CEffect(name) {}

    /// `max_hp_limit` when present, then the name.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Only the level takes it.
    bool OnAttach() override;
    /// Its first frame: every brick that is neither immortal nor restrained and whose maximum hit
    /// points reach the limit is broken; then it is finished.
    void Update() override;

    std::int32_t GetMaxHpLimit() const { return m_MaxHpLimit; }

private:
    std::int32_t m_MaxHpLimit = 0;
};

/// The owner when it is the level, else null.
CLevel* GetOwningLevel(const CEffect& effect);

}  // namespace tarn
