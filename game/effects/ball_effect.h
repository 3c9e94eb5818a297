// The base of the effects a ball carries for a while: a countdown under `bonus_main_timer` (paused with
// the game), told of every brick the ball hits, copied when the ball is cloned.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "engine/base/vector.h"
#include "engine/base/color.h"
#include "game/effects/timer_effect.h"

namespace tarn {

class CBall;
class CBrick;
class CBallEffect;
using BallEffectPtr = boost::intrusive_ptr<CBallEffect>;

class CBallEffect : public CTimerEffect {
public:
    /// The countdown hangs under `bonus_main_timer` (under the root when that timer is missing).
    explicit CBallEffect(const std::wstring& name);

    /// The ball hit the brick at the point ((0, 0) for a hit through the ball's sensor body).
    virtual void OnHit(CBrick& /*brick*/, const brio::misc::Vector<float>& /*point*/) {}
    /// A copy for a cloned ball.
    virtual BallEffectPtr Clone() const = 0;

    /// The part of a copy common to every kind: the other's countdown (time, speed, pauses), the
    /// finished flag and the name.
    void CopyFrom(const CBallEffect& other);

protected:
    /// The owner as a ball; null when the owner is something else.
    CBall* GetBall() const;
};

/// The ball state effects exclude one another: the six names.
extern const wchar_t* const BallStateEffectNames[6];

/// An effect that puts the ball into a state (sensor mode, passing bricks, light colour, texture,
/// trail) for its time and restores the ball's own state when the time runs out. A second effect of
/// the same name lengthens the first; one of another state name finishes it without restoring.
class CBallStateEffect : public CBallEffect {
public:
    CBallStateEffect(const std::wstring& name, bool sensor, bool passBricks, const brio::graphics::Color& lightColor,
                     const std::wstring& textureName, const brio::core::CSettingsGroup* trail);

    /// The duration, then ignore_bricks, light_color, ball_texture, rail_behavior and trail_effect.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Refused (the running one lengthened) when the ball has an effect of this name; otherwise the
    /// rivals are finished and the state is applied.
    bool OnAttach() override;
    /// The countdown; RestoreBall when it has run out.
    void Update() override;
    /// The ball's own state back: no sensor, not passing, the saved light colour, texture and trail.
    virtual void RestoreBall();
    void CopyFrom(const CBallStateEffect& other);

    bool IsSensor() const { return m_Sensor; }
    bool IsPassingBricks() const { return m_PassBricks; }
    const brio::graphics::Color& GetLightColor() const { return m_LightColor; }
    const std::wstring& GetTextureName() const { return m_TextureName; }
    const brio::core::CSettingsGroup* GetTrail() const { return m_Trail; }

private:
    bool m_Sensor;
    bool m_PassBricks;
    brio::graphics::Color m_LightColor;
    brio::graphics::Color m_SavedLightColor{255, 255, 255, 255};
    std::wstring m_TextureName;
    const brio::core::CSettingsGroup* m_Trail;
};

}  // namespace tarn
