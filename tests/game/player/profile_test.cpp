#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/common/game_utils.h"
#include "game/player/difficulty.h"
#include "game/player/game_options.h"
#include "game/player/player.h"
#include "game/player/profile_manager.h"
#include "player_data_fixture.h"

namespace tarn::test {
namespace {

class ProfileTest : public PlayerDataTest {
protected:
    void WriteSaves(const std::string& body) { WriteText("saves/saves.xml", kDeclaration + body); }
};

TEST_F(ProfileTest, FileIsWrittenByteForByteAndReadsBackToTheSameData) {
    WriteSaves(R"(<Profiles current_profile_name="B&quot;ob">
                    <profile name="Ann" guid="g1"/><profile name="B&quot;ob" guid="g2"/></Profiles>)");
    CProfileManager manager;
    manager.Load();
    manager.GetCurrentProfile()->SetShow(false);
    manager.SetCurrentProfile(L"Ann");
    CProfile& ann = *manager.GetCurrentProfile();
    ann.AddCampaign(CampaignInfo(L"First", 2.5f, L"c-guid"));
    DifficultyLevelInfo& normal = ann.FindCampaign(L"First")->AddDifficultyLevel(L"Normal");
    normal.TotalLevelsFinished = 3;
    normal.CurrentLevel = 2;
    normal.GemsColected = 40;
    normal.LifesCount = 4;
    normal.PointNumber = 1500;
    normal.LastGD = StringToTime(L"2008 5 9 7 5 3");
    ann.AddCampaign(CampaignInfo(L"Second", -1.0f, L"c2"));
    ann.SetLastGame(L"First", L"Normal", L"c-guid");
    ann.AddAction(L"gem");
    ann.AddAction(L"bonus");
    ASSERT_TRUE(manager.Save());
    const std::string golden = Golden("saves.xml");
    ASSERT_EQ(ReadText("saves/saves.xml"), golden);

    CProfileManager reread;
    reread.Load();
    ASSERT_EQ(reread.EnumProfiles(), 2u);
    const CProfile* first = reread.GetCurrentProfile();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetName(), L"Ann");
    EXPECT_EQ(first->GetLastPlayedDifficultyLevelId(), L"Normal");
    const DifficultyLevelInfo* level = first->GetCampaignByGUID(L"c-guid")->GetDifficultyLevel(L"Normal");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->PointNumber, 1500);
    EXPECT_EQ(level->LastGD, normal.LastGD);
    EXPECT_EQ(first->GetCampaign(1u)->Rating, -1.0f);
    EXPECT_TRUE(first->HasAction(L"bonus"));
    EXPECT_FALSE(reread.GetProfile(1u)->IsShow());
    std::remove("saves/saves.xml");
    ASSERT_TRUE(reread.Save());
    EXPECT_EQ(ReadText("saves/saves.xml"), golden);
}

TEST_F(ProfileTest, DuplicateNamesFindTheFirstAndDeletingClearsTheCurrentByName) {
    WriteSaves(R"(<Profiles><profile name="Sam" guid="s1"/><profile name="Sam" guid="s2"/>
                    <profile name="Tom" guid="t1"/></Profiles>)");
    CProfileManager manager;
    manager.Load();
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
    manager.SetCurrentProfile(1u);
    EXPECT_EQ(manager.GetCurrentProfile()->GetGUID(), L"s2");
    EXPECT_EQ(CGameOptions::Instance().GetCurrentProfileOptions().GUID, L"s2");
    EXPECT_EQ(manager.GetProfile(L"Sam")->GetGUID(), L"s1");

    manager.DeleteProfile(L"Sam");
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
    ASSERT_EQ(manager.EnumProfiles(), 2u);
    EXPECT_EQ(manager.GetProfile(L"Sam")->GetGUID(), L"s2");
    manager.DeleteProfile(L"Nobody");
    EXPECT_EQ(manager.EnumProfiles(), 2u);
    EXPECT_EQ(manager.GetProfile(2u), nullptr);
    manager.SetCurrentProfile(L"Tim");
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr);

    ASSERT_TRUE(manager.Save());
    EXPECT_NE(ReadText("saves/saves.xml").find("<Profiles current_profile_name=\"\"  current_profile_guid=\"\" >"),
              std::string::npos);
}

