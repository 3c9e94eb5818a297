// A campaign played through a game window: the fade around each level, the per-second script call,
// the next level, the win and the loss, records, progress and play-test statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <limits>

#include "engine/core/timer.h"
#include "game/player/record_table.h"
#include "game/world/brick.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "tests/game/app/game_window_fixture.h"
#include "tests/game/fx/recording_audio_device.h"

namespace tarn {
namespace {

class GameFlowTest : public test::GameWindowFixture {
protected:
    CProfile* MakeProfile(const std::wstring& name = L"Alice") {
        return CProfileManager::Instance().CreateProfile(name, true);
    }
    bool LevelComplete() const { return m_Window->GetLevel()->IsComplete(); }
};

TEST_F(GameFlowTest, PlaysACampaignOfThreeLevelsToItsWin) {
    brio::core::CTimeManager soundTime;
    test::RecordingSounds sounds(soundTime, {L"panel_move"});
    CGameWindow& window = StartGame(3, false, L"Alice");
    CProfile* profile = m_Profile;
    EXPECT_EQ(window.GetFadeState(), CGameWindow::FadeInRequested);
    Frames(1);
    EXPECT_EQ(window.GetFadeState(), CGameWindow::FadingIn);
    EXPECT_FLOAT_EQ(window.GetOverlayAlpha(), 255.0f);
    ASSERT_TRUE(FramesUntil([&] { return window.GetFadeState() == CGameWindow::FadeLit; }, 20));
    EXPECT_FLOAT_EQ(window.GetOverlayAlpha(), 0.0f);

    // "game.update" once per whole second of level time.
    ASSERT_TRUE(FramesUntil([&] { return window.GetLevelTimer()->GetTime() >= 2100; }));
    std::vector<std::string> calls = TakeCalls();
    EXPECT_EQ(Count(calls, "update"), 2);

    ASSERT_TRUE(FramesUntil([&] { return window.GetLevelIndex() == 1; }));
    EXPECT_EQ(window.GetFadeState(), CGameWindow::FadeInRequested);
    EXPECT_EQ(window.GetPanelState(), 0);  // the panels slide in again
    EXPECT_FALSE(window.IsGameEnded());
    ASSERT_TRUE(FramesUntil([&] { return window.GetPanelState() == 3; }, 50));
    for (const auto& group : window.GetInfoPanelGroups()) EXPECT_TRUE(group.soundPlayed);
    EXPECT_EQ(profile->GetLastPlayedCampaignId(), L"Tiny");

    m_Window->GetPlayer()->SetGems(7, false);
    m_Window->GetPlayer()->SetScore(1200);
    ASSERT_TRUE(FramesUntil([&] { return window.IsGameEnded(); }, 4000));
    EXPECT_EQ(window.GetLevelIndex(), 3);
    EXPECT_TRUE(window.IsPaused());
    calls = TakeCalls();
    ASSERT_EQ(Count(calls, "win"), 1);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "win,object,Alice,7,1200"), calls.end());
    EXPECT_EQ(Count(calls, "lose"), 0);
    EXPECT_EQ(sounds.Plays(), 2);  // each panel's start sound once in the window's life
    EXPECT_TRUE(profile->GetLastPlayedCampaignId().empty());
    EXPECT_TRUE(profile->GetLastPlayedCampaignGUID().empty());
    const CampaignInfo* progress = profile->FindCampaign(L"Tiny");
    ASSERT_NE(progress, nullptr);
    const DifficultyLevelInfo* level = profile->FindCampaign(L"Tiny")->FindDifficultyLevel(L"Normal");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->PointNumber, 1200);
    EXPECT_EQ(level->GemsColected, 7);

    // The record of the score, under the profile's name.
    const std::vector<RecordInfo>* records = CRecordTable::Instance().GetRecords(L"Local", L"Normal");
    ASSERT_NE(records, nullptr);
    EXPECT_TRUE(std::any_of(records->begin(), records->end(),
                            [](const RecordInfo& r) { return r.Name == L"Alice" && r.Score == 1200; }));

    // Won: the window stays paused, and nothing more happens.
    Frames(100);
    EXPECT_EQ(Count(TakeCalls(), "win"), 0);
}

