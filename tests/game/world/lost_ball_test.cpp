// A lost ball costs a life and brings a new board; the ball limit and the level's two rewards.
#include <gtest/gtest.h>

#include <memory>

#include "game/effects/start_level_board_effect.h"
#include "game/level_data/campaign.h"
#include "game/common/timer_names.h"
#include "tests/game/fx/recording_audio_device.h"
#include "tests/game/world/level_fixture.h"

namespace tarn::test {
namespace {

class LostBallTest : public LevelFixture {
protected:
    LostBallTest() {
        m_Time.AttachTimer(BonusMainTimerId);
        m_Time.AttachTimer(VisualEffectsTimerId);
        m_Time.AttachTimer(L"occurrence_timer");
    }
    ~LostBallTest() override { m_Level.reset(); }
    /// The settings, a level in gameplay (one needed brick keeps it there) with a board.
    CLevel& Open(const std::string& settings = std::string(), const std::string& maxBalls = std::string()) {
        LoadSettings(R"(<?xml version="1.0"?><settings )" + settings + "/>");
        LoadSettings(R"(<?xml version="1.0"?><Constants><live><sounds lose="lose"/></live><ball><sizes medium="20"/>
            <mass medium="1"/><max_balls )" + maxBalls + R"( information_text="many" score="40"/>
            <max_speed information_text="fast" score="25"/></ball><difficulty_levels><ball_start_speed normal="300"/>
            </difficulty_levels></Constants>)");
        LoadSettings(R"(<?xml version="1.0"?><Templates><ball_template id="standard" vel="0 0"/>
            <board_template id="standard"/></Templates>)");
        CLevel& level = MakeLevel();
        level.SetRect({0, 0, 1024, 768});
        level.AddBrick(new FakeBrick(true));
        Frames(2);
        EXPECT_EQ(CLevel::StageGameplay, level.GetCurrentStage());
        return level;
    }
    int Plays() const { return m_Sounds.Plays(); }
    /// The start effect brings its ball and launches it; the ball then leaves the level.
    void PlayAndLoseTheBall(CLevel& level) {
        CBoard* board = level.GetBoard();
        ASSERT_NE(nullptr, board);
        Frames(1, 20);
        ASSERT_EQ(1u, level.GetBalls().size());
        EXPECT_FALSE(level.IsBallLost());
        board->OnButtonDown({0, 0});
        Frames(2, 20);
        EXPECT_EQ(nullptr, board->FindEffect(CStartLevelBoardEffect::Name));
        ASSERT_EQ(1u, level.GetBalls().size());
        level.GetBalls().front()->SetDead(true);
        Frames(1, 20);
        EXPECT_TRUE(level.IsBallLost());
    }

    RecordingSounds m_Sounds{m_Time, {L"lose"}};
};

TEST_F(LostBallTest, ALostBallCostsALifeAndBringsANewBoardWithAHeldBall) {
    CLevel& level = Open();
    m_Player.SetLives(3);
    level.CreateBoard();
    EXPECT_FALSE(level.IsBallLost());  // the start effect holds the coming ball
    level.CheckBallLost();
    EXPECT_EQ(3, m_Player.GetLives());
    // Held, so that the next board cannot take its address.
    const CLevel::BoardPtr first = level.GetBoardPtr();
    PlayAndLoseTheBall(level);
    level.CheckBallLost();
    EXPECT_EQ(2, m_Player.GetLives());
    EXPECT_EQ(1, Plays());
    ASSERT_NE(nullptr, level.GetBoard());
    EXPECT_NE(first.get(), level.GetBoard());
    EXPECT_NE(nullptr, level.GetBoard()->FindEffect(CStartLevelBoardEffect::Name));
    EXPECT_EQ(&level, level.GetBoard()->GetLevel());
}

TEST_F(LostBallTest, TheLastLifeGoesWithoutSoundOrBoard) {
    CLevel& level = Open();
    m_Player.SetLives(0);
    level.CreateBoard();
    // Held, so that the next board cannot take its address.
    const CLevel::BoardPtr first = level.GetBoardPtr();
    PlayAndLoseTheBall(level);
    level.CheckBallLost();
    EXPECT_EQ(-1, m_Player.GetLives());
    EXPECT_EQ(0, Plays());
    EXPECT_EQ(first.get(), level.GetBoard());
    level.CheckBallLost();  // the game is over: nothing more
    EXPECT_EQ(-1, m_Player.GetLives());
}

TEST_F(LostBallTest, ImmortalKeepsTheLivesAndReplacesTheBoard) {
    CLevel& level = Open(R"(immortal="true")");
    m_Player.SetLives(2);
    level.CreateBoard();
    // Held, so that the next board cannot take its address.
    const CLevel::BoardPtr first = level.GetBoardPtr();
    PlayAndLoseTheBall(level);
    level.CheckBallLost();
    EXPECT_EQ(2, m_Player.GetLives());
    EXPECT_EQ(0, Plays());
    EXPECT_NE(first.get(), level.GetBoard());
}

TEST_F(LostBallTest, AMissingBoardTemplateIsLoggedAndTheBoardStillHasItsLevel) {
    CLevel& level = Open();
    le::CCampaign campaign;
    // The campaign names a board template that no template has.
    campaign.SetBoardTemplate(L"nowhere");
    m_Player.SetCampaign(&campaign);
    level.CreateBoard();
    EXPECT_TRUE(m_Log.HasRecord(L"lua", 30, L"Cannot load board template \"nowhere\"!"));
    ASSERT_NE(nullptr, level.GetBoard());
    EXPECT_EQ(&level, level.GetBoard()->GetLevel());
    EXPECT_NE(nullptr, level.GetBoard()->FindEffect(CStartLevelBoardEffect::Name));
    m_Player.SetCampaign(nullptr);
}

TEST_F(LostBallTest, TheBallLimitCountsHiddenBallsAndRewardsOnce) {
    CLevel& level = Open({}, R"(value="3")");
    m_Player.SetScore(0);
    const auto ball = [] { return boost::intrusive_ptr<CBall>(new CBall()); };
    level.AddBall(ball());
    auto hidden = ball();
    level.AddBall(hidden);
    level.HideBall(hidden);
    EXPECT_EQ(0, m_Player.GetScore());
    level.AddBall(ball());
    EXPECT_EQ(40, m_Player.GetScore());
    EXPECT_EQ(2u, level.GetBalls().size());
    level.AddBall(ball());  // refused
    EXPECT_EQ(2u, level.GetBalls().size());
    level.GetBalls().front()->SetDead(true);
    Frames(1);
    level.AddBall(ball());  // the limit again: no second reward
    EXPECT_EQ(40, m_Player.GetScore());

    level.GrantMaxSpeedReward();
    level.GrantMaxSpeedReward();
    EXPECT_EQ(65, m_Player.GetScore());
}

}  // namespace
}  // namespace tarn::test