TEST_F(ProfileTest, CreatedProfileBecomesCurrentOnlyWhenAsked) {
    CProfileManager manager;
    CProfile* kept = manager.CreateProfile(L"Kim", true);
    EXPECT_EQ(manager.GetCurrentProfile(), kept);
    EXPECT_EQ(CGameOptions::Instance().GetCurrentProfileOptions().GUID, kept->GetGUID());
    EXPECT_GE(kept->GetGUID().size(), 11u);
    CProfile* other = manager.CreateProfile(L"Lee", false);
    EXPECT_EQ(manager.GetCurrentProfile(), kept);
    EXPECT_NE(other->GetGUID(), kept->GetGUID());
    EXPECT_TRUE(other->IsShow());
    EXPECT_EQ(other->EnumCampaigns(), 0u);
}

TEST_F(ProfileTest, ProfileWithoutGuidGetsANewOneAtEachLoadUntilSaved) {
    WriteSaves(R"(<Profiles><profile name="Ann"/></Profiles>)");
    CProfileManager manager;
    manager.Load();
    const std::wstring first = manager.GetProfile(0u)->GetGUID();
    manager.Load();
    const std::wstring second = manager.GetProfile(0u)->GetGUID();
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
    ASSERT_TRUE(manager.Save());
    manager.Load();
    EXPECT_EQ(manager.GetProfile(0u)->GetGUID(), second);
}

TEST_F(ProfileTest, ReadingRules) {
    SetConstants(R"(<bubble_help><actions><a name="gem"/><action name="bonus"/></actions></bubble_help>)");
    WriteSaves(R"(<Profiles>
        <Profile name="Wrong case"/>
        <profile name="Ann" guid="g1">
          <campaigns>
            <Campaign name="skipped"/>
            <campaign name="First" rating="x">
              <difficulty_levels>
                <Difficulty_level id="Easy"/>
                <difficulty_level id="Hard" gems_colected="" points_numer="12" lastgd="2008 5"/>
              </difficulty_levels>
            </campaign>
          </campaigns>
          <bubble_help><actions><Action name="skipped"/><action name="gem"/></actions></bubble_help>
        </profile>
        <profile name="Bob"><bubble_help show="TRUE"/></profile>
        <profile name="Cy"/>
        <profile guid="nameless"/>
      </Profiles>)");
    CProfileManager manager;
    manager.Load();
    ASSERT_EQ(manager.EnumProfiles(), 4u);
    EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
    EXPECT_EQ(manager.GetProfile(3u)->GetName(), L"");
    const CProfile& ann = *manager.GetProfile(L"Ann");
    ASSERT_EQ(ann.EnumCampaigns(), 1u);
    const CampaignInfo& campaign = *ann.GetCampaign(L"First");
    EXPECT_EQ(campaign.Rating, 0.0f);
    ASSERT_EQ(campaign.EnumDifficultyLevels(), 1u);
    const DifficultyLevelInfo& hard = *campaign.GetDifficultyLevel(0u);
    EXPECT_EQ(hard.Id, L"Hard");
    EXPECT_EQ(hard.PointNumber, 12);
    EXPECT_EQ(hard.GemsColected, 0);
    EXPECT_EQ(hard.LastGD.wYear, 2008);
    EXPECT_EQ(hard.LastGD.wMonth, 5);
    EXPECT_EQ(hard.LastGD.wDay, 0);
    EXPECT_EQ(ann.GetCampaign(L"skipped"), nullptr);
    EXPECT_EQ(ann.GetCampaign(1u), nullptr);
    EXPECT_TRUE(ann.IsShow());  // bubble_help without show
    EXPECT_TRUE(ann.HasAction(L"gem"));
    EXPECT_FALSE(ann.HasAction(L"skipped"));
    EXPECT_FALSE(manager.GetProfile(L"Bob")->IsShow());
    EXPECT_TRUE(manager.GetProfile(L"Cy")->IsShow());
    EXPECT_TRUE(manager.HasAction(L"gem"));
    EXPECT_TRUE(manager.HasAction(L"bonus"));
    EXPECT_FALSE(manager.HasAction(L"skipped"));
}

