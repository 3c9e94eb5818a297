// The ball's fade-in at the start of a life and the direction changer's speed boost.
#include <gtest/gtest.h>

#include "engine/graphics/image.h"
#include "game/effects/ball_appearance_effects.h"
#include "game/physics/physics_manager.h"
#include "game/world/ball.h"
#include "game/common/timer_names.h"
#include "tests/game/effects/ball_owner_fixture.h"

namespace tarn::test {
namespace {

class BallAppearanceTest : public BallOwnerFixture {
protected:
    BallAppearanceTest() { m_Time.AttachTimer(L"occurrence_timer"); }
};

TEST_F(BallAppearanceTest, TheBallWaitsInvisibleThenFadesIn) {
    LoadSettings(R"(<?xml version="1.0"?><Constants><ball>
        <creation pre_creation_time="500" creation_time="1000"/></ball></Constants>)");
    boost::intrusive_ptr<CBallOccurrenceEffect> occurrence(new CBallOccurrenceEffect);
    ASSERT_TRUE(m_Ball->AddEffect(occurrence));
    Frame(250);
    EXPECT_EQ(occurrence->GetState(), 0);
    EXPECT_EQ(occurrence->GetAlpha(), 0);
    Frame(260);  // past the wait: the fade starts from 0
    EXPECT_EQ(occurrence->GetState(), 1);
    Frame(500);
    EXPECT_EQ(static_cast<int>(occurrence->GetAlpha()), 127);
    Frame(520);
    EXPECT_TRUE(occurrence->IsFinished());
    EXPECT_EQ(occurrence->GetAlpha(), 255);
}

TEST_F(BallAppearanceTest, TheBoostRampsUpHoldsAndRampsDown) {
    boost::intrusive_ptr<CIncressBallSpeedEffect> boost(new CIncressBallSpeedEffect(3000, 200, 500, 1000, nullptr));
    ASSERT_TRUE(m_Ball->AddEffect(boost));
    struct Step {
        double at;
        float extra;
    } const steps[] = {{250, 100}, {500, 200}, {1000, 200}, {2000, 200}, {2250, 150},
                       {2500, 100}, {2750, 50}, {3000, 0}, {3250, 0}};
    double now = 0;
    for (const Step& s : steps) {
        while (now < s.at) {
            Frame(250);
            now += 250;
        }
        EXPECT_NEAR(m_Ball->GetExtraSpeed(), s.extra, 0.01f) << s.at;
    }
    EXPECT_TRUE(boost->IsFinished());
}

TEST_F(BallAppearanceTest, RampsThatDoNotFitBecomeZeroAndAddNothing) {
    boost::intrusive_ptr<CIncressBallSpeedEffect> boost(new CIncressBallSpeedEffect(1000, 200, 800, 800, nullptr));
    EXPECT_EQ(boost->GetRampUpTime(), 0);
    EXPECT_EQ(boost->GetRampDownTime(), 0);
    ASSERT_TRUE(m_Ball->AddEffect(boost));
    for (int i = 0; i < 6; ++i) {
        Frame(200);
        EXPECT_EQ(m_Ball->GetExtraSpeed(), 0) << i;
    }
    EXPECT_TRUE(boost->IsFinished());
}

TEST_F(BallAppearanceTest, ABoostHeldUntilAttachedAndStoppedWithTheGame) {
    boost::intrusive_ptr<CIncressBallSpeedEffect> boost(new CIncressBallSpeedEffect(3000, 200, 500, 1000, nullptr));
    Advance(1000);
    ASSERT_TRUE(m_Ball->AddEffect(boost));
    Frame(250);
    EXPECT_NEAR(m_Ball->GetExtraSpeed(), 100, 0.01f);
    m_Parent->Pause(true);
    Frame(250);
    EXPECT_NEAR(m_Ball->GetExtraSpeed(), 100, 0.01f);
}

}  // namespace
}  // namespace tarn::test
