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

    /// A screen-sized level in play with its walls and board, whose balls may fly at up to 2000 px/s.
    CLevel& FastBallLevelWithBoard() {
        LoadSettings(R"(<?xml version="1.0"?><Constants><difficulty_levels><ball_max_speed normal="2000"/>
        </difficulty_levels></Constants>)");
        CLevel& level = MakeLevel();
        level.SetRect({0, 0, 1024, 768});
        physics::CPhysicsManager::Instance().CreateWalls();
        for (int i = 0; i < 3 && level.GetCurrentStage() != CLevel::StageGameplay; ++i) PlayFrame();
        level.CreateBoard();
        return level;
    }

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

/// Balls aimed at the board at every speed the game can give (up to twice Expert's most, 760) and
/// from steep to flat, one alone or two exactly overlapping: in frames of 20 ms every one comes back
/// up and none passes below the board.
TEST_F(BoardPlayTest, TheBoardBouncesBallsOfEverySpeedAndAngle) {
    CLevel& level = FastBallLevelWithBoard();
    level.OnMouseMove({512, 400});
    PlayFrame();
    CBoard* board = level.GetBoard();
    ASSERT_NE(board, nullptr);
    for (const auto& ball : level.GetBalls()) ball->SetDead(true);
    PlayFrame();
    const brio::misc::Vector<float> aim = board->GetPos();
    for (const float speed : {300.0f, 760.0f, 1000.0f, 1250.0f, 1520.0f}) {
        for (const float degrees : {0.0f, 25.0f, 50.0f, 65.0f}) {
            for (const int twins : {1, 2}) {
                // Each side, and a start that puts the ball elsewhere at each frame's end.
                for (const float side : {-1.0f, 1.0f}) {
                    for (const float distance : {160.0f, 165.0f, 171.0f, 178.0f}) {
                        SCOPED_TRACE(::testing::Message()
                                     << speed << " px/s, " << side * degrees << " degrees, " << twins
                                     << " balls from " << distance);
                        const float a = side * degrees * 3.14159265f / 180;
                        const brio::misc::Vector<float> direction(std::sin(a), std::cos(a));
                        std::vector<CLevel::BallPtr> balls;
                        for (int t = 0; t < twins; ++t) {
                            CLevel::BallPtr ball(new FakeBall);
                            level.AddBall(ball);
                            ball->SetPos(aim.x - direction.x * distance, aim.y - 20 - direction.y * distance);
                            ball->SetSpeed(speed);
                            ball->SetDirection(direction.x, direction.y);
                            balls.push_back(ball);
                        }
                        std::vector<bool> bounced(balls.size(), false), passed(balls.size(), false);
                        for (int frame = 0; frame < 40; ++frame) {
                            Advance(20);
                            physics::CPhysicsManager::Instance().Simulate(20);
                            physics::CPhysicsManager::Instance().FetchResults();
                            level.Update();
                            for (std::size_t i = 0; i < balls.size(); ++i) {
                                bounced[i] = bounced[i] || balls[i]->GetDirection().y < 0;
                                passed[i] = passed[i] || (!bounced[i] && balls[i]->GetPos().y > aim.y + 20);
                            }
                        }
                        for (std::size_t i = 0; i < balls.size(); ++i) {
                            EXPECT_TRUE(bounced[i]) << "ball " << i;
                            EXPECT_FALSE(passed[i]) << "ball " << i;
                        }
                        for (const auto& ball : balls) ball->SetDead(true);
                        PlayFrame();
                    }
                }
            }
        }
    }
}

/// The player sweeps the board across in the frame in which a falling ball crosses its line (the
/// mouse moves 600 px within one 20 ms frame): the ball bounces, as from the part of the board that
/// was under it when it crossed, though the board has gone on by the end of the frame.
TEST_F(BoardPlayTest, AMovingBoardTakesTheBallWhereItWasWhenTheBallCrossedItsLine) {
    CLevel& level = FastBallLevelWithBoard();
    CBoard* board = level.GetBoard();
    ASSERT_NE(board, nullptr);
    for (const auto& ball : level.GetBalls()) ball->SetDead(true);
    PlayFrame();
    // The mouse that puts the board's centre at x (the board is 100 wide on a level 1024 wide).
    auto mouseFor = [](float x) { return (x - 50) * 1024 / 924; };
    constexpr float X = 500;
    for (const float speed : {300.0f, 760.0f, 1520.0f}) {
        for (const float side : {-1.0f, 1.0f}) {
            for (const float met : {-40.0f, 0.0f, 40.0f}) {
                SCOPED_TRACE(::testing::Message() << speed << " px/s, from " << (side < 0 ? "left" : "right")
                                                  << ", met " << met << " px from its centre");
                level.OnMouseMove({mouseFor(X + side * 300), 400});
                for (int i = 0; i < 100; ++i) PlayFrame();  // risen again from the last hit
                CLevel::BallPtr ball(new FakeBall);
                level.AddBall(ball);
                // Where the ball's centre first touches the board's top.
                auto lineY = [&] {
                    return board->GetPos().y - board->GetBody().GetHeight() / 2 -
                           ball->GetBody().GetWidth() / 2;
                };
                ball->SetPos(X, lineY() - 10 * speed * 0.02f);
                ball->SetSpeed(speed);
                ball->SetDirection(0, 1);
                bool swept = false, bounced = false, passed = false;
                float angle = 0;
                for (int frame = 0; frame < 80 && !bounced && !passed; ++frame) {
                    Advance(20);
                    physics::CPhysicsManager::Instance().Simulate(20);
                    physics::CPhysicsManager::Instance().FetchResults();
                    const float y = ball->GetPos().y;
                    const float step = ball->GetBody().GetVelocity().y * 0.02f;  // as the level caps it
                    if (!swept && y < lineY() && y + step >= lineY()) {
                        // The next step crosses the line in its middle; the board goes from where
                        // it stands to where the mouse puts it meanwhile, half way at the crossing.
                        swept = true;
                        ball->SetPos(X, lineY() - step / 2);
                        const float from = board->GetPos().x;
                        level.OnMouseMove({mouseFor(from + 2 * (X - met - from)), 400});
                    }
                    level.Update();
                    bounced = ball->GetDirection().y < 0;
                    passed = ball->GetPos().y > board->GetPos().y + 30;
                    if (bounced)
                        angle = std::atan2(-ball->GetDirection().y, ball->GetDirection().x) * 180 / 3.14159f;
                }
                ASSERT_TRUE(swept);
                SCOPED_TRACE(::testing::Message() << "the board ended at " << board->GetPos().x);
                EXPECT_TRUE(bounced);
                EXPECT_FALSE(passed);
                if (bounced) {
                    EXPECT_NEAR(angle, 20 + 140 * (1 - (met / 100 + 0.5f)), 3.0f);
                }
                ball->SetDead(true);
                PlayFrame();
            }
        }
    }
}

}  // namespace
}  // namespace tarn::test