TEST_F(ProfileTest, SaveProgressRules) {
    CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyHard);
    RecordingGameWindow window;
    CPlayer player(&window);
    player.SetLives(3);
    player.SetScore(100);
    player.SetGems(7, false);
    player.SetLevelIndex(2);

    CProfileManager manager;
    manager.SaveProgress(player, false);  // no current profile
    EXPECT_FALSE(std::filesystem::exists("saves/saves.xml"));
    CProfile& profile = *manager.CreateProfile(L"Ann", true);
    window.testMode = true;
    manager.SaveProgress(player, false);
    EXPECT_EQ(profile.EnumCampaigns(), 0u);
    window.testMode = false;

    manager.SaveProgress(player, false);
    EXPECT_EQ(profile.GetLastPlayedCampaignId(), L"First");
    EXPECT_EQ(profile.GetLastPlayedDifficultyLevelId(), L"Hard");
    EXPECT_EQ(profile.GetLastPlayedCampaignGUID(), L"c-guid");
    ASSERT_EQ(profile.EnumCampaigns(), 1u);
    const CampaignInfo& campaign = *profile.GetCampaign(L"First");
    EXPECT_EQ(campaign.Rating, -1.0f);
    EXPECT_EQ(campaign.GUIDStr, L"c-guid");
    const DifficultyLevelInfo& hard = *campaign.GetDifficultyLevel(L"Hard");
    EXPECT_EQ(hard.LifesCount, 3);
    EXPECT_EQ(hard.PointNumber, 100);
    EXPECT_EQ(hard.GemsColected, 7);
    EXPECT_EQ(hard.CurrentLevel, 2);
    EXPECT_EQ(hard.TotalLevelsFinished, 2);
    EXPECT_NE(hard.LastGD.wYear, 0);
    EXPECT_TRUE(std::filesystem::exists("saves/saves.xml"));

    player.SetLevelIndex(1);
    manager.SaveProgress(player, true);
    EXPECT_EQ(profile.GetLastPlayedCampaignId(), L"");
    EXPECT_EQ(profile.GetLastPlayedDifficultyLevelId(), L"");
    EXPECT_EQ(hard.CurrentLevel, 1);
    EXPECT_EQ(hard.TotalLevelsFinished, 2);
    EXPECT_EQ(profile.EnumCampaigns(), 1u);
    EXPECT_EQ(campaign.EnumDifficultyLevels(), 1u);

    // A lost game's -1, or a script's count below it, is saved as no life left.
    for (const int lives : {-1, -5}) {
        player.SetLives(lives);
        manager.SaveProgress(player, true);
        EXPECT_EQ(hard.LifesCount, 0) << lives;
        EXPECT_EQ(hard.CurrentLevel, 0) << "a lost game holds no level to resume";
    }
    std::ifstream saves("saves/saves.xml");
    const std::string text((std::istreambuf_iterator<char>(saves)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("lifes_count=\"0\""), std::string::npos) << text;
    CDifficulty::Instance().SetDifficultyLevel(CDifficulty::DifficultyNormal);
}

TEST_F(ProfileTest, BrokenFileIsKeptAside) {
    WriteSaves("<Profiles><profile name=\"Ann\"");
    CProfileManager manager;
    manager.Load();
    EXPECT_EQ(manager.EnumProfiles(), 0u);
    EXPECT_TRUE(std::filesystem::exists("saves/saves.xml.bad"));
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"saves.xml"));
}

}  // namespace
}  // namespace tarn::test
