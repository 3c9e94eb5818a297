// The balls magnet: while a mouse button is held, every ball above a strip at the bottom of the level
// turns towards the board, and the charge runs down; the effect ends when the charge is spent. It
// ends a ball catcher on the board, and a catcher ends it.
#pragma once

#include <memory>

#include "engine/graphics/image.h"
#include "game/effects/board_effect.h"
#include "game/effects/effect_timer.h"
#include "game/fx/composite_particle_system.h"
#include "game/fx/sound_player.h"

namespace tarn {

class CBallsMagnetEffect : public CBoardEffect {
public:
    static constexpr const wchar_t* Name = L"balls_magnet_effect";

    explicit CBallsMagnetEffect(const std::wstring& name = std::wstring());
    /// Stops the looping sound.
    ~CBallsMagnetEffect() override;

    /// A `path_radius` of 0 or less is logged; such a magnet turns no ball.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Finishes the board's catcher; beside another magnet hands it the charge (reviving it when it
    /// has finished) and is refused.
    bool OnAttach() override;
    void Update() override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    void OnMouseMove(const brio::misc::Vector<float>& point) override;
    void OnButtonDown(const brio::misc::Vector<float>& point) override;
    void OnButtonUp(const brio::misc::Vector<float>& point) override;

    float GetCharge() const { return m_Charge; }
    void SetCharge(float charge) { m_Charge = charge; }
    bool IsActive() const { return m_Active; }
    const brio::misc::Vector<int>& GetTarget() const { return m_Target; }
    float GetPathRadius() const { return m_PathRadius; }

private:
    /// Balls above the bottom strip.
    bool IsSteered(const CBall& ball) const;
    void DrawBallSystem(brio::graphics::CRenderer& renderer, const CBall& ball, const brio::misc::Vector<float>& to);

    CEffectTimer m_Timer;
    brio::misc::Vector<int> m_Target;
    float m_PathRadius = 100.0f;
    bool m_Active = false;
    float m_Charge = 20.0f;
    float m_ChargeUseSpeed = 10.0f;
    float m_BottomHeightLimit = 150.0f;
    brio::graphics::CImage m_MagnetImage;
    brio::misc::Vector<float> m_MagnetOffset;
    bool m_IconShown = false;
    brio::misc::Vector<float> m_EffectOffset;
    float m_MediumBallSize = 0;
    std::wstring m_Sound;
    std::unique_ptr<CSoundHandle> m_SoundHandle;
    CCompositeParticleSystem m_EffectSystem;
};

void RegisterBallsMagnetEffect();

}  // namespace tarn
