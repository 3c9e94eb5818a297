// The flame thrower in the middle of the board: a shot makes the flame emit and raises its start
// speed towards the maximum; a frame without a shot stops the emission and lowers the speed twice as
// fast. Every 50 ms each mortal brick without flag 32 within 30 of a live particle of the burning
// emitter (`damage_particle_id`) is destroyed. A looping fire sound follows the flame while it burns.
// Out of ammunition the flame stops emitting and burns on until its last particle is gone.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "game/effects/weapon_effect.h"
#include "game/fx/composite_particle_system.h"
#include "game/fx/sound_player.h"

namespace brio::graphics {
class CParticleSystem;
}

namespace tarn {

class CFlameThrowerEffect : public CWeaponEffect {
public:
    static constexpr float BurnPeriod = 50.0f;
    static constexpr float BurnReach = 30.0f;

    explicit CFlameThrowerEffect(const std::wstring& name = std::wstring());
    ~CFlameThrowerEffect() override;

    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The burn timer starts; the flame is timed, still and at the minimum start speed.
    bool OnAttach() override;
    /// No fade-in wait: the flame and the muzzle follow the board, the burn check, then a shot or the
    /// fall of the speed; burnt out after the ammunition, it finishes.
    void Update() override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    /// The fire sound stops.
    void OnLevelFinished() override;

    /// Destroys the bricks the burning emitter's particles reach (the level's bricks in list order).
    void Burn(CLevel& level);

    float GetStartSpeed() const { return m_StartSpeed; }
    bool IsFireSoundPlaying() const { return m_FireSoundHolder != nullptr; }
    CCompositeParticleSystem& GetFlame() { return m_Flame; }

protected:
    void Fire() override;

private:
    /// The emitter named by damage_particle_id; with the id empty, the flame's only emitter (logged).
    brio::graphics::CParticleSystem* FindBurningEmitter();
    void SetStartSpeed(float speed);
    /// The burn check without cells.
    void BurnNear(CLevel& level, const brio::misc::Rect<float>& box);

    brio::core::CTimer* m_BurnTimer;
    CCompositeParticleSystem m_Flame;
    std::wstring m_FlameId;
    brio::graphics::CParticleSystem* m_BurningEmitter = nullptr;
    std::wstring m_BurningParticleId;
    float m_MinStartSpeed = 60.0f;
    float m_MaxStartSpeed = 300.0f;
    float m_SpeedIncrease = 150.0f;
    float m_StartSpeed = 0;
    brio::graphics::CImage m_Image;
    brio::misc::Vector<float> m_ImageOffset;
    brio::misc::Vector<float> m_FlameOffset;
    std::wstring m_MuzzleId;
    CCompositeParticleSystem m_Muzzle;
    std::unique_ptr<CSoundHandle> m_FireSoundHolder;
    std::wstring m_FireSound;
    std::vector<brio::misc::Vector<float>> m_Positions;
    std::vector<int> m_CellStarts;
};

}  // namespace tarn