TEST_F(GameFlowTest, AFadeTimeOfZeroEndsTheFadeInOnTheFirstAdvancingFrame) {
    std::string constants = test::GameWindowConstants;
    constants.replace(constants.find("go_to_light_delay=\"100\""), 23, "go_to_light_delay=\"0\"");
    Write("properties/constants.xml", constants);
    CGameWindow& window = StartGame(1);
    EXPECT_FLOAT_EQ(window.GetFadeTime(), 0.0f);
    Frames(1);  // requested: the timer starts
    EXPECT_EQ(window.GetFadeState(), CGameWindow::FadingIn);
    Frames(1);
    EXPECT_EQ(window.GetFadeState(), CGameWindow::FadeLit);
}

TEST_F(GameFlowTest, NoPerSecondCallWhilePaused) {
    CGameWindow& window = StartGame(1);
    Frames(10);
    TakeCalls();
    window.PauseGame(true);
    Frames(150);
    EXPECT_EQ(Count(TakeCalls(), "update"), 0);
    EXPECT_FLOAT_EQ(window.GetLevelTimer()->GetTime(), 200.0f);
    window.PauseGame(false);
    ASSERT_TRUE(FramesUntil([&] { return window.GetLevelTimer()->GetTime() >= 1000; }));
    Frames(1);
    EXPECT_EQ(Count(TakeCalls(), "update"), 1);
}

TEST_F(GameFlowTest, APlayTestLevelEndRatesSavesTheStatisticsAndGoesOn) {
    WriteGameXml(test::ShippedFlowSettings() + " play_test=\"true\"");
    StartApp();
    const std::wstring guid = AddCampaign(2);
    for (const bool warp : {false, true}) {
        SCOPED_TRACE(warp);
        m_Window = new CGameWindow(false);
        m_App->SetMainWindow(m_Window);
        m_Window->InitGame(guid, 0, 0, 0, 3);
        ASSERT_EQ(CStatistics::Instance().GetRecords().size(), 1u);
        if (warp) m_Window->GetLevel()->SetComplete();
        int reason = -1;
        CStatistics::Instance().SetCallLuaFunction([&](brio::lua::CLua&, const char*) {
            reason = CStatistics::Instance().GetRecords().back().StopReason;
        });
        ASSERT_TRUE(FramesUntil([&] { return m_Window->GetLevelIndex() == 1; }));
        EXPECT_EQ(reason, warp ? CStatistics::LevelCompleteWarpLevel : CStatistics::LevelComplete);
        EXPECT_EQ(Count(TakeCalls(), "rating"), 1);
        EXPECT_FALSE(m_Window->IsPaused());  // the rating pauses and resumes
        EXPECT_FALSE(m_Window->IsGameEnded());
        // The saved records were cleared; the next level has its own.
        ASSERT_EQ(CStatistics::Instance().GetRecords().size(), 1u);
        EXPECT_EQ(CStatistics::Instance().GetRecords().front().LevelNumber, 1u);
        CStatistics::Instance().SetCallLuaFunction(nullptr);
        m_Window.reset();
        CStatistics::Instance().Clear();
    }
}

TEST_F(GameFlowTest, TheSendRequestFollowsTheUnsentRecordCount) {
    const struct {
        const char* max;  // null: the default 20
        int lines;        // of stat.txt; unsent records = lines - 2
        int sends;
    } cases[] = {
        {nullptr, 22, 1},
        {nullptr, 2, 0},
        {"10", 22, 1},
        {"7", 22, 0},
        {"0", 22, 0},  // never divides by 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.max ? c.max : "default");
        WriteGameXml(test::ShippedFlowSettings() + " play_test=\"true\"" +
                     (c.max ? std::string(" max_count_no_sended_records=\"") + c.max + "\"" : std::string()));
        {
            std::ofstream stat(m_Dir.Path() / "stat.txt");
            for (int i = 0; i < c.lines; ++i) stat << "line\n";
        }
        CGameWindow& window = StartGame(2);
        ASSERT_TRUE(FramesUntil([&] { return window.GetLevelIndex() == 1; }));
        EXPECT_EQ(Count(TakeCalls(), "send"), c.sends);
        m_Window.reset();
        le::CCampaigns::Instance().Clear();
        CStatistics::Instance().Clear();
        m_App.reset();
    }
}

