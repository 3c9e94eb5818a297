// The game declaration from the main state: options, profiles, the difficulty, the text conversions,
// the effects factory and templates, constructors and counted pointers, windows and widgets.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/gui/text_slide_widget.h"
#include "game/level_data/brick_template.h"
#include "game/player/game_options.h"
#include "game/player/profile_manager.h"
#include "support/temp_dir.h"
#include "tests/binding/tarn/game_fixture.h"

namespace tarn::test {
namespace {

using GameClassesTest = GameBindingTest;

TEST_F(GameClassesTest, ScreenModesAndOptions) {
    ExpectAll({
        {"(function() local m = tarn.ScreenModeInfo(true, false, 1024, 768); "
         "return m.Width .. ' ' .. m.Height .. ' ' .. tostring(m.Bpp) .. ' ' .. tostring(m.FullScreen) "
         "end)()",
         "1024 768 false true"},
        {"(function() local m = tarn.ScreenModeInfo(false, true, 800, 600); "
         "return tostring(m.Bpp) .. ' ' .. tostring(m.FullScreen) end)()",
         "true false"},
    });
    EXPECT_EQ(Run(R"(
        local o = tarn.g_GameOptions.Instance()
        o.SetScreenMode(tarn.ScreenModeInfo(true, true, 1280, 1024))
        o.SetScreenMode(tarn.ScreenModeInfo(false, false, 640, 480))
        local m = o.GetScreenMode()
        assert(m.Width == 640 and not m.FullScreen and not o.GetFullScreenMode())
        o.SetFullScreenMode(true)
        assert(o.GetScreenMode().Width == 1280)
        local quality = o.GetGraphQuality()
        o.SetGraphQuality(77)
        assert(o.GetGraphQuality() == quality)
        local sending = o.GetSendingOptions()
        sending.AddSendedCampaign(42)
        sending.AddSendedCampaign(42)
        assert(sending.IsSendedCampaign(42) and not sending.IsSendedCampaign(7))
        local download = o.GetDownloadOptions()
        assert(download.AddViewedCampaign('{g}') == nil)
        assert(tostring(download.AddViewedCampaign('{g}').GUIDStr) == '{g}')
        o.GetUpdateOptions().LastAttemptResult = tarn.CGameOptions.UpdateOptions.RemindLater
        assert(o.GetUpdateOptions().VersionInfo.Version.X == -1)
    )"),
              "");
    EXPECT_EQ(CGameOptions::Instance().GetSendingOptions().GetCrcs().size(), 2u);
    EXPECT_EQ(CGameOptions::Instance().GetUpdateOptions().LastAttemptResult, GameUpdateOptions::RemindLater);
}

TEST_F(GameClassesTest, ProfilesAndTheDifficulty) {
    brio::test::TempDir saves("profiles");
    std::filesystem::create_directories(saves.Path() / "saves");  // as the application makes it
    CProfileManager::Instance().SetFolder(saves.File(""));
    CProfileManager::Instance().Clear();
    EXPECT_EQ(Run(R"(
        local m = tarn.g_ProfileManager.Instance()
        assert(m.GetProfile(0) == nil)
        local first = m.CreateProfile('ann', false)
        m.CreateProfile('ann', true)
        assert(m.EnumProfiles() == 2 and m.GetProfile(2) == nil)
        assert(m.GetProfile('ann').GetGUID() == first.GetGUID())
        local current = m.GetCurrentProfile()
        current.SetName('bob')
        current.AddCampaign(tarn.CampaignInfo('c', 2.5, 'g'))
        local campaign = current.GetCampaign('c')
        assert(campaign.Rating == 2.5 and tostring(campaign.GUIDStr) == 'g' and campaign.EnumDifficultyLevels() == 0)
        assert(tostring(current.GetCampaignByGUID('g').Id) == 'c')
        deleted, deletedName, deletedCampaign = current, current.GetName(), campaign
        m.DeleteProfile('bob')
        assert(m.GetCurrentProfile() == nil and m.EnumProfiles() == 1)
        constProfile = m.GetProfile(0)
        assert(select('#', m.Save()) == 0)
        local d = tarn.g_Difficulty.Instance()
        d.SetDifficultyLevel(7)
        assert(d.GetDifficultyLevel() == 7)
        local other = tarn.CDifficulty()
        assert(other.GetDifficultyLevel() == 1 and d.GetDifficultyLevel() == 7)
    )"),
              "");
    // A deleted profile, and the parts of it a script kept, answer "the object is gone"; a name
    // taken before is the script's own (kept by the profile's handle, gone with it).
    for (const char* stale :
         {"deleted.GetName()", "deleted.GetCampaign('c')", "local r = deletedCampaign.Rating"})
        EXPECT_NE(Run(stale).find("the object is gone"), std::string::npos) << stale;
    EXPECT_NE(Run("constProfile.SetName('x')"), "");  // const: refused
    EXPECT_EQ(Eval("tostring(constProfile.GetName())"), "ann");
    const std::string report = Run("tarn.CampaignInfo(1)");
    EXPECT_NE(report.find("CampaignInfo(const std.wstring&, const float&, const std.wstring&)"),
              std::string::npos)
        << report;
    EXPECT_NE(
        Run("tarn.g_ProfileManager.Instance().GetProfile(0).AddCampaign(tarn.CampaignInfo('c', 1, 'g'))"),
        "");
}

// Positions in a profile's name and GUID live exactly as long as the profile.
TEST_F(GameClassesTest, PositionsInADeletedProfilesStringsAreRefused) {
    brio::test::TempDir saves("profile_positions");
    std::filesystem::create_directories(saves.Path() / "saves");
    CProfileManager::Instance().SetFolder(saves.File(""));
    CProfileManager::Instance().Clear();
    ASSERT_EQ(Run(R"(
        local m = tarn.g_ProfileManager.Instance()
        local p = m.CreateProfile('ann', true)
        name, lastOfName, guid = p.GetName().begin(), p.GetName().rbegin(), p.GetGUID().begin()
        assert(name.value == 'a' and lastOfName.value == 'n' and guid.value == p.GetGUID().begin().value)
        m.DeleteProfile('ann')
        collectgarbage()
    )"),
              "");
    for (const char* stale : {"local x = name.value", "local x = lastOfName.value", "local x = guid.value",
                              "name.inc()", "local x = guid + 1"})
        EXPECT_NE(Run(stale).find("the object is gone"), std::string::npos) << stale;
    CProfileManager::Instance().Clear();
}

TEST_F(GameClassesTest, TextConversions) {
    ExpectAll({
        {"tarn.StringToInt('  42abc')", "42"},
        {"tarn.StringToInt('abc')", "0"},
        {"tarn.StringToInt('99999999999')", "2147483647"},
        {"tarn.StringToInt('-7')", "-7"},
        {"tarn.StringToFloat('1.5e2')", "150"},
        {"tarn.StringToFloat('')", "0"},
        {"(function() local v = tarn.StringToFloatVector('5'); return v.X .. ' ' .. v.Y end)()", "5 0"},
        {"(function() local v = tarn.StringToFloatVector('1.5 -2'); return v.X .. ' ' .. v.Y end)()",
         "1.5 -2"},
        {"(function() local v = tarn.StringToFloatVector(''); return v.X .. ' ' .. v.Y end)()", "0 0"},
        {"(function() local v = tarn.StringToIntVector('0x10 010'); return v.X .. ' ' .. v.Y end)()", "16 8"},
        {"(function() local t = tarn.StringToTime('2010 5 8 13 45 7'); return t.wYear .. ' ' .. t.wMonth .. "
         "' ' "
         ".. t.wDay .. ' ' .. t.wHour .. ' ' .. t.wMinute .. ' ' .. t.wSecond .. ' ' .. t.wDayOfWeek end)()",
         "2010 5 8 13 45 7 0"},
        {"(function() local t = tarn.StringToTime('2010 5'); return t.wYear .. ' ' .. t.wMonth .. ' ' .. "
         "t.wDay end)()",
         "2010 5 0"},
        {"(function() local t = tarn.StringToTime('2010 05 08 1 2 3'); return t.wMonth .. ' ' .. t.wDay .. ' "
         "' "
         ".. t.wHour .. ' ' .. t.wMinute .. ' ' .. t.wSecond end)()",
         "5 0 8 1 2"},
        {"tarn.GetCurrTime().wYear > 2000", "true"},
    });
    EXPECT_NE(Run("tarn.GetCurrTime(1)").find("no one can be used"), std::string::npos);
}

TEST_F(GameClassesTest, FactoryTemplatesAndSingletons) {
    m_Log.Clear();
    EXPECT_EQ(Eval("tarn.g_EffectsFactory.Instance().CreateAndLoadEffect('x').get()"), "nil");
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"Cannot find effect with id \"x\"").size(), 1u);
    EXPECT_EQ(Run(R"(
        local a, b = tarn.g_MusicPlayer.Instance(), tarn.g_MusicPlayer.Instance()
        a, b = nil, nil
        collectgarbage()
        assert(tarn.g_MusicPlayer.Instance() ~= nil)
        local e = tarn.CEffectPtrT(nil)
        assert(e.get() == nil)
    )"),
              "");
    BrickTemplatePtr triangle = Template("shape=\"1\"");
    lua_State* L = m_Lua->GetLuaState();
    corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr, CBrickTemplate>(L, m_Lua.get(),
                                                                               triangle.get());
    lua_setglobal(L, "template");
    ExpectAll({
        {"template.GetShape() == tarn.CBrickTemplate.ShapeTriangle", "true"},
        {"template.GetShape() == tarn.CBrick.ShapeTriangle", "false"},
        {"template.GetMaxHp()", "3"},
        {"template.GetId()", "t"},
    });
}

