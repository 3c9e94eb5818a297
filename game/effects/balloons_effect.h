// Balloons tied to the balls: while the effect's time runs (on "bonus_main_timer") every ball in play
// keeps turning towards straight up, and balloon particles are drawn over each ball. A second one
// lengthens the first. It lives on the level and shows a bonus icon with the seconds left.
#pragma once

#include <string>

#include "engine/base/vector.h"
#include "engine/graphics/image.h"
#include "game/effects/level_effect_icon.h"
#include "game/effects/timer_effect.h"
#include "game/fx/composite_particle_system.h"

namespace tarn {

class CBalloonsEffect : public CTimerEffect {
public:
    explicit CBalloonsEffect(const std::wstring& name = std::wstring());

    /// effect_image, effect_image_offset, up_rotation_speed (radians a second), the icon, the
    /// particles of effect_system (run ahead 2 s), then the time and the name.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// The time scaled by the difficulty's green_bonuses_koef; a running namesake is lengthened
    /// instead (this one is refused); the icon shows.
    bool OnAttach() override;
    void OnDetach() override;
    /// Turns every ball in play towards up by the frame's share of the rotation speed; ends with the
    /// time or when the level has lost its ball.
    void Update() override;
    /// The balloons over each ball, scaled with the ball's size.
    void PostDraw(brio::graphics::CRenderer& renderer) override;

    const CLevelEffectIcon& GetIcon() const { return m_Icon; }

private:
    float m_UpRotationSpeed = 0;
    CLevelEffectIcon m_Icon;
    brio::graphics::CImage m_Image;
    float m_ImageWidth = 0;
    float m_ImageHeight = 0;
    brio::misc::Vector<float> m_ImageOffset;
    float m_ReferenceBallSize = 0;
    CCompositeParticleSystem m_Particles;
};

/// The duration scaled by the current difficulty's value of that key (Constants/difficulty_levels);
/// a missing value scales it to 0.
void ScaleByDifficulty(CTimerEffect& effect, const std::wstring& key);

}  // namespace tarn
