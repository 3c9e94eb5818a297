// The ball state effects that change what a ball does to bricks: the rail ball passes through and
// kills every mortal brick it touches; the explosive ball kills the bricks it hits with a configured
// destruction effect; the air ball passes bricks and pushes those around it; the plasma ball starts
// a plasma bullet tree from each brick it hits. Rail, explosive and plasma scale their `time` by the
// difficulty's green_bonuses_koef; the air ball keeps it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/vector.h"
#include "game/effects/ball_effect.h"
#include "game/effects/radial_force.h"

namespace tarn {

/// The brick dies at once: marked dead for a physical brick (its dead time runs), else its hit
/// points become 0.
void KillBrick(CBrick& brick);

class CRailBallEffect : public CBallStateEffect {
public:
    /// Sensor mode.
    explicit CRailBallEffect(const std::wstring& name = std::wstring());

    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Mortal bricks die at once with a burst of "RailBallBrickDestructionEffect" where the ball
    /// touches them; an immortal one only runs its hit feedback.
    void OnHit(CBrick& brick, const brio::misc::Vector<float>& point) override;
    BallEffectPtr Clone() const override;
};

class CExplosiveBallEffect : public CBallStateEffect {
public:
    explicit CExplosiveBallEffect(const std::wstring& name = std::wstring());

    /// explosion_effect (when present), then the state keys.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// A mortal brick gets the explosion as its destruction effect and dies (also without one).
    void OnHit(CBrick& brick, const brio::misc::Vector<float>& point) override;
    BallEffectPtr Clone() const override;

    const std::wstring& GetExplosionEffect() const { return m_ExplosionEffect; }

private:
    std::wstring m_ExplosionEffect;
};

class CAirBallEffect : public CBallStateEffect {
public:
    /// Passes bricks.
    explicit CAirBallEffect(const std::wstring& name = std::wstring());

    /// The radial force's keys, then the state keys.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The level's bricks within the ring around the ball are pushed once per elapsed period.
    void Update() override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    BallEffectPtr Clone() const override;

    const CRadialForce& GetForce() const { return m_Force; }

private:
    CRadialForce m_Force;
};

class CPlasmaBallEffect : public CBallStateEffect {
public:
    explicit CPlasmaBallEffect(const std::wstring& name = std::wstring());

    /// bullets_speed, child_bullets_count, bullet_size, plasma_tree_deep, tree_life_time,
    /// brick_explosion_effect, sound, then the state keys.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Records a listed brick (a dying one clears the record).
    void OnHit(CBrick& brick, const brio::misc::Vector<float>& point) override;
    /// Fires the first bullet of a tree from the recorded brick towards the nearest other brick.
    void Update() override;
    /// Keeps only the destruction effect id of this one's own values.
    BallEffectPtr Clone() const override;

    float GetBulletSpeed() const { return m_BulletSpeed; }
    const brio::misc::Vector<float>& GetBulletSize() const { return m_BulletSize; }

private:
    void Fire(CBrick& from);

    bool m_Hit = false;
    const CBrick* m_HitBrick = nullptr;
    float m_BulletSpeed = 100.0f;
    std::int32_t m_ChildBullets = 2;
    brio::misc::Vector<float> m_BulletSize{5.0f, 5.0f};
    std::int32_t m_TreeDepth = 3;
    float m_TreeLifeTime = 1000.0f;
    std::wstring m_DestructionEffect;
    std::wstring m_Sound;
};

}  // namespace tarn
