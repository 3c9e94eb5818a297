#include "game/player/player.h"

#include <gtest/gtest.h>

#include "game/player/difficulty.h"
#include "player_data_fixture.h"

namespace tarn::test {
namespace {

class PlayerTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        SetConstants(R"(<difficulty_levels>
              <gems_for_getting_life easy="0" normal="50" hard="-5" expert="many"/>
              <ball_speed easy="1.5" normal="2"/>
            </difficulty_levels>
            <live><gem text="$120"/></live>)");
        CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyNormal);
    }
    void TearDown() override {
        CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyNormal);
        PlayerDataTest::TearDown();
    }
};

TEST_F(PlayerTest, DifficultyStartsAtNormal) {
    CDifficulty difficulty;
    EXPECT_EQ(difficulty.GetDifficultyLevel(), 1);
    EXPECT_EQ(difficulty.GetName(), L"Normal");
}

TEST_F(PlayerTest, DifficultyValuesFollowTheLevel) {
    CDifficulty difficulty;
    EXPECT_EQ(difficulty.GetIntValue(L"gems_for_getting_life"), 50);
    EXPECT_EQ(difficulty.GetFloatValue(L"ball_speed"), 2.0f);
    difficulty.SetDifficultyLevel(CDifficulty::DifficultyEasy);
    EXPECT_EQ(difficulty.GetName(), L"Easy");
    EXPECT_EQ(difficulty.GetFloatValue(L"ball_speed"), 1.5f);
    difficulty.SetDifficultyLevel(CDifficulty::DifficultyHard);
    EXPECT_EQ(difficulty.GetValue(L"ball_speed"), L"");
    EXPECT_EQ(difficulty.GetFloatValue(L"ball_speed"), 0.0f);
    EXPECT_EQ(difficulty.GetIntValue(L"missing"), 0);
    difficulty.SetDifficultyLevel(CDifficulty::DifficultyExpert);
    EXPECT_EQ(difficulty.GetIntValue(L"gems_for_getting_life"), 0);  // "many"
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"many"));
}

TEST_F(PlayerTest, LevelOutsideTheTablesIsStoredButNamedNormal) {
    CDifficulty difficulty;
    difficulty.SetDifficultyLevel(7);
    EXPECT_EQ(difficulty.GetDifficultyLevel(), 7);
    EXPECT_EQ(difficulty.GetName(), L"Normal");
    EXPECT_EQ(difficulty.GetIntValue(L"gems_for_getting_life"), 50);
    difficulty.SetDifficultyLevel(-1);
    EXPECT_EQ(difficulty.GetName(), L"Normal");
}

TEST_F(PlayerTest, LivesForGems) {
    struct Case {
        int level;
        int from;
        int to;
        bool check;
        int lives;  // 0: no life granted
    };
    const Case cases[] = {
        {1, 49, 50, true, 1},  {1, 50, 51, true, 0},  {1, 99, 150, true, 2}, {1, 0, 100, true, 2},
        {1, 60, 40, true, 0},  {1, 0, 100, false, 0}, {1, 10, -3, true, 0},
        // A step of 0, a negative one or one that is not a number grants nothing.
        {0, 0, 100, true, 0},  {2, 0, 100, true, 0},  {3, 0, 100, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " level " << c.level);
        CDifficulty::Instance().SetDifficultyLevel(c.level);
        RecordingGameWindow window;
        CPlayer player(&window);
        player.SetGems(c.from, false);
        window.hudRefreshes = 0;
        player.SetGems(c.to, c.check);
        EXPECT_EQ(player.GetGems(), c.to);
        EXPECT_EQ(window.hudRefreshes, 1);
        if (c.lives == 0) {
            EXPECT_TRUE(window.livesForGems.empty());
            EXPECT_TRUE(window.messages.empty());
        } else {
            EXPECT_EQ(window.livesForGems, std::vector<int>{c.lives});
            EXPECT_EQ(window.messages, std::vector<std::wstring>{L"$120|50"});
        }
        EXPECT_EQ(player.GetLives(), 0);  // the game window adds the lives when its animation lands
    }
}

TEST_F(PlayerTest, EverySetterRefreshesTheHud) {
    RecordingGameWindow window;
    CPlayer player(&window);
    EXPECT_EQ(player.GetLives() + player.GetGems() + player.GetScore() + player.GetLevelIndex(), 0);
    EXPECT_EQ(player.GetCampaign(), nullptr);
    player.SetLives(3);
    player.SetLives(3);
    player.SetScore(-10);
    player.SetLevelIndex(2);
    player.SetGems(0, true);
    EXPECT_EQ(window.hudRefreshes, 5);
    EXPECT_EQ(player.GetScore(), -10);
    EXPECT_EQ(player.GetLevelIndex(), 2);
    CPlayer alone(nullptr);
    alone.SetGems(500, true);
    EXPECT_EQ(alone.GetGems(), 500);
}

}  // namespace
}  // namespace tarn::test