TEST_F(GameFlowTest, LosingEveryLifeCallsTheLoseScript) {
    WriteGameXml(test::ShippedFlowSettings() + " play_test=\"true\"");
    CGameWindow& window = StartGame(3);
    Frames(5);
    TakeCalls();
    window.GetPlayer()->SetLives(-1);
    Frames(1);
    EXPECT_TRUE(window.IsGameEnded());
    EXPECT_TRUE(window.IsPaused());
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_EQ(Count(calls, "lose"), 1);
    ASSERT_FALSE(CStatistics::Instance().GetRecords().empty());
    EXPECT_EQ(CStatistics::Instance().GetRecords().back().StopReason, CStatistics::LostAllLives);
    Frames(10);
    EXPECT_EQ(Count(TakeCalls(), "lose"), 0);
}

TEST_F(GameFlowTest, ALossInTheFrameOfACompletionLeavesTheWinWithNoLifeToSpare) {
    CGameWindow& window = StartGame(2);
    ASSERT_TRUE(FramesUntil([&] { return window.GetFadeState() == CGameWindow::FadingOut; }, 4000));
    // The fade ends at the next frame, and the level completes in that frame; a script's count of lives
    // falls below 0 in it.
    ASSERT_TRUE(FramesUntil([&] { return window.GetOverlayAlpha() == 255.0f; }, 100));
    ASSERT_EQ(window.GetFadeState(), CGameWindow::FadingOut);
    window.GetPlayer()->SetLives(-5);
    TakeCalls();
    Frames(1);
    EXPECT_EQ(window.GetLevelIndex(), 1);  // the level end ran
    EXPECT_FALSE(window.IsGameEnded());
    EXPECT_EQ(window.GetPlayer()->GetLives(), 0);
    EXPECT_EQ(Count(TakeCalls(), "lose"), 0);
    Frames(10);
    EXPECT_EQ(Count(TakeCalls(), "lose"), 0);
}

TEST_F(GameFlowTest, RecordsNeedAProfileAndTestModeNeverSavesProgress) {
    // Without a profile: no record, no failure, and the win gets an empty name.
    CGameWindow& window = StartGame(1);
    const std::vector<RecordInfo> before = *CRecordTable::Instance().GetRecords(L"Local", L"Normal");
    window.GetPlayer()->SetScore(5000);
    ASSERT_TRUE(FramesUntil([&] { return window.IsGameEnded(); }, 4000));
    EXPECT_EQ(*CRecordTable::Instance().GetRecords(L"Local", L"Normal"), before);
    const std::vector<std::string> calls = TakeCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "win,object,,0,5000"), calls.end());
    m_Window.reset();

    // Test mode: the game's progress stays untouched.
    CProfile* profile = MakeProfile(L"Bob");
    m_Window = new CGameWindow(true);
    m_App->SetMainWindow(m_Window);
    m_Window->InitGame(m_Guid, 0, 0, 0, 3);
    EXPECT_EQ(m_Window->GetFadeState(), CGameWindow::FadeLit);  // no fade-in in test mode
    EXPECT_FLOAT_EQ(m_Window->GetOverlayAlpha(), 0.0f);
    EXPECT_EQ(profile->FindCampaign(L"Tiny"), nullptr);
    EXPECT_TRUE(profile->GetLastPlayedCampaignId().empty());
}

