// A level built in code, played with the mouse: the board follows, a click launches the ball, the
// ball bounces off the board and breaks bricks, and a missed ball costs a life and a new board.
#include <gtest/gtest.h>

#include <cmath>

#include "game/effects/start_level_board_effect.h"
#include "game/level_data/campaign.h"
#include "game/physics/physics_manager.h"
#include "game/common/timer_names.h"
#include "tests/game/world/brick_fixture.h"

namespace tarn::test {
namespace {

class BoardPlayTest : public BrickFixture {
protected:
    BoardPlayTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(L"occurrence_timer");
        LoadPlaySettings("no_picture");
        m_Campaign.SetBoardTemplate(L"test_board");
        m_Campaign.SetBallTemplate(L"test_ball");
        m_Player.SetCampaign(&m_Campaign);
        m_Player.SetLives(3);
    }
    ~BoardPlayTest() override { m_Player.SetCampaign(nullptr); }


    le::CCampaign m_Campaign;
};

TEST_F(BoardPlayTest, TheMouseLaunchesBouncesAndLosesTheBall) {
    CLevel& level = MakeLevel();
    level.SetRect({0, 0, 1024, 768});
    std::vector<boost::intrusive_ptr<CBrick>> bricks;
    for (int i = 0; i < 8; ++i) {
        le::Brick record = Record(Template(), 1);
        record.Pos = {312.0f + 50.0f * i, 200};
        bricks.push_back(Make(record));
        level.AddBrick(bricks.back());
    }
    for (int i = 0; i < 3 && level.GetCurrentStage() != CLevel::StageGameplay; ++i) PlayFrame();
    ASSERT_EQ(CLevel::StageGameplay, level.GetCurrentStage());
    level.CreateBoard();
    CBoard* board = level.GetBoard();
    ASSERT_NE(nullptr, board);
    EXPECT_FLOAT_EQ(100, board->GetSize().x);

    level.OnMouseMove({300, 400});
    PlayFrame();
    EXPECT_NEAR(300 / 1024.0f * (1024 - 100) + 50, board->GetPos().x, 0.01f);
    ASSERT_EQ(1u, level.GetBalls().size());
    const boost::intrusive_ptr<CBall> ball = level.GetBalls().front();
    EXPECT_TRUE(ball->IsFrozen());

    level.OnMouseMove({512, 400});
    level.OnMouseDown({512, 400}, 0);
    PlayFrame();
    EXPECT_FALSE(ball->IsFrozen());
    EXPECT_LT(ball->GetDirection().y, -0.99f);

    // Up to the bricks and back down onto the board, which waits a little to the right of the ball.
    bool broke = false;
    for (int i = 0; i < 400 && !broke; ++i) {
        PlayFrame();
        broke = std::any_of(bricks.begin(), bricks.end(), [](const auto& b) { return b->IsDead() || b->GetHp() < 1; });
    }
    EXPECT_TRUE(broke);
    level.OnMouseMove({530, 400});
    const float boardX = board->GetPos().x;
    bool bounced = false;
    for (int i = 0; i < 400 && !bounced; ++i) {
        PlayFrame();
        bounced = ball->GetPos().y > 600 && ball->GetDirection().y < 0;
    }
    ASSERT_TRUE(bounced);
    const float expected = 20 + 140 * (1 - ((ball->GetPos().x - boardX) / 100 + 0.5f));
    EXPECT_NEAR(expected, std::atan2(-ball->GetDirection().y, ball->GetDirection().x) * 180 / 3.1415f, 3.0f);
    EXPECT_LT(ball->GetDirection().x, -0.05f);  // hit left of the centre: away to the left

    // The board goes aside; the ball falls out of the level.
    level.OnMouseMove({1024, 400});
    // Held, so that the next board cannot take its address.
    const CLevel::BoardPtr first = level.GetBoardPtr();
    for (int i = 0; i < 1000 && level.GetBoard() == first.get(); ++i) PlayFrame();
    EXPECT_EQ(2, m_Player.GetLives());
    ASSERT_NE(first.get(), level.GetBoard());
    PlayFrame();
    ASSERT_EQ(1u, level.GetBalls().size());
    EXPECT_TRUE(level.GetBalls().front()->IsFrozen());
    EXPECT_NE(nullptr, level.GetBoard()->FindEffect(CStartLevelBoardEffect::Name));
}

}  // namespace
}  // namespace tarn::test
