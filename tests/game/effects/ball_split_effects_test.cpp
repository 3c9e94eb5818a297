// Ball splits on a level: the new balls spread evenly around the split ball's direction, splits that
// arrive before the first acts merge, the ball limit cuts the split, and a hidden ball waits.
#include "game/effects/ball_split_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/settings_group.h"
#include "game/effects/effects_factory.h"
#include "game/fx/composite_particle_system.h"
#include "game/common/timer_names.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

using V = brio::misc::Vector<float>;

class BallSplitTest : public LevelFixture {
protected:
    BallSplitTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        CBallSplitEffect::ForgetSettings();
        RegisterEffectTypes();
    }
    ~BallSplitTest() override { CBallSplitEffect::ForgetSettings(); }

    /// A level with the ball limit and the split entries: "split2" gives the first ball 2 new ones,
    /// "all2" every ball, "split7" 7.
    void Open(int maxBalls, const std::string& extraEffects = std::string()) {
        LoadSettings(R"(<?xml version="1.0"?><Constants><ball><sizes medium="20"/><mass medium="1"/><max_balls value=")" +
                     std::to_string(maxBalls) + R"("/></ball><difficulty_levels><ball_min_speed normal="5"/>
            <ball_max_speed normal="10000"/></difficulty_levels></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Effects>
            <effect id="split2" type="ball_split_effect" name="split" new_balls_num="2" new_direction_step_angle="30"/>
            <effect id="all2" type="ball_split_effect" name="split" new_balls_num="2" apply_to_all_bals="true"/>
            <effect id="split7" type="ball_split_effect" name="split" new_balls_num="7"/>)" +
                     extraEffects + "</Effects>");
        MakeLevel().SetRect({0, 0, 1024, 768});
    }
    CLevel::BallPtr AddBall(const V& direction) {
        CLevel::BallPtr ball(new CBall(m_Level.get()));
        brio::core::CSettingsGroup group(L"ball_template");
        group.AddAttribute(L"vel", L"0 -300");
        group.AddAttribute(L"pos", L"500 400");
        ball->Load(group);
        ball->SetDirection(direction.x, direction.y);
        m_Level->AddBall(ball);
        return ball;
    }
    bool Apply(const wchar_t* id) { return m_Level->AddEffect(CEffectsFactory::Instance().CreateAndLoadEffect(id)); }
    /// Every visible ball updates once, as in a level frame.
    void UpdateBalls() {
        const std::vector<CLevel::BallPtr> balls(m_Level->GetBalls().begin(), m_Level->GetBalls().end());
        for (const CLevel::BallPtr& ball : balls) ball->Update();
    }
    /// The angles (degrees, 0 to 360) of every ball after the first, measured from the first's flight.
    std::vector<int> Angles() const {
        std::vector<int> angles;
        const V d = m_Level->GetBalls().front()->GetDirection();
        for (auto it = std::next(m_Level->GetBalls().begin()); it != m_Level->GetBalls().end(); ++it) {
            const V e = (*it)->GetDirection();
            float degrees = std::atan2(d.x * e.y - d.y * e.x, d.x * e.x + d.y * e.y) * 180 / 3.14159265f;
            if (degrees < 0) degrees += 360;
            angles.push_back(static_cast<int>(std::lround(degrees)) % 360);
        }
        std::sort(angles.begin(), angles.end());
        return angles;
    }
    static int Pending(const CBall& ball) {
        const auto* split = dynamic_cast<const CBallSplitEffect*>(ball.FindEffect(CBallSplitEffect::Name));
        return split && !split->IsFinished() ? split->GetNewBalls() : -1;
    }
};

TEST_F(BallSplitTest, NewBallsSpreadEvenlyAroundTheSplitBall) {
    struct Case {
        std::vector<const wchar_t*> splits;
        std::vector<int> angles;
    } const cases[] = {
        {{L"split2"}, {120, 240}},
        {{L"split2", L"split2"}, {72, 144, 216, 288}},  // merged before the first acted: 4 new balls
    };
    for (const Case& c : cases) {
        Open(100);
        AddBall({0, -1});
        for (const wchar_t* id : c.splits) ASSERT_TRUE(Apply(id));
        EXPECT_EQ(m_Level->GetBalls().front()->GetEffects().size(), c.splits.size());
        UpdateBalls();
        EXPECT_EQ(Angles(), c.angles);
        const CBall& first = *m_Level->GetBalls().front();
        EXPECT_FLOAT_EQ(first.GetDirection().y, -1) << "the split ball keeps its flight";
        EXPECT_NEAR(m_Level->GetBalls().back()->GetSpeed(), first.GetSpeed(), 1e-3f);
        UpdateBalls();
        EXPECT_EQ(m_Level->EnumBalls(), static_cast<int>(c.angles.size()) + 1) << "a split acts once";
    }
}