TEST_F(GameClassesTest, ScriptMadeWidgetsLiveByTheirOwnersCount) {
    m_Log.Clear();
    EXPECT_EQ(Run(R"(
        local plain = tarn.CTextSlideWidget()
        plain = nil
        collectgarbage()
        local widget = tarn.CTextSlideWidget()
        local held = tarn.CTextSlideWidgetPtrT(widget)
        widget, held = nil, nil
        collectgarbage()
    )"),
              "");
    EXPECT_EQ(Eval("tarn.ConvertToGameWindow(nil)"), "nil");
    EXPECT_EQ(Eval("tarn.ConvertToGameWindow(tarn.CMainMenu())"), "nil");  // not a game window
    EXPECT_EQ(Eval("tarn.ConvertToGameWindow(tarn.CGameWindow()) ~= nil"), "true");
    ExpectAll({
        {"tarn.CFixedTableWidget().GetCell(0, 0)", "nil"},
        {"tarn.CBackgroundWidget().Stop()", "true"},
        {"(function() local w = tarn.CBackgroundWidget(); w.Stop(); return w.Stop() end)()", "false"},
        {"(function() local w = tarn.CBackgroundWidget(); w.Stop(); w.Play(); return w.Stop() end)()",
         "true"},
        {"tarn.ModalWindow('none', tarn.CMainMenu())", "0"},
        {"tarn.ModalWindow('none', nil)", "0"},
    });
    EXPECT_TRUE(m_Log.HasRecord(L"lua", brio::core::Error, L"Cannot find window with id=\"none\""));
}

}  // namespace
}  // namespace tarn::test

