// Two ball effects that code builds directly (they have no type name): the ball's fade-in at the start
// of a life, with particles behind and in front of it, and the temporary boost a direction changer
// gives, which ramps the ball's extra speed up, holds it and ramps it down while a trail follows.
#pragma once

#include "engine/base/color.h"
#include "game/effects/effect.h"
#include "game/fx/composite_particle_system.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CBall;
class CBallDirectionChanger;

class CBallOccurrenceEffect : public CEffect {
public:
    static constexpr const wchar_t* Name = L"ball_creation_effect";

    /// Reads Constants -> ball -> creation; its timer runs under `occurrence_timer` from now on.
    CBallOccurrenceEffect();
    ~CBallOccurrenceEffect() override;

    /// The particles behind; the ball is then drawn at the current opacity.
    void PreDraw(brio::graphics::CRenderer& renderer) override;
    /// The colour back; the particles in front.
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    void PreDrawShadow(brio::graphics::CRenderer& renderer) override;
    /// Waits the pre-creation time, then fades in over the creation time and finishes.
    void Update() override;

    /// Stopped copies of both particle systems fade out in the owner's level (layers 190 and 210).
    void ReleaseParticles();

    /// 0 to 255.
    float GetAlpha() const { return m_Alpha; }
    int GetState() const { return m_State; }

private:
    CCompositeParticleSystem m_Behind;
    CCompositeParticleSystem m_InFront;
    int m_State = 0;
    brio::core::CTimer* m_Timer = nullptr;
    float m_PreCreationTime = 0;
    float m_CreationTime = 0;
    float m_Alpha = 0;
    brio::graphics::Color m_SavedColor{255, 255, 255, 255};
};

class CIncressBallSpeedEffect : public CEffect {
public:
    static constexpr const wchar_t* Name = L"ball_incres_speed_effect";

    /// total ms; the extra speed rises by increase over rampUp ms and falls back over rampDown ms.
    /// Both ramps become 0 when they do not fit into the total.
    CIncressBallSpeedEffect(float total, float increase, float rampUp, float rampDown, CBallDirectionChanger* changer,
                            const std::wstring& name = Name);
    ~CIncressBallSpeedEffect() override;

    /// Starts the timer; true.
    bool OnAttach() override;
    /// The trail, before the ball.
    void PreDraw(brio::graphics::CRenderer& renderer) override;
    void Update() override;
    /// The trail's particles fade out in the ball's level.
    void OnDetach() override;

    CBallDirectionChanger* GetDirectionChanger() const { return m_Changer; }
    void SetDirectionChanger(CBallDirectionChanger* changer) { m_Changer = changer; }
    float GetRampUpTime() const { return m_RampUp; }
    float GetRampDownTime() const { return m_RampDown; }

private:
    CBall* GetBall() const;

    brio::core::CTimer* m_Timer = nullptr;
    float m_Total;
    float m_RampUp;
    float m_RampDown;
    float m_Increase;
    CCompositeParticleSystem m_Trail;
    CBallDirectionChanger* m_Changer;
};

}  // namespace tarn
