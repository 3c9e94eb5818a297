#include "game/player/statistics.h"

#include <gtest/gtest.h>

#include "engine/lua/lua.h"
#include "game/player/difficulty.h"
#include "game/player/player.h"
#include "game/player/profile_manager.h"
#include "player_data_fixture.h"

namespace tarn::test {
namespace {

class StatisticsTest : public PlayerDataTest {};

TEST_F(StatisticsTest, RecordsOpenForEachLevelAndAnUnendedOneIsDropped) {
    CStatistics statistics(nullptr);
    EXPECT_EQ(statistics.GetCurrentRecord(), nullptr);
    RecordingGameWindow window;
    CPlayer player(&window);
    player.SetLevelIndex(1);
    statistics.AddRecord(player);
    player.SetLevelIndex(2);
    player.SetLives(3);
    player.SetScore(40);
    player.SetGems(6, false);
    CProfileManager::Instance().CreateProfile(L"Tester", true);
    CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyExpert);
    statistics.AddRecord(player);
    CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyNormal);
    ASSERT_EQ(statistics.GetRecords().size(), 1u);
    const CStatistics::Record& record = *statistics.GetCurrentRecord();
    EXPECT_EQ(record.LevelNumber, 2u);
    EXPECT_EQ(record.PlayerName, L"Tester");
    EXPECT_EQ(record.PlayerGUID, CProfileManager::Instance().GetCurrentProfile()->GetGUID());
    EXPECT_EQ(record.Difficulty, 3);
    EXPECT_EQ(record.CampaignName, L"First");
    EXPECT_EQ(record.LivesStart, 3u);
    EXPECT_EQ(record.ScoresStart, 40u);
    EXPECT_EQ(record.GemsStart, 6u);
    EXPECT_EQ(record.StopReason, CStatistics::Unknown);

    statistics.GetCurrentRecord()->StopReason = CStatistics::LevelComplete;
    statistics.AddRecord(player);
    EXPECT_EQ(statistics.GetRecords().size(), 2u);
    statistics.Clear();
    EXPECT_EQ(statistics.GetCurrentRecord(), nullptr);
}

TEST_F(StatisticsTest, UnsentRecordsAreTheLinesOfStatTxtMinusTwo) {
    CStatistics statistics(nullptr);
    EXPECT_EQ(statistics.GetCountNoSendedRecords(), 0);
    EXPECT_TRUE(m_Log.HasRecord(L"core", brio::core::Info, L"can't open file 'stat.txt'"));

    auto utf16 = [](const std::string& text) {
        std::string bytes = "\xFF\xFE";
        for (char c : text) bytes += std::string{c, '\0'};
        return bytes;
    };
    struct Case {
        std::string bytes;
        int count;
    };
    const Case cases[] = {
        {"a\nb\nc\nd\ne\n", 3},
        {"a\r\nb\r\nc\r\nd\r\ne", 3},
        {utf16("a\r\nb\r\nc\r\nd\r\ne\r\n"), 3},
        {"one line\n", -1},
        {"", -2},
        {std::string(1500, 'x') + "\n", 0},  // a line longer than the buffer counts twice
    };
    for (const Case& c : cases) {
        WriteText("stat.txt", c.bytes);
        EXPECT_EQ(statistics.GetCountNoSendedRecords(), c.count) << c.bytes.size();
    }
}

TEST_F(StatisticsTest, LoadingReadsOnlyRecordsAndDeletesTheFile) {
    std::filesystem::create_directories("properties");
    WriteText("properties/statistics.xml", std::string(kDeclaration) + R"(<Statistics>
        <note/>
        <record player_name="A" difficulty="2" level_number="4" lives_end="" stop_reason="1" opinion="ok"/>
        <other player_name="skipped"/>
        <record player_name="B" scores_end="x" rating="-1"/>
      </Statistics>)");
    CStatistics statistics(nullptr);
    statistics.Load();
    EXPECT_FALSE(std::filesystem::exists("properties/statistics.xml"));
    ASSERT_EQ(statistics.GetRecords().size(), 2u);
    const CStatistics::Record& first = statistics.GetRecords().front();
    EXPECT_EQ(first.PlayerName, L"A");
    EXPECT_EQ(first.Difficulty, 2);
    EXPECT_EQ(first.LevelNumber, 4u);
    EXPECT_EQ(first.LivesEnd, 0u);
    EXPECT_EQ(first.StopReason, 1);
    EXPECT_EQ(first.Opinion, L"ok");
    const CStatistics::Record& second = statistics.GetRecords().back();
    EXPECT_EQ(second.ScoresEnd, 0u);
    EXPECT_EQ(second.Rating, 4294967295u);

    WriteText("properties/statistics.xml", std::string(kDeclaration) + "<Statistics><record");
    statistics.Load();
    EXPECT_EQ(statistics.GetRecords().size(), 2u);
    EXPECT_TRUE(std::filesystem::exists("properties/statistics.xml.bad"));
}

TEST_F(StatisticsTest, SaveCallsTheScriptFunction) {
    std::vector<std::pair<brio::lua::CLua*, std::string>> calls;
    auto record = [&](brio::lua::CLua& host, const char* name) { calls.emplace_back(&host, name); };

    CStatistics withoutHost(nullptr);
    withoutHost.SetCallLuaFunction(record);
    withoutHost.Save();
    EXPECT_TRUE(calls.empty());

    brio::lua::CLua host(L"statistics_test", false);
    CStatistics statistics(&host);
    statistics.Save();  // no way to call yet
    statistics.SetCallLuaFunction(record);
    statistics.Save();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].first, &host);
    EXPECT_EQ(calls[0].second, "game_window.save_statistics");
}

}  // namespace
}  // namespace tarn::test