TEST_F(BallSplitTest, SplitsForEveryBallMultiplyWhenTheyMeet) {
    Open(100);
    AddBall({0, -1});
    AddBall({1, 0});
    ASSERT_TRUE(Apply(L"all2"));
    ASSERT_TRUE(Apply(L"all2"));
    for (const CLevel::BallPtr& ball : m_Level->GetBalls()) EXPECT_EQ(Pending(*ball), 9);
    UpdateBalls();
    EXPECT_EQ(m_Level->EnumBalls(), 2 + 2 * 9);
}

TEST_F(BallSplitTest, TheBallLimitCutsTheSplit) {
    Open(4);
    AddBall({0, -1});
    AddBall({1, 0});
    ASSERT_TRUE(Apply(L"split7"));
    UpdateBalls();
    ASSERT_EQ(m_Level->EnumBalls(), 4);
    // The first ball and the two added last, at 120 degree steps.
    const V d = m_Level->GetBalls().front()->GetDirection();
    for (auto it = std::next(m_Level->GetBalls().begin(), 2); it != m_Level->GetBalls().end(); ++it)
        EXPECT_NEAR(d.x * (*it)->GetDirection().x + d.y * (*it)->GetDirection().y, std::cos(2.0944f), 1e-3f);
}

TEST_F(BallSplitTest, WithoutABallLimitASplitAddsNoBall) {
    Open(0);
    AddBall({0, -1});
    ASSERT_TRUE(Apply(L"split2"));
    UpdateBalls();
    EXPECT_EQ(m_Level->EnumBalls(), 1);
    EXPECT_EQ(Pending(*m_Level->GetBalls().front()), -1);
}

TEST_F(BallSplitTest, AHiddenBallWaitsAndNoBallMeansNoSplit) {
    Open(100);
    ASSERT_TRUE(Apply(L"split2"));  // nobody to split
    EXPECT_TRUE(m_Level->FindEffect(L"split")->IsFinished());

    const CLevel::BallPtr ball = AddBall({0, -1});
    m_Level->HideBall(ball);
    ASSERT_TRUE(Apply(L"split2"));
    ball->Update();
    EXPECT_EQ(Pending(*ball), 2);
    EXPECT_EQ(m_Level->EnumBalls() + m_Level->EnumInvisibleBalls(), 1);
    m_Level->ShowBall(ball);
    UpdateBalls();
    EXPECT_EQ(m_Level->EnumBalls(), 3);
}

TEST_F(BallSplitTest, OnlyALevelAndItsBallsTakeSplits) {
    Open(100);
    const CLevel::BallPtr ball = AddBall({0, -1});
    EXPECT_FALSE(ball->AddEffect(CEffectsFactory::Instance().CreateAndLoadEffect(L"split2")));
    boost::intrusive_ptr<CBall> loose(new CBall);
    EXPECT_FALSE(loose->AddEffect(new CBallSplitEffect(2, 0, false)));
}

TEST_F(BallSplitTest, TheSplitLeavesItsParticlesInTheLevel) {
    Open(100, R"(<effect id="BallSplitEffect"/>)");
    AddBall({0, -1});
    ASSERT_TRUE(Apply(L"split2"));
    UpdateBalls();
    ASSERT_EQ(m_Level->GetParticleSystems().size(), 1u);
    const CCompositeParticleSystem& system = *m_Level->GetParticleSystems().front();
    EXPECT_EQ(system.GetRenderLayer(), CBallSplitEffect::ParticleLayer);
    EXPECT_FLOAT_EQ(system.GetPosition().x, 500);
    EXPECT_FLOAT_EQ(system.GetPosition().y, 400);
}

}  // namespace
}  // namespace tarn::test
