// Ball effects that make a ball leave something behind at a fixed interval, a number of times: a
// falling bonus, or a new brick from the campaign's bonus brick template laid behind the ball. The
// first drop comes at the first update; a second effect of the name adds its drops to the running
// one. A number of drops of 0 or less drops for as long as the ball lives.
#pragma once

#include <cstdint>
#include <string>

#include "game/effects/ball_effect.h"
#include "game/level_data/brick_template.h"

namespace tarn::le {
class CCampaign;
}

namespace tarn {

/// The counting and timing both kinds share; the kind's Drop does the work.
class CDropBallEffect : public CBallEffect {
public:
    explicit CDropBallEffect(const std::wstring& name) : CBallEffect(name) {}

    /// num_bonus_in_ball, time_interval, sound (when present), then the name; true.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Refused when the ball has one of the name (which takes the drops) or the owner is no ball.
    bool OnAttach() override;
    void Update() override;
    /// A line across the ball, with debug drawing on.
    void PostDraw(brio::graphics::CRenderer& renderer) override;

    std::int32_t GetDropCount() const { return m_Drops; }
    std::int32_t GetDropsMade() const { return m_DropsMade; }

protected:
    virtual void Drop(CBall& ball) = 0;
    void CopyDrops(const CDropBallEffect& other);

    std::wstring m_Sound;

private:
    std::int32_t m_Drops = 0;
    std::int32_t m_DropsMade = 0;
    float m_Interval = 0;
};

class CBonusDropBallEffect : public CDropBallEffect {
public:
    explicit CBonusDropBallEffect(const std::wstring& name = std::wstring()) : CDropBallEffect(name) {}

    /// Also bonus_id and bonus_fall_velocity.
    bool Load(const brio::core::CSettingsGroup& group) override;
    /// Drops silently.
    BallEffectPtr Clone() const override;

private:
    void Drop(CBall& ball) override;

    std::wstring m_BonusId;
    float m_FallVelocity = 0;
};

/// Lays a brick of the campaign's bonus brick template behind the ball, carrying the level's brick
/// bonus chances, one and a half times as far from the ball's centre as the two would touch
/// (rectangles 1.2 times farther still).
class CBonusBrickBallEffect : public CDropBallEffect {
public:
    explicit CBonusBrickBallEffect(const std::wstring& name = std::wstring()) : CDropBallEffect(name) {}

    /// Lays silently.
    BallEffectPtr Clone() const override;

    /// Where the brick goes for a ball at p moving along direction, of radius r, for a brick body
    /// of the shape kind and size.
    static brio::misc::Vector<float> PlaceBehind(const brio::misc::Vector<float>& p,
                                                 const brio::misc::Vector<float>& direction, float r, int shape,
                                                 const brio::misc::Vector<float>& size);
    /// The template the campaign names (the default id without a campaign); a name the sets lack
    /// gives the default bonus brick, logged. Null, logged, when the default is missing too.
    static BrickTemplatePtr FindBrickTemplate(const le::CCampaign* campaign);

private:
    void Drop(CBall& ball) override;
};

}  // namespace tarn
