// The aim: for a limited time an aim mark follows the mouse and every ball in play turns gradually
// towards it. Its duration is scaled by the difficulty; a second aim lengthens the first.
#pragma once

#include "engine/graphics/image.h"
#include "game/effects/board_effect.h"
#include "game/effects/effect_timer.h"

namespace tarn {

class CAimBallEffect : public CBoardEffect {
public:
    /// Height of the aim point before the first mouse move.
    static constexpr int StartAimY = 380;

    explicit CAimBallEffect(const std::wstring& name = std::wstring());

    /// `time`, `path_radius` (missing or empty reads 0; 0 or less is logged and turns no ball) and
    /// `aim_image`, then the base.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Scales the duration by the difficulty factor; beside another aim lengthens it and is refused.
    bool OnAttach() override;
    void Update() override;
    void PostDraw(brio::graphics::CRenderer& renderer) override;
    void OnMouseMove(const brio::misc::Vector<float>& point) override;

    const brio::misc::Vector<int>& GetAimPoint() const { return m_AimPoint; }
    CEffectTimer& GetTimer() { return m_Timer; }

private:
    brio::misc::Vector<int> m_AimPoint;
    CEffectTimer m_Timer;
    float m_PathRadius = 100.0f;
    brio::graphics::CImage m_AimImage;
    float m_ImageWidth = 0;
    float m_ImageHeight = 0;
};

void RegisterAimBallEffect();

}  // namespace tarn
