// The detonate chain. The level effect arms every ball with a detonate ball effect for the ball
// phase (`time` times the difficulty's green_bonuses_koef); an armed ball plants a bomb on each
// mortal brick it hits instead of damaging it. The bombs blink faster and faster and tick, and all
// explode together `time_after_end_ball_effect` after the ball phase or the last armed ball ends,
// killing their bricks with the `explosion_effect` as destruction effect. The ball effects and the
// bombs hold counted references to the level effect, which they may outlive.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "game/render/icon_object.h"
#include "game/effects/ball_effect.h"
#include "game/fx/composite_particle_system.h"

namespace brio::core {
class CTimer;
}
namespace brio::graphics {
class CAnimatedTexture;
}

namespace tarn {

class CLevelDetonateEffect : public CEffect {
public:
    static constexpr const wchar_t* BallEffectName = L"detonate_ball_effect";
    static constexpr const wchar_t* BombName = L"brick_detonate_effect";
    /// The tick cycle and animation time without a bomb texture (ms).
    static constexpr float DefaultAnimTime = 500.0f;

    explicit CLevelDetonateEffect(const std::wstring& name = std::wstring());
    ~CLevelDetonateEffect() override;

    bool Load(const brio::core::CSettingsGroup& group) override;
    /// A detonation under way takes this one's ball phase (and its icon when it has none) and is
    /// re-armed; this one is refused. Otherwise the balls are armed and the timers run.
    bool OnAttach() override;
    /// The bombs' particles and blink speed; finished when the explosion time has come.
    void Update() override;
    void OnDetach() override;

    /// Arms every visible ball that has no detonate ball effect, for the given level effect.
    void AttachToBalls(CLevelDetonateEffect& target);
    /// An armed ball's effect ended; the last one brings the explosion to the delay from now.
    void BallEffectEnded();
    void BallEffectStarted() { ++m_BallEffects; }

    /// The blink factor for a blink cycle factor f: within the slowest and fastest factors, with
    /// f's sign (+1 for f = 0).
    float ClampBlinkFactor(float f) const;

    float GetMainTime() const;
    float GetBallTime() const;
    float GetBlinkTime() const;
    float GetBlinkK() const;
    /// The blink cycle of the last update (ms).
    float GetBlinkCycle() const { return m_BlinkCycle; }
    float GetAnimTime() const;
    std::int32_t GetBallEffectCount() const { return m_BallEffects; }
    const std::wstring& GetSetBombSound() const { return m_SetBombSound; }
    const std::wstring& GetTickSound() const { return m_TickSound; }
    const std::wstring& GetExplosionEffect() const { return m_ExplosionEffect; }
    const brio::graphics::Color& GetLightColor() const { return m_LightColor; }
    const std::wstring& GetBallTexture() const { return m_BallTexture; }
    const brio::core::CSettingsGroup* GetTrail() const { return m_Trail; }
    const brio::graphics::CAnimatedTexture* GetBombTexture() const { return m_BombTexture; }
    CCompositeParticleSystem& GetBombParticles() { return m_BombParticles; }
    const IconPtr& GetIcon() const { return m_Icon; }

private:
    void DropIcon();

    std::wstring m_SetBombSound;
    std::wstring m_TickSound;
    std::int32_t m_BallEffects = 0;
    brio::core::CTimer* m_MainTimer;
    brio::core::CTimer* m_BallTimer;
    brio::core::CTimer* m_BlinkTimer;
    float m_CycleAtDetonation = 0;
    float m_CycleSlope = 0;
    float m_SlopeTime = 0;
    float m_DelayAfterBalls = 0;
    std::wstring m_ExplosionEffect;
    brio::graphics::Color m_LightColor{255, 255, 255, 255};
    std::wstring m_BallTexture;
    const brio::core::CSettingsGroup* m_Trail = nullptr;
    const brio::graphics::CAnimatedTexture* m_BombTexture = nullptr;
    IconPtr m_Icon;
    CCompositeParticleSystem m_BombParticles;
    float m_BlinkCycle = 0;
    float m_FastestFactor = 1.0f;
    float m_SlowestFactor = 1.0f;
};

using LevelDetonatePtr = boost::intrusive_ptr<CLevelDetonateEffect>;

class CDetonateBallEffect : public CBallStateEffect {
public:
    explicit CDetonateBallEffect(const LevelDetonatePtr& level);

    /// As every ball state effect; counted by the level effect once accepted.
    bool OnAttach() override;
    /// Ends with the level effect's ball phase.
    void Update() override;
    /// The ball's hits do damage again; the level effect is told.
    void OnDetach() override;
    /// A bomb on a mortal brick (one per brick).
    void OnHit(CBrick& brick, const brio::misc::Vector<float>& point) override;
    BallEffectPtr Clone() const override;

private:
    LevelDetonatePtr m_Level;
    bool m_Counted = false;
};

class CBrickDetonateEffect : public CEffect {
public:
    CBrickDetonateEffect(const LevelDetonatePtr& level, const std::wstring& name);

    /// Refused on a brick that has a bomb; the set-bomb sound plays.
    bool OnAttach() override;
    /// Explodes when the level effect's time has come; ticks once per blink cycle.
    void Update() override;
    /// The bomb picture (or a blinking cross without texture) and the shared particles at the brick.
    void PostDraw(brio::graphics::CRenderer& renderer) override;

private:
    LevelDetonatePtr m_Level;
    float m_Width = 0;
    float m_Height = 0;
    float m_Cycle;
    float m_PreviousPhase;
};

}  // namespace tarn