namespace tarn::test {
namespace {

TEST_F(GameClassesTest, RecordTablesAndStatistics) {
    EXPECT_EQ(Run(R"(
        local t = tarn.g_RecordTable.Instance()
        t.ClearTable('Local', 'Normal')
        local p = tarn.g_ProfileManager.Instance().CreateProfile('ann', true)
        assert(t.AddRecord(p, 'Normal', 0, 0, 'c') == -1)
        assert(t.AddRecord(p, 'Normal', 5, 1, 'c') == 1 and t.GetLastRecordPos('Local', 'Normal') == 1)
        assert(t.AddRecord(p, 'Normal', 5, 1, 'c') == 2)
        assert(t.GetLastRecordPos('Local', 'None') == -1)
        assert(t.GetRecords('Local', 'None').IsEnd())
        local it = t.GetRecords('Local', 'Normal')
        assert(not it.IsEnd() and it.Get().Score == 5)
        it.Get().Gems = 9  -- a copy of the record: the table's own stays as it was
        assert(t.GetRecords('Local', 'Normal').Get().Gems ~= 9)
        local s = tarn.g_Statistics.Instance()
        s.Clear()
        assert(s.GetCurrentRecord() == nil and s.GetRecords().IsEnd())
        assert(tarn.CStatistics.LostAllLives == 5)
        local f = tarn.CFileChecker('checker')
        assert(f.EnumChangedFiles() == 0 and f.GetChangedFiles().IsEnd())
        local info = tarn.CFileChecker.FileInfo()
        assert(info.Size == 0 and info.Zip == false)
    )"),
              "");
}

}  // namespace
}  // namespace tarn::test

namespace tarn::test {
namespace {

TEST_F(GameClassesTest, AWidgetHeldNativelySurvivesItsScriptValues) {
    EXPECT_EQ(Run("w = tarn.CTextSlideWidget()\np = tarn.CTextSlideWidgetPtrT(w)"), "");
    lua_State* L = m_Lua->GetLuaState();
    lua_getglobal(L, "p");
    corvid::impl::UserdataRecord* record = corvid::impl::ToRecord(L, -1);
    ASSERT_NE(record, nullptr);
    const boost::intrusive_ptr<CTextSlideWidget> kept =
        *static_cast<boost::intrusive_ptr<CTextSlideWidget>*>(record->object);
    lua_pop(L, 1);
    EXPECT_EQ(Run("w, p = nil, nil\ncollectgarbage()\ncollectgarbage()"), "");
    EXPECT_EQ(kept->GetRefCount(), 1);  // only ours: the script's counts are gone, the widget is not
}

}  // namespace
}  // namespace tarn::test
