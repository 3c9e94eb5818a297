// The level's build-up: the fade-in schedule of its objects by distance from a point or along a
// vector, the animation speed held and ramped up, everything shown when the level ends early, and the
// board sliding in from below with the effect that brings its first ball.
#include "game/effects/level_start_effects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/timer.h"
#include "game/effects/start_level_board_effect.h"
#include "game/common/timer_names.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

class LevelStartTest : public LevelFixture {
protected:
    LevelStartTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        m_Time.AttachTimer(L"occurrence_timer");
        m_Animation = m_Time.GetTimer(L"level_object_animation_timer");
        LoadSettings(R"(<?xml version="1.0"?><Constants><board pre_creation_ball_delay="300"><pos y="700"/></board>
            <ball><sizes medium="20"/><mass medium="1"/></ball><difficulty_levels><ball_max_speed normal="1000"/>
            </difficulty_levels></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Templates>
            <ball_template id="standard" vel="0 0"/><board_template id="standard"/>
            <level_build_template id="near" type="point" point="0 0" bricks_app_time="1000" brick_go_visible_time="50"
              start_animation_time="400"/>
            <level_build_template id="far" type="point" point="0 0" invert="true" bricks_app_time="1000"/>
            <level_build_template id="along" type="vector" vector="2 0" bricks_app_time="1000"/>
            <level_build_template id="short" type="vector" vector="0.005 0.005" bricks_app_time="100" start_animation_time="400"/>
            <level_build_template id="odd" type="spiral" bricks_app_time="100" start_animation_time="400"/>
            </Templates>)");
        MakeLevel().SetRect({0, 0, 1000, 768});
    }
    ~LevelStartTest() override {
        if (m_Level) m_Level->Clear();
    }
    /// Bricks at these x (y 0).
    void AddBricks(const std::vector<float>& xs) {
        for (float x : xs) {
            boost::intrusive_ptr<CBrick> brick(new CBrick(m_Level.get()));
            brick->SetPos(x, 0);
            m_Level->AddBrick(brick);
        }
    }
    boost::intrusive_ptr<CBricksCreationEffect> Bricks(const wchar_t* templateId, bool random = false) {
        boost::intrusive_ptr<CBricksCreationEffect> effect(
            new CBricksCreationEffect(random, templateId, CLevel::BricksCreationEffect));
        EXPECT_TRUE(m_Level->AddEffect(effect));
        return effect;
    }
    static std::vector<float> Delays(const CBricksCreationEffect& effect) {
        std::vector<float> delays;
        for (const auto& [key, fade] : effect.GetOccurrences()) delays.push_back(fade->GetDelay());
        return delays;
    }
    /// The level's own effects run after a step of the clock (the level's whole frame is not needed).
    void Step(double ms) {
        Advance(ms);
        static_cast<CEffectOwner&>(*m_Level).Update();
    }

    brio::core::CTimer* m_Animation;
};

TEST_F(LevelStartTest, ObjectsFadeInByTheirDistance) {
    struct Case {
        const wchar_t* id;
        std::vector<float> delays;
    } const cases[] = {
        {L"near", {0, 500, 1000}},
        {L"far", {1000, 500, 0}},  // inverted: the furthest first
        {L"along", {0, 500, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.id));
        m_Level->Clear();
        AddBricks({100, 200, 300});
        const auto effect = Bricks(c.id);
        EXPECT_EQ(Delays(*effect), c.delays);
        for (const auto& brick : m_Level->GetBricks())
            EXPECT_NE(dynamic_cast<CBrickOccurrenceEffect*>(brick->GetEffects().front().get()), nullptr);
        EXPECT_EQ(m_Animation->GetK(), 0) << "animations wait";
    }
    // One distance for all: all at once.
    m_Level->Clear();
    AddBricks({100});
    EXPECT_EQ(Delays(*Bricks(L"near")), std::vector<float>{0});
}

TEST_F(LevelStartTest, AnObjectShowsAfterItsDelayOverTheFadeTime) {
    AddBricks({0, 200});
    const auto effect = Bricks(L"near");
    const auto& later = effect->GetOccurrences().back().second;
    for (int i = 0; i < 5; ++i) {
        Step(100);
        for (const auto& brick : m_Level->GetBricks()) brick->Update();
    }
    EXPECT_EQ(later->GetStage(), CBrickOccurrenceEffect::Waiting);
    EXPECT_TRUE(effect->GetOccurrences().front().second->IsAppeared());
    Step(525);
    for (const auto& brick : m_Level->GetBricks()) brick->Update();
    Step(25);
    for (const auto& brick : m_Level->GetBricks()) brick->Update();
    EXPECT_NEAR(later->GetAlpha(), 127.5f, 0.1f);
}

