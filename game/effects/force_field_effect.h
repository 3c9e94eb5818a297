// The force field: for a limited time two walls of energy stand above the ends of the board. A ball
// between them and above the board that comes within the border width of a wall while flying towards
// it is reflected; one flying along or away from it turns gradually to the diagonal pointing away
// from that wall. The walls are drawn under the board as stretched pictures with particle systems.
#pragma once

#include "engine/graphics/image.h"
#include "game/effects/board_effect.h"
#include "game/effects/effect_timer.h"
#include "game/fx/composite_particle_system.h"

namespace tarn {

class CForceFieldlEffect : public CBoardEffect {
public:
    /// How far below the board's top the walls reach.
    static constexpr float ImageExtension = 10.0f;

    explicit CForceFieldlEffect(const std::wstring& name = std::wstring());

    /// The duration is scaled by the difficulty factor at once; a negative `border_width` reads 0.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Beside another field lengthens it and is refused; else sizes and turns the wall emitters.
    bool OnAttach() override;
    void Update() override;
    void PreDraw(brio::graphics::CRenderer& renderer) override;

    /// One frame of dt seconds on one ball: reflection or steering near either wall.
    void HandleBall(CBall& ball, float dt);

    CEffectTimer& GetTimer() { return m_Timer; }
    float GetBorderWidth() const { return m_BorderWidth; }

private:
    CEffectTimer m_Timer;
    float m_BorderWidth = 50.0f;
    float m_BallRotationSpeed = 1.0f;
    CCompositeParticleSystem m_Left;
    CCompositeParticleSystem m_Right;
    brio::graphics::CImage m_FieldImage;
    brio::misc::Vector<float> m_ImageOffset;
    float m_ImageWidth = 0;
    float m_ImageHeight = 0;
    float m_ParticleSystemWidth = 0;
    float m_LoadedOffsets[4] = {0, 0, 0, 0};
    float m_ParticleOffsets[4] = {0, 0, 0, 0};
    brio::misc::Vector<float> m_EmitterSize;
    std::wstring m_Sound;
};

void RegisterForceFieldlEffect();

}  // namespace tarn
