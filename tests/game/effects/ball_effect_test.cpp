// Ball effects: the state effects' stacking and rivalry, their state on the ball, clones, and the
// difficulty reader the kinds scale their durations with.
#include <gtest/gtest.h>

#include "engine/core/settings_group.h"
#include "engine/graphics/image.h"
#include "game/effects/ball_effect.h"
#include "game/physics/physics_manager.h"
#include "game/player/difficulty.h"
#include "game/world/ball.h"
#include "game/world/point_light.h"
#include "game/common/timer_names.h"
#include "tests/game/effects/ball_owner_fixture.h"

namespace tarn::test {
namespace {

using brio::graphics::Color;

/// The least concrete state effect: counts its restorations.
class TestStateEffect : public CBallStateEffect {
public:
    TestStateEffect(const std::wstring& name, bool sensor, bool pass, const Color& light = Color(0, 0, 0, 0))
        : CBallStateEffect(name, sensor, pass, light, std::wstring(), nullptr) {}
    void RestoreBall() override {
        ++restored;
        CBallStateEffect::RestoreBall();
    }
    BallEffectPtr Clone() const override {
        boost::intrusive_ptr<TestStateEffect> copy(new TestStateEffect(GetName(), false, false));
        copy->CopyFrom(*this);
        return copy;
    }
    int restored = 0;
};

class BallEffectTest : public BallOwnerFixture {
protected:
    boost::intrusive_ptr<TestStateEffect> Make(const wchar_t* name, bool sensor, bool pass, float ms,
                                               const Color& light = Color(0, 0, 0, 0)) {
        boost::intrusive_ptr<TestStateEffect> effect(new TestStateEffect(name, sensor, pass, light));
        brio::core::CSettingsGroup group(L"effect");
        group.AddAttribute(L"time", std::to_wstring(static_cast<int>(ms)));
        effect->Load(group);
        return effect;
    }
};

TEST_F(BallEffectTest, ARivalFinishesTheRunningStateWithoutRestoringIt) {
    auto rail = Make(L"rail_ball_effect", true, true, 1000);
    ASSERT_TRUE(m_Ball->AddBallEffect(rail));
    EXPECT_TRUE(m_Ball->IsFlag(CBall::FlagSensor));
    EXPECT_TRUE(m_Ball->IsFlag(CBall::FlagPassBricks));

    auto fire = Make(L"fire_ball_effect", false, true, 1000);
    ASSERT_TRUE(m_Ball->AddBallEffect(fire));
    EXPECT_TRUE(rail->IsFinished());
    EXPECT_FALSE(m_Ball->IsFlag(CBall::FlagSensor));
    EXPECT_TRUE(m_Ball->IsFlag(CBall::FlagPassBricks));
    Frame(10);
    EXPECT_EQ(rail->GetOwner(), nullptr);
    EXPECT_EQ(rail->restored, 0);
    EXPECT_TRUE(m_Ball->IsFlag(CBall::FlagPassBricks));
    EXPECT_EQ(m_Ball->GetBallEffects().size(), 1u);
}

TEST_F(BallEffectTest, ASecondCopyLengthensTheFirstAndFinishesNoRival) {
    auto air = Make(L"air_ball_effect", false, false, 1000);
    auto rail = Make(L"rail_ball_effect", true, false, 1000);
    ASSERT_TRUE(m_Ball->AddBallEffect(air));
    ASSERT_TRUE(m_Ball->AddBallEffect(rail));
    EXPECT_TRUE(air->IsFinished());
    Frame(100);
    EXPECT_FALSE(m_Ball->AddBallEffect(Make(L"rail_ball_effect", false, true, 500)));
    EXPECT_NEAR(rail->GetTime(), 1400, 0.01f);
    EXPECT_TRUE(m_Ball->IsFlag(CBall::FlagSensor)) << "the newcomer's state is not applied";
    EXPECT_FALSE(m_Ball->IsFlag(CBall::FlagPassBricks));
    EXPECT_EQ(m_Ball->GetBallEffects().size(), 1u);
}

TEST_F(BallEffectTest, AnUnlistedStateNameFinishesRivalsButIsNeverFinished) {
    auto other = Make(L"glue_ball_effect", true, false, 1000);
    auto rail = Make(L"rail_ball_effect", false, true, 1000);
    ASSERT_TRUE(m_Ball->AddBallEffect(rail));
    ASSERT_TRUE(m_Ball->AddBallEffect(other));
    EXPECT_TRUE(rail->IsFinished());
    ASSERT_TRUE(m_Ball->AddBallEffect(Make(L"plasma_ball_effect", false, false, 1000)));
    EXPECT_FALSE(other->IsFinished());
}

TEST_F(BallEffectTest, RunningOutRestoresTheBallsOwnState) {
    brio::core::CSettingsGroup own(L"ball_template");
    own.AddAttribute(L"light_color", L"#10 20 30 40");
    m_Ball->Load(own);
    auto rail = Make(L"rail_ball_effect", true, true, 100, Color(200, 0, 0, 255));
    ASSERT_TRUE(m_Ball->AddBallEffect(rail));
    EXPECT_EQ(m_Ball->GetLight().GetColor(), Color(200, 0, 0, 255));
    Frame(50);
    EXPECT_EQ(rail->restored, 0);
    Frame(60);
    EXPECT_EQ(rail->restored, 1);
    EXPECT_FALSE(m_Ball->IsFlag(CBall::FlagSensor));
    EXPECT_FALSE(m_Ball->IsFlag(CBall::FlagPassBricks));
    EXPECT_EQ(m_Ball->GetLight().GetColor(), brio::graphics::StringToColor(L"#10 20 30 40"));
}

TEST_F(BallEffectTest, PausedGameTimerHoldsTheCountdown) {
    auto rail = Make(L"rail_ball_effect", true, false, 100);
    ASSERT_TRUE(m_Ball->AddBallEffect(rail));
    m_Parent->Pause(true);
    Frame(500);
    EXPECT_FALSE(rail->IsFinished());
    EXPECT_NEAR(rail->GetTime(), 100, 0.01f);
}

TEST_F(BallEffectTest, ACloneKeepsTheRemainingTimeAndState) {
    brio::core::CSettingsGroup group(L"effect");
    group.AddAttribute(L"time", L"1000");
    group.AddAttribute(L"rail_behavior", L"true");
    group.AddAttribute(L"ignore_bricks", L"false");
    group.AddAttribute(L"light_color", L"#1 2 3 4");
    boost::intrusive_ptr<TestStateEffect> rail(new TestStateEffect(L"rail_ball_effect", false, true));
    ASSERT_TRUE(rail->Load(group));
    ASSERT_TRUE(m_Ball->AddBallEffect(rail));
    Frame(250);
    BallEffectPtr copy = rail->Clone();
    auto* state = dynamic_cast<TestStateEffect*>(copy.get());
    ASSERT_NE(state, nullptr);
    EXPECT_NEAR(state->GetTime(), 750, 0.01f);
    EXPECT_EQ(state->GetName(), L"rail_ball_effect");
    EXPECT_TRUE(state->IsSensor());
    EXPECT_FALSE(state->IsPassingBricks());
    EXPECT_EQ(state->GetLightColor(), brio::graphics::StringToColor(L"#1 2 3 4"));
}

TEST_F(BallEffectTest, DifficultyFloatsReadTheLevelsAttribute) {
    LoadSettings(R"(<?xml version="1.0"?><Constants><difficulty_levels>
        <green_bonuses_koef easy="0.5" normal="1" hard="1.5" expert="2"/><empty expert=""/>
        </difficulty_levels></Constants>)");
    CDifficulty difficulty;
    difficulty.SetDifficultyLevel(CDifficulty::DifficultyExpert);
    EXPECT_FLOAT_EQ(difficulty.GetFloatValue(L"green_bonuses_koef"), 2);
    EXPECT_FLOAT_EQ(difficulty.GetFloatValue(L"missing_koef"), 0);
    EXPECT_FLOAT_EQ(difficulty.GetFloatValue(L"empty"), 0);
    difficulty.SetDifficultyLevel(CDifficulty::DifficultyEasy);
    EXPECT_FLOAT_EQ(difficulty.GetFloatValue(L"green_bonuses_koef"), 0.5f);
}

}  // namespace
}  // namespace tarn::test