TEST_F(GameFlowTest, InitGameWithoutACampaignOrLevelShowsNoLevel) {
    StartApp();
    const std::wstring guid = AddCampaign(1);
    m_Window = new CGameWindow(false);
    m_App->SetMainWindow(m_Window);
    EXPECT_TRUE(m_Window->GetCampaignId().empty());
    EXPECT_TRUE(m_Window->GetCampaignGUID().empty());
    // An index outside the campaign never reaches the player, so the HUD never counts past it.
    for (const auto& [g, index] : {std::pair<std::wstring, int>{L"no such campaign", 0}, {guid, 1}, {guid, -1},
                                   {guid, std::numeric_limits<int>::max()}}) {
        m_Log.Clear();
        EXPECT_FALSE(m_Window->InitGame(g, index, 0, 0, 3));
        EXPECT_TRUE(m_Log.HasRecord(L"lua", L"InitGame")) << index;
        Frames(300);
        EXPECT_FALSE(m_Window->IsGameEnded());
        EXPECT_EQ(m_Window->GetLevelIndex(), 0);
        EXPECT_EQ(m_Window->GetLevel()->GetCurrentStage(), CLevel::StageStartNewLevel);
    }
    EXPECT_EQ(Count(TakeCalls(), "win"), 0);
}

TEST_F(GameFlowTest, ACampaignRemovedWhileItIsPlayedLivesOnForTheGame) {
    CGameWindow& window = StartGame(3);
    m_KeepBricks = true;
    Frames(10);
    le::CCampaigns::Instance().RemoveCampaign(m_Guid);  // as tarn.le may, while the game plays it
    EXPECT_EQ(le::CCampaigns::Instance().GetCampaignByGUID(m_Guid), nullptr);
    EXPECT_EQ(window.GetCampaignLevelCount(), 3);
    EXPECT_EQ(window.GetCampaignId(), L"Tiny");
    window.GetPlayer()->AddScore(10);  // the HUD reads the campaign again
    Frames(10);
    EXPECT_EQ(window.GetCampaignGUID(), m_Guid);
}

TEST_F(GameFlowTest, ALevelThatCannotBeLoadedIsNeitherPlayedNorWonNorSaved) {
    std::vector<std::wstring> boxes;
    brio::platform::SetMessageBoxHandler(
        [&boxes](const std::wstring&, const std::wstring& text) { boxes.push_back(text); });
    StartApp();
    CProfile* profile = MakeProfile();
    for (const int broken : {0, 1}) {
        SCOPED_TRACE(broken);
        boxes.clear();
        const std::wstring guid = AddCampaign(2, broken == 0 ? L"First" : L"Second");
        le::CCampaign* campaign = le::CCampaigns::Instance().GetCampaignByGUID(guid);
        ASSERT_NE(campaign, nullptr);
        le::Level& level = *campaign->GetLevel(broken);
        level.Loaded = false;
        level.File = L"no such entry";
        m_Window = new CGameWindow(false);
        m_App->SetMainWindow(m_Window);
        EXPECT_EQ(m_Window->InitGame(guid, 0, 0, 0, 3), broken != 0);
        m_Window->GetPlayer()->SetScore(500);
        Frames(broken == 0 ? 300 : 0);
        if (broken != 0) {
            ASSERT_TRUE(FramesUntil([&] { return m_Window->IsGameEnded(); }, 4000));
        }
        Frames(100);
        EXPECT_EQ(Count(TakeCalls(), "win"), 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(campaign->GetFilePath()), std::wstring::npos);
        // No progress past the last level played: none at all, or the first level still to finish.
        CampaignInfo* progress = profile->FindCampaign(broken == 0 ? L"First" : L"Second");
        if (broken == 0) {
            EXPECT_EQ(progress, nullptr);
        } else {
            ASSERT_NE(progress, nullptr);
            EXPECT_EQ(progress->FindDifficultyLevel(L"Normal")->CurrentLevel, 0);
        }
        m_Window.reset();
    }
    brio::platform::SetMessageBoxHandler(nullptr);
}

