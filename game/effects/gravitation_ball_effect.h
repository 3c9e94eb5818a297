// Gravitation balls: while the effect's time runs (on "bonus_main_timer") every ball in play is the
// centre of a radial force that pulls the bricks around it (pushes them with negative forces). The
// effects named "gravitation_ball_effect" and "anti_gravitation_ball_effect" end each other; a second
// one of the same name lengthens the first. It lives on the level and shows a bonus icon.
#pragma once

#include <string>

#include "game/effects/level_effect_icon.h"
#include "game/effects/radial_force.h"
#include "game/effects/timer_effect.h"
#include "game/fx/composite_particle_system.h"

namespace tarn {

class CGravitationBallEffect : public CTimerEffect {
public:
    static constexpr const wchar_t* GravitationName = L"gravitation_ball_effect";
    static constexpr const wchar_t* AntiGravitationName = L"anti_gravitation_ball_effect";
    /// bonus_type: "red", "green", anything else.
    enum BonusKind { KindRed = 0, KindPlain = 1, KindGreen = 2 };

    explicit CGravitationBallEffect(const std::wstring& name = std::wstring());

    /// The particles of ball_particle_system (run ahead 2 s), bonus_type, the force's keys, the
    /// icon, then the time and the name.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The time scaled by red_bonuses_koef or green_bonuses_koef for those kinds; a running namesake
    /// is lengthened instead (this one is refused); the rival effect ends; the icon shows.
    bool OnAttach() override;
    void OnDetach() override;
    /// Every whole force period: each ball in play pulls the level's bricks.
    void Update() override;
    /// The ball particles at each ball, and the force radii with debug drawing on.
    void PostDraw(brio::graphics::CRenderer& renderer) override;

    int GetBonusKind() const { return m_BonusKind; }
    const CRadialForce& GetForce() const { return m_Force; }
    const CLevelEffectIcon& GetIcon() const { return m_Icon; }

private:
    int m_BonusKind = KindPlain;
    CCompositeParticleSystem m_Particles;
    CRadialForce m_Force;
    CLevelEffectIcon m_Icon;
};

}  // namespace tarn
