// The build-up of a level at its start. The bricks creation effect fades the bricks, special objects
// and level images in one after another as the level's build template says (by their distance from a
// point or along a direction) and holds the level objects' animations meanwhile, then speeds them up
// again; the board creation effect slides the player's board in from below and hands it the effect
// that brings the first ball. The level stays in its pre-creation stage while either is attached.
//
//   AddLevelStartEffects(level, record.ChangeEffect, record.ChangeEffectRandom);  // after the objects
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "engine/base/vector.h"
#include "game/effects/brick_occurrence_effect.h"
#include "game/effects/effect.h"

namespace brio::core {
class CTimer;
}

namespace tarn {

class CBoard;
class CLevel;

class CBricksCreationEffect : public CEffect {
public:
    enum Stage : std::int32_t { StageAppearing = 0, StageSpeedingUp = 1, StageDone = 2 };
    /// Every fade-in waits at least this long before the schedule sets its delay (ms).
    static constexpr float OccurrenceDelay = 3000.0f;

    /// templateId names a `level_build_template` of `Templates`; with randomTemplate one of them is
    /// drawn instead. The effect's timer runs under `game` from now on.
    CBricksCreationEffect(bool randomTemplate, const std::wstring& templateId, const std::wstring& name);
    ~CBricksCreationEffect() override;

    /// Schedules the fade-in of every brick, special object and level image of the owning level and
    /// holds `level_object_animation_timer`; without the template nothing is scheduled. True.
    bool OnAttach() override;
    /// Waits the appearance time, then ramps the animation speed up over the start animation time
    /// and finishes.
    void Update() override;
    /// Every pending object shows at once and the animations run at full speed.
    void OnDetach() override;

    std::int32_t GetStage() const { return m_Stage; }
    /// The scheduled fades with their keys, in scheduling order.
    const std::vector<std::pair<float, boost::intrusive_ptr<CBrickOccurrenceEffect>>>& GetOccurrences() const {
        return m_Occurrences;
    }
    /// The template used: the given id, or the one drawn.
    const std::wstring& GetTemplateId() const { return m_TemplateId; }
    bool IsRandomTemplate() const { return m_RandomTemplate; }
    float GetStartAnimationTime() const { return m_StartAnimationTime; }
    float GetAppearanceTime() const { return m_AppearanceTime; }
    float GetFadeTime() const { return m_FadeTime; }

private:
    void SetAnimationSpeed(float k) const;

    std::vector<std::pair<float, boost::intrusive_ptr<CBrickOccurrenceEffect>>> m_Occurrences;
    std::int32_t m_Stage = StageAppearing;
    brio::core::CTimer* m_Timer;  // owned
    std::wstring m_TemplateId;
    bool m_RandomTemplate;
    bool m_TemplateFound = false;
    float m_StartAnimationTime = 1.0f;
    float m_AppearanceTime = 1.0f;
    float m_FadeTime = 1.0f;
};

class CBoardCreationEffect : public CEffect {
public:
    enum Stage : std::int32_t { StageWaiting = 0, StageSliding = 1, StageSettling = 2, StageDone = 3 };

    /// Reads Constants/board `pre_creation_ball_delay`; the timer runs under `game` from now on.
    explicit CBoardCreationEffect(const std::wstring& name);
    ~CBoardCreationEffect() override;

    /// Makes the board from the campaign's board template; it joins the level when it appears. True.
    bool OnAttach() override;
    /// Waits, puts the board 200 below its place, slides it up over a second, then gives it the
    /// start effect that brings the first ball (fading in) and finishes.
    void Update() override;
    /// Cut short (a click skips the build-up): the board at its place, in the level, with a start
    /// effect whose ball comes at once. Detached unfinished (the level is cleared): nothing more.
    void OnDetach() override;

    std::int32_t GetStage() const { return m_Stage; }
    CBoard* GetBoard() const { return m_Board.get(); }
    brio::misc::Vector<float> GetTarget() const { return m_Target; }
    float GetSlideTime() const { return m_SlideTime; }
    float GetBallDelay() const { return m_BallDelay; }

private:
    void PlaceBoard(float k);
    /// The board's start effect: with the ball's fade-in after the delay, or at once without it.
    void StartBall(bool fadeIn, float delay);

    std::int32_t m_Stage = StageWaiting;
    brio::core::CTimer* m_Timer;  // owned
    float m_AppearDelay = 1.0f;
    float m_SlideTime = 1000.0f;
    float m_SettleDelay = 1.0f;
    boost::intrusive_ptr<CBoard> m_Board;
    brio::misc::Vector<float> m_Target;
    brio::misc::Vector<float> m_StartOffset{0.0f, 200.0f};
    float m_BallDelay = 0;
};

/// The two build-up effects at the back of the level's effects, bricks first, under the level's names
/// CLevel::BricksCreationEffect and CLevel::BoardCreationEffect.
void AddLevelStartEffects(CLevel& level, const std::wstring& changeEffect, bool changeEffectRandom);

}  // namespace tarn
