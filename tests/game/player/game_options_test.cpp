#include "game/player/game_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "engine/graphics/particle_system.h"
#include "engine/graphics/surface.h"
#include "game/common/game_utils.h"
#include "player_data_fixture.h"

namespace tarn::test {
namespace {

constexpr const char* kQualityLevels =
    R"(<default_options>
         <graph_quality level="0" light="false" show_shadows="false" back_type="1" particle_emission_k="0.5" disable_mip_maps="true"/>
         <graph_quality level="1" light="true" show_shadows="true" back_type="2" particle_emission_k="1" disable_mip_maps="false"/>
       </default_options>)";

class GameOptionsTest : public PlayerDataTest {};

/// The fixed data of the golden file.
void FillGoldenData(CGameOptions& options) {
    options.SetScreenMode({1280, 1024, true, true});
    options.SetScreenMode({800, 600, false, false});
    options.SetCustomCursors(true);
    options.SetGraphQuality(1);
    options.SetCurrentProfile(L"b&<2");
    options.SetCurrentProfile(L"a1b2");
    options.SetSoundVolume(75);
    options.SetMusicVolume(62.5f);
    options.SetTransparencyHUD(0.25f);
    options.SetShowHint(true);
    options.SetUseIESettings(false);
    options.GetCurrentProfileOptions().DifDialogShowed = true;
    options.UpdateLocalSettings();
    GameUpdateOptions& update = options.GetUpdateOptions();
    update.AvailableNewVersion = true;
    update.LastAttemptResult = GameUpdateOptions::Denied;
    update.VersionInfo = {{1, 6}, true};
    update.LastAttemptTime = StringToTime(L"2008 5 9 7 5 3");
    options.GetSendingOptions().AddSendedCampaign(4294967295u);
    options.GetSendingOptions().AddSendedCampaign(17);
    options.GetDownloadOptions().AddViewedCampaign(L"c1");
    options.GetDownloadOptions().GetViewed().back().ViewTime = StringToTime(L"2009 1 2 3 4 5");
}

TEST_F(GameOptionsTest, FileIsWrittenByteForByteAndReadsBackToTheSameData) {
    SetConstants(kQualityLevels);
    {
        CGameOptions options;
        FillGoldenData(options);
        ASSERT_TRUE(options.Save());
    }
    const std::string golden = Golden("options.xml");
    ASSERT_EQ(ReadText("saves/options.xml"), golden);

    CGameOptions reread;
    EXPECT_EQ(reread.GetSendingOptions().GetCrcs(), (std::vector<std::uint32_t>{4294967295u, 17}));
    EXPECT_EQ(reread.GetGraphQuality(), 1);
    EXPECT_TRUE(reread.GetLight());
    EXPECT_EQ(reread.GetProfileOptions(L"a1b2").MusicVolume, 62.5f);
    std::remove("saves/options.xml");
    ASSERT_TRUE(reread.Save());
    EXPECT_EQ(ReadText("saves/options.xml"), golden);
}

TEST_F(GameOptionsTest, OptionsFileReadingRules) {
    SetConstants(kQualityLevels);
    auto common = [](const std::string& options) {
        return std::string(kDeclaration) + "<Options><Common_Options>" + options + "</Common_Options></Options>\r\n";
    };
    const std::string oldWindowed = R"(<option id="screen_width" value="800"/><option id="screen_height" value="600"/>)";
    struct Case {
        const char* what;
        std::string file;
        std::function<void(CGameOptions&)> check;
    };
    const Case cases[] = {
        {"an old file in windowed mode gives an 800 by 600 window",
         common(oldWindowed + R"(<option id="full_screen" value="false"/>)"),
         [](CGameOptions& o) {
             EXPECT_EQ(o.GetScreenMode().Width, 800);
             EXPECT_EQ(o.GetScreenMode().Height, 600);
             EXPECT_EQ(o.GetCommonOptions().ScreenWidth, 800);
         }},
        {"an old file in full screen keeps the default window",
         common(oldWindowed + R"(<option id="full_screen" value="true"/>)"),
         [](CGameOptions& o) {
             EXPECT_EQ(o.GetCommonOptions().ScreenWidthWindowed, 1024);
             EXPECT_EQ(o.GetCommonOptions().ScreenHeightWindowed, 768);
         }},
        {"a windowed width of -1 counts as missing",
         common(oldWindowed + R"(<option id="screen_width_windowed" value="-1"/><option id="full_screen" value="false"/>)"),
         [](CGameOptions& o) { EXPECT_EQ(o.GetCommonOptions().ScreenWidthWindowed, 800); }},
        {"\"Denied\" reads as RemindLater",
         R"(<Options><update_options last_attempt_result="Denied" last_version_number="3"/></Options>)",
         [](CGameOptions& o) {
             EXPECT_EQ(o.GetUpdateOptions().LastAttemptResult, GameUpdateOptions::RemindLater);
             EXPECT_EQ(o.GetUpdateOptions().VersionInfo.Version, brio::misc::Vector<int>(3, 0));
         }},
        {"an empty sending_options empties the list", R"(<Options><sending_options/></Options>)",
         [](CGameOptions& o) { EXPECT_TRUE(o.GetSendingOptions().GetCrcs().empty()); }},
        {"a missing sending_options keeps the list", R"(<Options/>)",
         [](CGameOptions& o) { EXPECT_EQ(o.GetSendingOptions().GetCrcs().size(), 1u); }},
        {"a profile element without options has the defaults and its GUID",
         R"(<Options><Profiles_Options><profile_options guid="p"/><Profile_Options guid="q"/></Profiles_Options></Options>)",
         [](CGameOptions& o) {
             ASSERT_EQ(o.GetProfileMap().size(), 1u);
             EXPECT_TRUE(o.GetProfileMap().at(L"p").UseIESettings);
             EXPECT_EQ(o.GetProfileMap().at(L"p").GUID, L"p");
         }},
        {"numbers that are not numbers read 0",
         common(R"(<option id="screen_width" value="wide"/><option id="full_screen" value="true"/>)"),
         [](CGameOptions& o) { EXPECT_EQ(o.GetCommonOptions().ScreenWidth, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("saves/options.xml");
        CGameOptions options;
        options.GetSendingOptions().AddSendedCampaign(5);
        WriteText("saves/options.xml", c.file.rfind("<?xml", 0) == 0 ? c.file : kDeclaration + c.file);
        options.Load();
        c.check(options);
    }
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"wide"));
}

TEST_F(GameOptionsTest, FloatsAreWrittenWithThreeDecimalsOnlyWhenTheyHaveAFraction) {
    struct Case {
        float value;
        const char* written;
    };
    const Case cases[] = {{75.0f, "\"75\""}, {62.5f, "\"62.500\""}, {0.25f, "\"0.250\""}, {-1.0f, "\"-1\""}};
    for (const Case& c : cases) {
        CGameOptions options;
        options.SetCurrentProfile(L"p");
        options.SetSoundVolume(c.value);
        options.UpdateLocalSettings();
        ASSERT_TRUE(options.Save());
        EXPECT_NE(ReadText("saves/options.xml").find(std::string("\"sound_volume\"  value=") + c.written),
                  std::string::npos)
            << c.value;
    }
}

TEST_F(GameOptionsTest, FreshInstallDefaults) {
    SetConstants("");
    CGameOptions options;
    const ScreenModeInfo mode = options.GetScreenMode();
    EXPECT_FALSE(mode.FullScreen);
    EXPECT_EQ(mode.Width, 1024);
    EXPECT_EQ(mode.Height, 768);
    EXPECT_FALSE(options.GetCustomCursors());
    EXPECT_EQ(options.GetGraphQuality(), 0);
    EXPECT_FALSE(options.GetLight());
    EXPECT_FALSE(options.GetShowShadows());
    EXPECT_EQ(options.GetBackType(), 0);
    EXPECT_EQ(options.GetSoundVolume(), 0.0f);
    EXPECT_EQ(options.GetMusicVolume(), 0.0f);
    EXPECT_TRUE(options.GetUseIESettings());
}

TEST_F(GameOptionsTest, DefaultsComeFromTheConstants) {
    SetConstants(std::string(R"(<default_options>
        <option id="sound_volume" value="80"/><option id="show_hint" value="True"/>
        <option id="use_ie_settings" value="false"/><option id="full_screen" value="true"/>
        <option id="screen_width" value="640"/><option id="graph_quality" value="1"/>
        <graph_quality level="1" light="true" particle_emission_k="0.25" disable_mip_maps="true"/>
      </default_options>)"));
    CGameOptions options;
    EXPECT_EQ(options.GetSoundVolume(), 80.0f);
    EXPECT_FALSE(options.GetShowHint());
    EXPECT_FALSE(options.GetUseIESettings());
    EXPECT_EQ(options.GetScreenMode().Width, 640);
    EXPECT_TRUE(options.GetScreenMode().FullScreen);
    EXPECT_EQ(options.GetGraphQuality(), 1);
    EXPECT_TRUE(options.GetLight());
    EXPECT_EQ(brio::graphics::GetParticleEmissionFactor(), 0.25f);
    EXPECT_TRUE(brio::graphics::IsMipMapsDisabled());
    // A new profile takes the defaults too.
    EXPECT_EQ(options.GetProfileOptions(L"new").SoundVolume, 80.0f);
}

TEST_F(GameOptionsTest, ScreenModePairs) {
    CGameOptions options;
    options.SetScreenMode({1600, 1200, true, true});
    ScreenModeInfo mode = options.GetScreenMode();
    EXPECT_TRUE(mode.FullScreen);
    EXPECT_EQ(mode.Width, 1600);
    EXPECT_EQ(mode.Height, 1200);
    EXPECT_TRUE(mode.Bpp);

    options.SetScreenMode({640, 480, false, false});
    mode = options.GetScreenMode();
    EXPECT_FALSE(mode.FullScreen);
    EXPECT_EQ(mode.Width, 640);
    EXPECT_EQ(options.GetCommonOptions().ScreenWidth, 1600);  // the full-screen triple is untouched
    EXPECT_TRUE(options.GetCommonOptions().Bpp32);
}

TEST_F(GameOptionsTest, RestoreResolutionKeepsANewWindowedSize) {
    CGameOptions options;
    ASSERT_TRUE(options.Save());
    options.SetScreenMode({1600, 1200, true, true});
    options.SetScreenMode({640, 480, false, false});
    options.SetFullScreenMode(true);
    options.RestoreResolution();
    EXPECT_FALSE(options.GetFullScreenMode());
    EXPECT_EQ(options.GetCommonOptions().ScreenWidth, 0);
    EXPECT_EQ(options.GetScreenMode().Width, 640);
    EXPECT_EQ(options.GetScreenMode().Height, 480);
}

TEST_F(GameOptionsTest, VolumeSavedWithoutUpdateLocalSettingsKeepsTheOldValueInTheFile) {
    CGameOptions options;
    options.SetCurrentProfile(L"p");
    options.SetSoundVolume(40);
    options.UpdateLocalSettings();
    ASSERT_TRUE(options.Save());
    options.SetSoundVolume(90);
    ASSERT_TRUE(options.Save());

    CGameOptions reread;
    EXPECT_EQ(reread.GetProfileOptions(L"p").SoundVolume, 40.0f);
    options.RestoreOptions();
    EXPECT_EQ(options.GetSoundVolume(), 90.0f);  // the saved copy was taken from the current options
}

TEST_F(GameOptionsTest, OptionsKeptWithNoProfileSurviveARestartAndGoToTheProfilesMadeLater) {
    {
        CGameOptions options;
        options.SetSoundVolume(40);
        options.SetMusicVolume(10);
        options.SetShowHint(false);
        options.UpdateLocalSettings();
        ASSERT_TRUE(options.Save());
    }
    CGameOptions restarted;
    EXPECT_EQ(restarted.GetSoundVolume(), 40.0f);
    EXPECT_EQ(restarted.GetMusicVolume(), 10.0f);
    restarted.RestoreOptions();  // the saved copy too
    EXPECT_EQ(restarted.GetSoundVolume(), 40.0f);

    restarted.SetCurrentProfile(L"first");
    EXPECT_EQ(restarted.GetSoundVolume(), 40.0f);
    EXPECT_EQ(restarted.GetMusicVolume(), 10.0f);
    EXPECT_FALSE(restarted.GetShowHint());
    EXPECT_EQ(restarted.GetCurrentProfileOptions().GUID, L"first");
    // A profile's own options stay its own.
    restarted.SetSoundVolume(90);
    restarted.UpdateLocalSettings();
    restarted.SetCurrentProfile(L"second");
    EXPECT_EQ(restarted.GetSoundVolume(), 40.0f);
    EXPECT_EQ(restarted.GetProfileOptions(L"first").SoundVolume, 90.0f);
}

TEST_F(GameOptionsTest, ViewedAndSentCampaigns) {
    CGameOptions options;
    CampaignDownloadOptions& download = options.GetDownloadOptions();
    EXPECT_EQ(download.AddViewedCampaign(L"g"), nullptr);
    const SYSTEMTIME first = download.GetViewed().front().ViewTime;
    download.GetViewed().front().ViewTime.wYear = 1999;
    CampaignDownloadOptions::ViewedCampaign* again = download.AddViewedCampaign(L"g");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ViewTime.wYear, 1999);
    EXPECT_NE(first.wYear, 0);
    EXPECT_EQ(download.GetViewed().size(), 1u);

    CampaignSendingOptions& sending = options.GetSendingOptions();
    sending.AddSendedCampaign(9);
    EXPECT_TRUE(sending.IsSendedCampaign(9));
    sending.AddSendedCampaign(9);
    EXPECT_EQ(sending.GetCrcs().size(), 2u);
}

TEST_F(GameOptionsTest, UnlistedQualityLevelChangesNothing) {
    SetConstants(kQualityLevels);
    CGameOptions options;
    options.SetGraphQuality(1);
    options.SetGraphQuality(7);
    EXPECT_EQ(options.GetGraphQuality(), 1);
    EXPECT_TRUE(options.GetLight());
    EXPECT_EQ(options.GetBackType(), 2);
}

TEST_F(GameOptionsTest, NewProfileIsWrittenAtTheNextSave) {
    CGameOptions options;
    options.SetCurrentProfile(L"never-seen");
    ASSERT_TRUE(options.Save());
    EXPECT_NE(ReadText("saves/options.xml").find("<profile_options guid=\"never-seen\" >"), std::string::npos);
}

TEST_F(GameOptionsTest, BrokenFileIsKeptAsideAndFailedSaveKeepsTheOldFile) {
    WriteText("saves/options.xml", "<Options><Common_Options>");
    CGameOptions options;
    EXPECT_EQ(ReadText("saves/options.xml.bad"), "<Options><Common_Options>");
    EXPECT_FALSE(std::filesystem::exists("saves/options.xml"));
    EXPECT_EQ(options.GetScreenMode().Width, 1024);

    ASSERT_TRUE(options.Save());
    const std::string saved = ReadText("saves/options.xml");
    WriteText("blocked", "a file where the folder should be");
    options.SetSavesFolder((m_Dir.Path() / "blocked").wstring());
    options.SetScreenMode({320, 200, false, false});
    EXPECT_FALSE(options.Save());
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"Cannot save file"));
    EXPECT_EQ(options.GetSavedCommonOptions().ScreenWidthWindowed, 1024);
    EXPECT_EQ(ReadText("saves/options.xml"), saved);
}

}  // namespace
}  // namespace tarn::test
