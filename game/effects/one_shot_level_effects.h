// Level effects that act once and are gone: a ring of laser bullets from every ball, extra points for
// the player, and the explosion of every ordinary brick whose template is strong enough. Made by the
// effects factory ("laser_shock_effect", "extra_effect", "level_bricks_explosion_effect") and added to
// the level's own effects.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/vector.h"
#include "game/effects/effect.h"

namespace tarn {

class CLevel;

class CLaserShockEffect : public CEffect {
public:
    /// Laser bullets alive in the whole game beyond which a shock fires no more.
    static constexpr std::int32_t MaxLaserBullets = 240;

    explicit CLaserShockEffect(const std::wstring& name = std::wstring()) : CEffect(name) {}

    /// bullets_speed, bullets_count and bullet_size when present, then the name.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// On the level only: every ball in play fires its ring, starting at a random angle; finished
    /// at once.
    bool OnAttach() override;

private:
    float m_Speed = 100.0f;
    std::int32_t m_Count = 8;
    brio::misc::Vector<float> m_BulletSize;
};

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
