// The aim and the force field: balls turned towards the aim mark at rates by their speeds, the walls'
// reflection and steering, and the lengthening by a second effect of the kind.
#include <gtest/gtest.h>

#include "game/effects/aim_ball_effect.h"
#include "game/effects/force_field_effect.h"
#include "tests/game/effects/board_kinds_fixture.h"

namespace tarn::test {
namespace {

using V = brio::misc::Vector<float>;

class SteeringEffectsTest : public BoardKindsFixture {
protected:
    SteeringEffectsTest() {
        Effects(R"(<effect id="aim" type="aim_ball_effect" name="aim_ball_effect" time="1000" path_radius="100"/>
            <effect id="blind_aim" type="aim_ball_effect" name="aim_ball_effect" time="1000"/>
            <effect id="field" type="force_field_effect" name="force_field_effect" time="1000" border_width="10"
                ball_rotation_speed="1"/>
            <effect id="thin_field" type="force_field_effect" name="force_field_effect" time="1000" border_width="-5"/>)");
    }
    /// 3.14 / (100 * 6.28 / speed) over a frame of 20 ms.
    static float AimStep(float speed) { return 3.14f / (100 * 6.28f / speed) * 0.02f; }
};

TEST_F(SteeringEffectsTest, TheAimStartsAboveTheBoardAndASecondOneLengthensIt) {
    const auto aim = Make<CAimBallEffect>(L"aim");
    ASSERT_TRUE(m_Board->AddBoardEffect(aim));
    EXPECT_EQ(512, aim->GetAimPoint().x);
    EXPECT_EQ(CAimBallEffect::StartAimY, aim->GetAimPoint().y);
    EXPECT_FLOAT_EQ(2000, aim->GetTimer().GetTime());  // scaled by green_bonuses_koef
    Frame(500);
    const auto second = Make<CAimBallEffect>(L"aim");
    EXPECT_FALSE(m_Board->AddBoardEffect(second));
    EXPECT_FLOAT_EQ(1500 + 2000, aim->GetTimer().GetTime());
    EXPECT_EQ(1u, m_Board->GetEffects().size());
    EXPECT_EQ(1u, m_Level->GetIconsPanel().GetIcons().size());
    m_Board->OnMouseMove({100, 200});
    EXPECT_EQ(100, aim->GetAimPoint().x);
    EXPECT_EQ(200, aim->GetAimPoint().y);
    Frame(3600);
    EXPECT_TRUE(aim->IsFinished());
}

TEST_F(SteeringEffectsTest, BallsTurnTowardsTheAimByTheirSpeedsAndSwingWhenAimedStraight) {
    const auto aim = Make<CAimBallEffect>(L"aim");
    ASSERT_TRUE(m_Board->AddBoardEffect(aim));
    const auto left = Ball(300, 600, 0, -300);
    const auto right = Ball(700, 600, 0, -150);
    const auto straight = Ball(512, 600, 0, -200);
    Frame();
    EXPECT_NEAR(AimStep(300), Turn({0, -1}, left->GetDirection()), 1e-4f);
    EXPECT_NEAR(-AimStep(150), Turn({0, -1}, right->GetDirection()), 1e-4f);
    EXPECT_NEAR(AimStep(200), Turn({0, -1}, straight->GetDirection()), 1e-4f);
    const V before = straight->GetDirection();
    Frame();
    EXPECT_NEAR(-AimStep(200), Turn(before, straight->GetDirection()), 1e-4f);
}

TEST_F(SteeringEffectsTest, AnAimWithoutPathRadiusTurnsNothingAndSaysSo) {
    m_Log.Clear();
    const auto aim = Make<CAimBallEffect>(L"blind_aim");
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"path_radius"));
    ASSERT_TRUE(m_Board->AddBoardEffect(aim));
    const auto ball = Ball(300, 600, 0, -300);
    Frame();
    EXPECT_FLOAT_EQ(0, ball->GetDirection().x);
    EXPECT_FLOAT_EQ(-1, ball->GetDirection().y);
}

TEST_F(SteeringEffectsTest, TheFieldReflectsOrTurnsBallsNearItsWallsOnly) {
    const auto field = Make<CForceFieldlEffect>(L"field");
    ASSERT_TRUE(m_Board->AddBoardEffect(field));
    // The board spans 462 .. 562 with its top at 680; the bands are 20 wide (radius + border).
    const struct {
        V pos, vel;
        float turn;     // expected signed turn of the direction
        bool reflected;
    } cases[] = {
        {{470, 600}, {0, -300}, 0.02f, false},   // up by the left wall: towards (1, -1)
        {{555, 600}, {0, -300}, -0.02f, false},  // up by the right wall: towards (-1, -1)
        {{470, 600}, {0, 300}, -0.02f, false},   // down by the left wall: towards (1, 1)
        {{470, 600}, {300, 0}, 0, false},        // away from the wall, level: untouched
        {{470, 600}, {-300, 0}, 0, true},        // into the left wall
        {{555, 600}, {300, 0}, 0, true},         // into the right wall
        {{470, 690}, {-300, 0}, 0, false},       // below the board's top
        {{450, 600}, {-300, 0}, 0, false},       // outside the board's extent
        {{512, 600}, {-300, 0}, 0, false},       // between the bands
    };
    for (const auto& c : cases) {
        const auto ball = Ball(c.pos.x, c.pos.y, c.vel.x, c.vel.y);
        const V before = ball->GetDirection();
        field->HandleBall(*ball, 0.02f);
        const V after = ball->GetDirection();
        if (c.reflected) {
            EXPECT_NEAR(-before.x, after.x, 1e-5f) << c.pos.x << " " << c.vel.x;
            EXPECT_NEAR(before.y, after.y, 1e-5f);
        } else {
            EXPECT_NEAR(c.turn, Turn(before, after), 1e-5f) << c.pos.x << " " << c.pos.y << " " << c.vel.x << " " << c.vel.y;
        }
    }
}

TEST_F(SteeringEffectsTest, ASecondFieldLengthensTheFirstAndANegativeBorderIsNone) {
    const auto field = Make<CForceFieldlEffect>(L"field");
    EXPECT_FLOAT_EQ(2000, field->GetTimer().GetTime());
    ASSERT_TRUE(m_Board->AddBoardEffect(field));
    EXPECT_FALSE(m_Board->AddBoardEffect(Make<CForceFieldlEffect>(L"field")));
    EXPECT_FLOAT_EQ(4000, field->GetTimer().GetTime());
    EXPECT_FLOAT_EQ(0, Make<CForceFieldlEffect>(L"thin_field")->GetBorderWidth());
    Frame(4100);
    EXPECT_TRUE(field->IsFinished());
}

}  // namespace
}  // namespace tarn::test
