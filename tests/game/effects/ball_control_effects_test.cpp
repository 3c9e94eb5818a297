// The balls magnet and the ball catcher: steering while the button is held, the charge, holding balls
// on the board and their release, and the two ending each other.
#include <gtest/gtest.h>

#include "game/effects/ball_catcher_effect.h"
#include "engine/core/settings.h"
#include "game/effects/balls_magnet_effect.h"
#include "tests/game/effects/board_kinds_fixture.h"

namespace tarn::test {
namespace {

using V = brio::misc::Vector<float>;

class BallControlTest : public BoardKindsFixture {
protected:
    BallControlTest() {
        Effects(R"(<effect id="magnet" type="balls_magnet_effect" name="balls_magnet_effect" path_radius="100"
                charge="20" charge_use_speed="10" bottom_height_limit="150"/>
            <effect id="weak_magnet" type="balls_magnet_effect" name="balls_magnet_effect" charge="0.5"/>
            <effect id="flat_magnet" type="balls_magnet_effect" name="balls_magnet_effect" path_radius="0"/>
            <effect id="catcher" type="ball_catcher_effect" name="ball_catcher_effect" ball_slots_count="1"/>
            <effect id="wide_catcher" type="ball_catcher_effect" name="ball_catcher_effect" ball_slots_count="-3"/>)");
    }
    /// A ball falling onto the board at x, reported as a hit.
    boost::intrusive_ptr<CBall> Hit(float x) {
        const auto ball = Ball(x, 665, 0, 300);
        m_Board->OnBallHit(*ball);
        return ball;
    }
};

TEST_F(BallControlTest, TheMagnetTurnsBallsAboveTheStripWhileTheButtonIsHeld) {
    const auto magnet = Make<CBallsMagnetEffect>(L"magnet");
    ASSERT_TRUE(m_Board->AddBoardEffect(magnet));
    const auto high = Ball(300, 300, 0, -300);
    const auto low = Ball(300, 650, 0, -300);  // in the bottom strip (below 768 - 150)
    Frame();
    EXPECT_NEAR(0, Turn({0, -1}, high->GetDirection()), 1e-5f);  // button up
    EXPECT_FLOAT_EQ(20, magnet->GetCharge());

    m_Board->OnButtonDown({0, 0});
    const V before = high->GetDirection();
    Frame();
    // 3.14 / (100 * 6.28 / 300) * 20 / 1000, towards the board on the right
    EXPECT_NEAR(3.14f / (100 * 6.28f / 300) * 0.02f, Turn(before, high->GetDirection()), 1e-4f);
    EXPECT_NEAR(0, Turn({0, -1}, low->GetDirection()), 1e-5f);
    EXPECT_NEAR(300, high->GetSpeed(), 0.01f);
    EXPECT_NEAR(19.8f, magnet->GetCharge(), 1e-4f);
    EXPECT_FLOAT_EQ(20, m_Level->GetIconsPanel().GetIcons().at(0)->GetValue());  // before this frame's use

    m_Board->OnButtonUp({0, 0});
    Frame();
    EXPECT_NEAR(19.8f, magnet->GetCharge(), 1e-4f);
}

TEST_F(BallControlTest, AWeakMagnetEndsAtOnceAndAFlatOneTurnsNothing) {
    const auto weak = Make<CBallsMagnetEffect>(L"weak_magnet");
    ASSERT_TRUE(m_Board->AddBoardEffect(weak));
    Frame();
    EXPECT_TRUE(weak->IsFinished());
    Frame();
    EXPECT_TRUE(m_Board->GetEffects().empty());

    m_Log.Clear();
    const auto flat = Make<CBallsMagnetEffect>(L"flat_magnet");
    EXPECT_TRUE(m_Log.HasRecord(L"lua", L"path_radius"));
    ASSERT_TRUE(m_Board->AddBoardEffect(flat));
    const auto ball = Ball(300, 300, 0, -300);
    m_Board->OnButtonDown({0, 0});
    Frame();
    EXPECT_NEAR(0, ball->GetDirection().x, 1e-6f);
    EXPECT_NEAR(-1, ball->GetDirection().y, 1e-6f);
}

TEST_F(BallControlTest, ASecondMagnetAddsItsChargeOrRevivesAFinishedOne) {
    const auto first = Make<CBallsMagnetEffect>(L"magnet");
    ASSERT_TRUE(m_Board->AddBoardEffect(first));
    EXPECT_FALSE(m_Board->AddBoardEffect(Make<CBallsMagnetEffect>(L"magnet")));
    EXPECT_FLOAT_EQ(40, first->GetCharge());
    first->SetFinished();
    EXPECT_FALSE(m_Board->AddBoardEffect(Make<CBallsMagnetEffect>(L"weak_magnet")));
    EXPECT_FALSE(first->IsFinished());
    EXPECT_FLOAT_EQ(0.5f, first->GetCharge());
}

TEST_F(BallControlTest, ARevivedMagnetStillHearsTheButton) {
    const auto weak = Make<CBallsMagnetEffect>(L"weak_magnet");
    ASSERT_TRUE(m_Board->AddBoardEffect(weak));
    Frame();
    ASSERT_TRUE(weak->IsFinished());
    m_Board->OnMouseMove({512, 0});
    m_Board->OnButtonDown({0, 0});  // a finished magnet hears nothing
    EXPECT_FALSE(weak->IsActive());
    m_Board->OnButtonUp({0, 0});
    EXPECT_FALSE(m_Board->AddBoardEffect(Make<CBallsMagnetEffect>(L"magnet")));
    m_Board->OnButtonDown({0, 0});
    EXPECT_TRUE(weak->IsActive());
    Frame();
    EXPECT_FALSE(weak->IsFinished());
    EXPECT_LT(weak->GetCharge(), 20);
}

TEST_F(BallControlTest, TheCatcherHoldsUpToItsSlotsOnTheBoardUntilAPress) {
    const auto catcher = Make<CBallCatcherEffect>(L"catcher");
    ASSERT_TRUE(catcher);
    EXPECT_EQ(200, catcher->GetOrder());
    ASSERT_TRUE(m_Board->AddBoardEffect(catcher));
    m_Board->OnButtonDown({0, 0});  // nothing held: nothing happens
    Frame();
    const auto first = Hit(537);
    EXPECT_TRUE(catcher->GetHeldBalls().empty());  // not while the button is held
    m_Board->OnButtonUp({0, 0});
    m_Board->OnBallHit(*first);
    const auto second = Hit(480);
    ASSERT_EQ(1u, catcher->GetHeldBalls().size());
    EXPECT_FLOAT_EQ(0.5f, catcher->GetHeldBalls().front().relative);
    Frame();
    EXPECT_TRUE(first->IsFrozen());
    EXPECT_FALSE(second->IsFrozen());
    EXPECT_FLOAT_EQ(1, m_Level->GetIconsPanel().GetIcons().at(0)->GetValue());

    m_Board->OnMouseMove({200, 0});
    Frame();
    const V board = m_Board->GetPos();
    EXPECT_NEAR(board.x + 25, first->GetPos().x, 0.01f);
    EXPECT_NEAR(board.y - 30, first->GetPos().y, 0.01f);

    const V held = first->GetPos();
    const V expected = m_Board->GetBounceDirection({held.x, held.y + 10}, board);
    m_Board->OnButtonDown({0, 0});
    EXPECT_TRUE(first->IsFrozen());
    Frame();
    EXPECT_FALSE(first->IsFrozen());
    EXPECT_TRUE(catcher->GetHeldBalls().empty());
    EXPECT_NEAR(expected.x, first->GetDirection().x, 1e-4f);
    EXPECT_NEAR(expected.y, first->GetDirection().y, 1e-4f);
    EXPECT_LT(first->GetPos().y, held.y);

    // A press and release within one update lets go as well.
    m_Board->OnButtonUp({0, 0});
    const auto third = Hit(512);
    Frame();
    ASSERT_TRUE(third->IsFrozen());
    m_Board->OnButtonDown({0, 0});
    m_Board->OnButtonUp({0, 0});
    Frame();
    EXPECT_FALSE(third->IsFrozen());
    EXPECT_TRUE(catcher->GetHeldBalls().empty());
}

TEST_F(BallControlTest, HeldBallsLieOnTheBoardsSurface) {
    const char xml[] = R"(<?xml version="1.0"?><board_template><offset_points><point x="0" y="0.1"/>
        </offset_points><states><state id="medium" image="no_picture" width="100"/></states></board_template>)";
    brio::core::CSettings bumpy;
    ASSERT_TRUE(bumpy.ParseXml(xml, sizeof xml - 1));
    m_Board->Load(bumpy.GetChild(L"board_template"));
    ASSERT_FLOAT_EQ(4, m_Board->GetSurfaceOffset(0.5f));
    const auto catcher = Make<CBallCatcherEffect>(L"catcher");
    ASSERT_TRUE(m_Board->AddBoardEffect(catcher));
    const auto ball = Hit(537);
    Frame();
    EXPECT_FLOAT_EQ(4, catcher->GetHeldBalls().front().surfaceOffset);
    EXPECT_NEAR(m_Board->GetPos().y - 30 + 4, ball->GetPos().y, 0.01f);
}

TEST_F(BallControlTest, AMagnetEndsTheCatcherWhichReleasesItsBallsAndTheReverse) {
    const auto catcher = Make<CBallCatcherEffect>(L"catcher");
    ASSERT_TRUE(m_Board->AddBoardEffect(catcher));
    const auto ball = Hit(512);
    Frame();
    ASSERT_TRUE(ball->IsFrozen());
    const auto magnet = Make<CBallsMagnetEffect>(L"magnet");
    ASSERT_TRUE(m_Board->AddBoardEffect(magnet));
    EXPECT_TRUE(catcher->IsFinished());
    Frame();
    EXPECT_FALSE(ball->IsFrozen());
    EXPECT_LT(ball->GetDirection().y, -0.99f);

    const auto wide = Make<CBallCatcherEffect>(L"wide_catcher");
    EXPECT_EQ(1, wide->GetBallSlots());  // below 1 reads 1
    ASSERT_TRUE(m_Board->AddBoardEffect(wide));
    EXPECT_TRUE(magnet->IsFinished());
    EXPECT_FALSE(m_Board->AddBoardEffect(Make<CBallCatcherEffect>(L"catcher")));
    EXPECT_EQ(2, wide->GetBallSlots());
}

}  // namespace
}  // namespace tarn::test