TEST_F(GameFlowTest, LosingTheFocusOpensTheGameMenu) {
    CGameWindow& window = StartGame(1);
    Frames(3);
    TakeCalls();
    ASSERT_NE(m_System.GetWindow(), nullptr);
    m_App->OnWindowMessage(m_System.GetWindow(), brio::platform::WM_ACTIVATEAPP, 0, 0);
    m_App->OnWindowMessage(m_System.GetWindow(), brio::platform::WM_ACTIVATEAPP, 1, 0);
    EXPECT_FALSE(window.IsPaused());
    Frames(1);
    EXPECT_TRUE(window.IsPaused());
    EXPECT_EQ(Count(TakeCalls(), "menu"), 1);
}

TEST_F(GameFlowTest, ScriptsReachTheLevelAsGameGLevel) {
    StartGame(1);
    m_App->GetMainLua()->Run(std::string("calls[#calls + 1] = tostring(game.g_Level ~= nil)"));
    EXPECT_EQ(TakeCalls(), std::vector<std::string>{"true"});
    // A game window a script makes, kept or dropped, leaves game.g_Level the playing game's.
    const std::string bricks =
        "calls[#calls + 1] = tostring(select(2, pcall(function() return game.g_Level.EnumBricks() end)))";
    m_App->GetMainLua()->Run(bricks);
    const std::vector<std::string> playing = TakeCalls();
    ASSERT_NE(playing, std::vector<std::string>{"0"});
    m_App->GetMainLua()->Run("kept = tarn.CGameWindow()");
    m_App->GetMainLua()->Run(bricks);
    EXPECT_EQ(TakeCalls(), playing);
    m_App->GetMainLua()->Run("kept = nil collectgarbage() collectgarbage()");
    m_KeepBricks = true;
    Frames(1);
    m_App->GetMainLua()->Run(bricks);
    EXPECT_EQ(TakeCalls(), playing);
}

TEST_F(GameFlowTest, TwoGamesInOneProcessEachTakeTheirFallbackBricksAlong) {
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        StartGame(1);
        // A handle of the level and one of no level, both of no brick: each acts on a fallback brick,
        // also once the game window and its level have gone.
        const std::string use = "calls[#calls + 1] = tarn.SafeBrickVectorT(1).front().GetPos().Y";
        m_App->GetMainLua()->Run("calls[#calls + 1] = game.g_Level.GetBrick('none').GetPos().X " + use);
        m_App->SetMainWindow(nullptr);
        m_Window.reset();
        m_App->GetMainLua()->Run(use);
        EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"-1000", "-1000", "-1000"}));
        m_App.reset();
        le::CCampaigns::Instance().Clear();
        EXPECT_TRUE(CBrick::LiveBricks.empty());  // nothing of the game outlives its timers
    }
}

/// The end of a game is the window's own hold: a script's releases, however many, leave the game
/// paused under the win or the lose screen, while the pause menu's hold is the script's to give back.
TEST_F(GameFlowTest, AScriptsExtraReleaseLeavesTheGamePausedUnderTheWinOrLoseScreen) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        m_KeepBricks = true;
        CGameWindow& window = StartGame(1);
        Frames(5);
        window.OnKeyDown(brio::platform::VK_ESCAPE, 0, 0, false);
        EXPECT_TRUE(window.IsPaused());
        window.PauseGame(false);  // the pause menu answered
        EXPECT_FALSE(window.IsPaused());
        if (win) {
            m_KeepBricks = false;
            ASSERT_TRUE(FramesUntil([&] { return window.IsGameEnded(); }, 4000));
        } else {
            window.GetPlayer()->SetLives(-1);
            Frames(1);
        }
        ASSERT_EQ(Count(TakeCalls(), win ? "win" : "lose"), 1);
        for (int i = 0; i < 3; ++i) window.PauseGame(false);
        Frames(5);
        EXPECT_TRUE(window.IsPaused());
        window.PauseGame(true);  // a script's own hold and its release
        window.PauseGame(false);
        EXPECT_TRUE(window.IsPaused());
        m_Window.reset();
        le::CCampaigns::Instance().Clear();
        m_App.reset();
    }
}

}  // namespace
}  // namespace tarn
