// Two cannons at the board's ends: each shot fires one cannon bullet straight up from each end,
// flashes a muzzle burst at each and plays a short recoil of the cannon picture (down over
// go_down_time, up over go_up_time; a time of 0 skips that phase). While mounted the board keeps
// `board_aditional_offset` away from the side walls.
#pragma once

#include <cstdint>

#include "engine/graphics/image.h"
#include "game/effects/weapon_effect.h"
#include "game/fx/composite_particle_system.h"

namespace tarn {

class CCannonEffect : public CWeaponEffect {
public:
    enum RecoilState : std::int32_t { RecoilIdle = 0, RecoilDown = 1, RecoilUp = 2 };

    explicit CCannonEffect(const std::wstring& name = std::wstring());
    ~CCannonEffect() override;

    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Also the board's side margin, applied at once.
    bool OnAttach() override;
    /// The margin back to 0, then the icon out.
    void OnDetach() override;
    /// The recoil, the weapon's update, the muzzle bursts at the cannons.
    void Update() override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;

    /// One recoil step of dt milliseconds.
    void AdvanceRecoil(float dt);
    std::int32_t GetRecoilState() const { return m_RecoilState; }
    float GetRecoilFraction() const { return m_RecoilFraction; }

protected:
    void Fire() override;

private:
    float m_BulletsSpeed = 0;
    brio::misc::Vector<float> m_BulletSize;
    std::int32_t m_HitDamage = 1;
    brio::core::CTimer* m_RecoilTimer;
    brio::graphics::CImage m_Cannon;
    float m_AnimationLength = 0;
    brio::misc::Vector<float> m_CannonOffset;
    float m_SideMargin = 0;
    std::int32_t m_RecoilState = RecoilIdle;
    float m_GoDownTime = 0;
    float m_GoUpTime = 0;
    float m_RecoilFraction = 0;
    brio::misc::Vector<float> m_BulletsStartOffset;
    CCompositeParticleSystem m_LeftMuzzle;
    CCompositeParticleSystem m_RightMuzzle;
    brio::misc::Vector<float> m_MuzzleOffset;
};

}  // namespace tarn