TEST_F(LevelStartTest, WithoutAUsableTemplateNothingFadesButTheAnimationsStillWait) {
    for (const wchar_t* id : {L"short", L"odd"}) {
        SCOPED_TRACE(std::wstring(id));
        m_Level->Clear();
        AddBricks({100, 200});
        const auto effect = Bricks(id);
        EXPECT_TRUE(effect->GetOccurrences().empty());
        EXPECT_EQ(m_Animation->GetK(), 0);
        Step(101);
        EXPECT_EQ(effect->GetStage(), CBricksCreationEffect::StageSpeedingUp);
        Step(200);
        EXPECT_FLOAT_EQ(m_Animation->GetK(), 0.5f);
        Step(201);
        EXPECT_EQ(m_Animation->GetK(), 1);
        EXPECT_TRUE(effect->IsFinished());
        Step(0);
        EXPECT_EQ(m_Level->FindEffect(CLevel::BricksCreationEffect), nullptr);
    }
    // No template of that id: the animations are left alone.
    m_Animation->SetK(0.25f);
    EXPECT_TRUE(Bricks(L"missing")->GetOccurrences().empty());
    EXPECT_EQ(m_Animation->GetK(), 0.25f);
}

TEST_F(LevelStartTest, TheLevelEndingEarlyShowsEverythingAndRestoresTheAnimations) {
    AddBricks({100, 200, 300});
    AddLevelStartEffects(*m_Level, L"near", false);
    const auto* bricks = static_cast<CBricksCreationEffect*>(m_Level->FindEffect(CLevel::BricksCreationEffect));
    ASSERT_NE(bricks, nullptr);
    const auto occurrences = bricks->GetOccurrences();
    m_Level->Clear();
    for (const auto& [key, fade] : occurrences) EXPECT_TRUE(fade->IsFinished());
    EXPECT_EQ(m_Animation->GetK(), 1);
    EXPECT_EQ(m_Level->GetBoard(), nullptr) << "a cleared level gets no board";
}

TEST_F(LevelStartTest, TheBoardSlidesInAndGetsTheFirstBallsEffect) {
    boost::intrusive_ptr<CBoardCreationEffect> effect(new CBoardCreationEffect(CLevel::BoardCreationEffect));
    ASSERT_TRUE(m_Level->AddEffect(effect));
    EXPECT_EQ(m_Level->GetBoard(), nullptr);
    Step(2);
    ASSERT_EQ(m_Level->GetBoard(), effect->GetBoard());
    EXPECT_FLOAT_EQ(m_Level->GetBoard()->GetPos().x, 500);
    EXPECT_FLOAT_EQ(m_Level->GetBoard()->GetPos().y, 900);
    Step(500);
    EXPECT_FLOAT_EQ(m_Level->GetBoard()->GetPos().y, 800);
    Step(501);
    EXPECT_FLOAT_EQ(m_Level->GetBoard()->GetPos().y, 700);
    EXPECT_TRUE(m_Level->GetBoard()->GetEffects().empty());
    Step(2);
    EXPECT_TRUE(effect->IsFinished());
    ASSERT_EQ(m_Level->GetBoard()->GetEffects().size(), 1u);
    const auto* start = dynamic_cast<CStartLevelBoardEffect*>(m_Level->GetBoard()->GetEffects().front().get());
    ASSERT_NE(start, nullptr);
    Step(0);
    EXPECT_EQ(m_Level->FindEffect(CLevel::BoardCreationEffect), nullptr);
    EXPECT_EQ(m_Level->GetBoard()->GetEffects().size(), 1u);
}

TEST_F(LevelStartTest, AClickSkipsTheBuildUpAndThePreCreationStageEnds) {
    AddBricks({100});
    AddLevelStartEffects(*m_Level, L"near", false);
    Frames(3, 0);
    EXPECT_EQ(m_Level->GetCurrentStage(), CLevel::StagePreCreation);
    m_Level->OnMouseDown({0, 0}, 1);
    Frames(2, 0);
    EXPECT_EQ(m_Level->GetCurrentStage(), CLevel::StageGameplay);
    ASSERT_NE(m_Level->GetBoard(), nullptr);
    EXPECT_FLOAT_EQ(m_Level->GetBoard()->GetPos().y, 700);
    EXPECT_NE(m_Level->GetBoard()->FindEffect(CStartLevelBoardEffect::Name), nullptr);
    EXPECT_EQ(m_Animation->GetK(), 1);
}

}  // namespace
}  // namespace tarn::test
