// tarn.le: the campaign collection, campaigns, brick records and the level editor's window as scripts
// see them.
#include "binding/le/campaign_bindings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "binding/corvid/call_lua_function.h"
#include "editors/level/le_main_window.h"
#include "editors/level/simple_dialogs.h"
#include "engine/graphics/image.h"
#include "engine/gui/button_widget.h"
#include "game/common/script_registrations.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level_object.h"
#include "support/temp_dir.h"
#include "tests/binding/script_fixture.h"

namespace tarn::le {
namespace {

class CampaignBindingsTest : public brio::test::ScriptStateTest {
protected:
    CampaignBindingsTest() {
        brio::lua::RegisterEngineBindings(m_Lua);
        tarn::le::RegisterBindings(m_Lua);
    }
};

TEST_F(CampaignBindingsTest, TheCollectionIsWalkedByIndexAndFoundByGUID) {
    const int count = CCampaigns::Instance().EnumCampaigns();
    EXPECT_EQ(Eval("tarn.le.g_Campaigns.Instance().EnumCampaigns()"), std::to_string(count));
    const Case cases[] = {
        {"tarn.le.g_Campaigns.Instance().GetCampaign(-1)", "nil"},
        {"tarn.le.g_Campaigns.Instance().GetCampaign(100000)", "nil"},
        {"tarn.le.g_Campaigns.Instance().GetCampaignByGUID('no such guid')", "nil"},
    };
    ExpectAll(cases);
}

TEST_F(CampaignBindingsTest, FlagsAndTheTwoFormsOfRemoveCampaignAndGetFilePath) {
    const Case flags[] = {
        {"tarn.le.CCampaign.FlagPlayerRatingAviable", "1"},
        {"tarn.le.CCampaign.FlagEditable", "2"},
        {"tarn.le.CCampaign.FlagCanNotBeDelete", "4"},
    };
    ExpectAll(flags);
    ASSERT_EQ(Run("cs = tarn.le.CCampaigns()\n"
                  "c = tarn.le.CCampaign()\n"
                  "c.SetGUIDStr('g1')\n"
                  "c.SetFilePath('no such folder/one.qbx')\n"
                  "cs.AddCampaign(c, false)\n"
                  "d = tarn.le.CCampaign()\n"
                  "d.SetGUIDStr('g2')\n"
                  "d.SetFilePath('no such folder/two.qbx')\n"
                  "cs.AddCampaign(d, false)"),
              "");
    EXPECT_EQ(Eval("cs.EnumCampaigns()"), "2");
    EXPECT_EQ(Run("cs.RemoveCampaign(cs.GetCampaign(0))"), "");
    EXPECT_EQ(Eval("tostring(cs.GetCampaign(0).GetGUIDStr())"), "g2");
    EXPECT_EQ(Run("cs.RemoveCampaign('g2')"), "");
    EXPECT_EQ(Eval("cs.EnumCampaigns()"), "0");
    // The path is the script's own copy: changing it leaves the campaign's alone.
    EXPECT_EQ(Run("c.GetFilePath().append('.old')"), "");
    EXPECT_EQ(Eval("tostring(c.GetFilePath())"), "no such folder/one.qbx");
    EXPECT_EQ(Eval("__get_typeex(c.GetFilePath())"), "std.wstring owned");
}

TEST_F(CampaignBindingsTest, ACampaignLivesWhileHeldAndAHandleToARemovedOneIsRefused) {
    CCampaigns campaigns;
    CCampaign source;
    source.SetGUIDStr(L"g1");
    source.SetFilePath(L"no such folder/one.qbx");
    source.AddLevel(Level());
    campaigns.AddCampaign(source, false);
    ASSERT_EQ(
        Run("function keep(cs) campaigns = cs kept = cs.GetCampaign(0) thumb = kept.GetLevelThumbnail(0)\n"
            "  path = kept.GetFilePath() end"),
        "");
    corvid::CallLuaFunction<void>(m_Lua.GetLuaState(), "keep", &campaigns);
    // The editor's open campaign, the game's playing one: removed from the collection, alive.
    CCampaignHold open;
    open = campaigns.GetCampaign(0);
    EXPECT_EQ(Run("campaigns.RemoveCampaign('g1')"), "");
    EXPECT_EQ(campaigns.EnumCampaigns(), 0);
    ASSERT_NE(open.get(), nullptr);
    EXPECT_EQ(open->EnumLevels(), 1);
    EXPECT_EQ(open->GetLevel(0)->Campaign, open.get());
    EXPECT_EQ(Eval("kept.EnumLevels()"), "1");
    open = nullptr;  // the last hold lets go: the campaign is destroyed
    const char* stale[] = {
        "kept.GetId()",
        "kept.EnumLevels()",
        "kept.SetId('x')",
        "kept.GetFilePath()",
        "kept.GetLevelThumbnail(0)",
        "kept.LoadLevelsThumbnails()",
        "kept.Save(true)",
        "campaigns.RemoveCampaign(kept)",
        "campaigns.AddCampaign(kept, false)",
    };
    for (const char* call : stale) EXPECT_NE(Run(call).find("the object is gone"), std::string::npos) << call;
    EXPECT_EQ(campaigns.EnumCampaigns(), 0);
    // The path taken before is the script's own: read and changed after its campaign went.
    EXPECT_EQ(Run("path.assign('elsewhere.qbx')"), "");
    EXPECT_EQ(Eval("tostring(path)"), "elsewhere.qbx");
    // A thumbnail is the script's own copy: it outlives its campaign and the cache, and no image keeps it.
    EXPECT_EQ(Run("campaigns.ClearCache()"), "");
    EXPECT_EQ(Eval("thumb.GetWidth()"), "0");
    EXPECT_NE(Run("brio.graphics.CImage(thumb)"), "");
    EXPECT_NE(Run("brio.graphics.CImage('').SetTexture(thumb, true)"), "");
}

// Positions in a campaign's string live exactly as long as the campaign: once it is removed, every
// use of one is refused before the string is read.
TEST_F(CampaignBindingsTest, PositionsInARemovedCampaignsGUIDAreRefused) {
    ASSERT_EQ(Run("cs = tarn.le.CCampaigns()\n"
                  "c = tarn.le.CCampaign() c.SetGUIDStr('g1') cs.AddCampaign(c, false) c = nil\n"
                  "kept = cs.GetCampaign(0)\n"
                  "it = kept.GetGUIDStr().begin() rit = kept.GetGUIDStr().rbegin() second = it + 1"),
              "");
    EXPECT_EQ(Eval("it.value .. rit.value .. second.value"), "g11");
    ASSERT_EQ(Run("cs.RemoveCampaign(kept) collectgarbage()"), "");
    const char* stale[] = {"it.value",  "rit.value", "second.value", "it.inc()",
                           "rit.dec()", "it + 1",    "it == second"};
    for (const char* use : stale)
        EXPECT_NE(Run(std::string("local x = ") + use).find("the object is gone"), std::string::npos) << use;
}

TEST_F(CampaignBindingsTest, AReadOnlyCampaignAndCollectionCanBeSaved) {
    brio::test::TempDir dir{"le_bindings_save"};
    CCampaigns campaigns;
    campaigns.SetFolder(dir.Path().wstring());
    CCampaign campaign;
    campaign.SetFilePath(dir.File("one.qbx"));
    ASSERT_EQ(Run("function keep(c, cs) campaign = c campaigns = cs end"), "");
    corvid::CallLuaFunction<void>(m_Lua.GetLuaState(), "keep", static_cast<const CCampaign*>(&campaign),
                                  static_cast<const CCampaigns*>(&campaigns));
    EXPECT_NE(Run("campaign.SetId('renamed')"), "") << "read-only";
    EXPECT_EQ(Run("campaign.Save(true)"), "");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "one.qbx"));
    EXPECT_EQ(Run("campaigns.Save()"), "");
}

TEST_F(CampaignBindingsTest, APathWithAZeroIsRefusedAndNeverNamesTheFileBeforeIt) {
    brio::test::TempDir dir{"le_bindings_zero"};
    std::ofstream(dir.Path() / "victim") << "kept";
    const std::string victim = (dir.Path() / "victim").string();
    ASSERT_EQ(
        Run("c = tarn.le.CCampaign() c.SetGUIDStr('g') cs = tarn.le.CCampaigns() cs.AddCampaign(c, false)"),
        "");
    // A script's text holding a zero is refused where it becomes the engine's text, never cut.
    EXPECT_NE(Run("c.SetFilePath('" + victim + "\\0.qbx')"), "");
    EXPECT_NE(Run("c.SetFilePath(std.wstring('" + victim + "\\0.qbx'))"), "");
    // One built in a string object reaches the campaign, which refuses it as a path.
    EXPECT_EQ(Run("p = std.wstring('" + victim + "') p.push_back('\\0') p.append('.qbx') c.SetFilePath(p)"),
              "");
    EXPECT_EQ(Eval("tostring(c.GetFilePath())"), "");
    EXPECT_EQ(Run("c.Save(true) cs.RemoveCampaign('g')"), "");
    std::string kept;
    std::ifstream(dir.Path() / "victim") >> kept;
    EXPECT_EQ(kept, "kept");
}

TEST_F(CampaignBindingsTest, BrickRecordsRefuseAPhysicalStateAndTakeNumbersAndBooleans) {
    Brick brick;
    brick.PhysicalState = 2;
    ASSERT_EQ(Run("function keep(b) brick = b end"), "");
    corvid::CallLuaFunction<void>(m_Lua.GetLuaState(), "keep", &brick);
    EXPECT_EQ(Eval("brick.PhysicalState"), "2");
    EXPECT_NE(Run("brick.PhysicalState = 4"), "");
    EXPECT_EQ(brick.PhysicalState, 2);
    EXPECT_EQ(Run("brick.Hp = true; brick.Mass = 2.5; brick.Pos.X = 7"), "");
    EXPECT_EQ(brick.Hp, 1);
    EXPECT_FLOAT_EQ(brick.Mass, 2.5f);
    EXPECT_FLOAT_EQ(brick.Pos.x, 7.0f);
    EXPECT_NE(Run("brick.Hp = 'many'"), "");
    EXPECT_EQ(brick.Hp, 1);
}

// A script-made editor is a window for every operation that takes one; a counted pointer that took it
// over keeps it when the script object is collected.
TEST_F(CampaignBindingsTest, TheEditorWindowIsAScriptMadeWindow) {
    EXPECT_EQ(Run("w = tarn.le.CLevelEditorMainWindow()"), "");
    EXPECT_EQ(Eval("w.IsCanDrag()"), "false");
    EXPECT_NE(Run("x = tarn.le.CLevelEditorMainWindow(1)"), "");
    EXPECT_EQ(Run("p = brio.gui.CWindowPtrT(w)\n"
                  "w = nil\n"
                  "collectgarbage()\n"
                  "collectgarbage()"),
              "");
    EXPECT_EQ(Eval("p.get().IsCanDrag()"), "false");
    EXPECT_EQ(Run("p = nil; collectgarbage(); collectgarbage()"), "");
}

TEST(LevelStateTest, ALevelScriptStateHasNoLevelEditorInterface) {
    brio::lua::CLua level{L"", false};
    brio::lua::RegisterEngineBindings(level);
    RunScriptRegistrations(level, ScriptTable::LevelState);
    RunScriptRegistrations(level, ScriptTable::MainState);
    lua_State* L = level.GetLuaState();
    ASSERT_TRUE(level.Run("has_le = tarn ~= nil and tarn.le ~= nil"));
    lua_getglobal(L, "has_le");
    EXPECT_FALSE(lua_toboolean(L, -1));
    lua_pop(L, 1);
    brio::lua::CLua game{L"", false};
    brio::lua::RegisterEngineBindings(game);
    RunScriptRegistrations(game, ScriptTable::MainState);
    RunScriptRegistrations(game, false);
    ASSERT_TRUE(game.Run("has_le = tarn.le.CLevelEditorMainWindow ~= nil and tarn.le.Brick ~= nil"));
    lua_getglobal(game.GetLuaState(), "has_le");
    EXPECT_TRUE(lua_toboolean(game.GetLuaState(), -1));
    lua_pop(game.GetLuaState(), 1);
}

TEST_F(CampaignBindingsTest, ACampaignDialogAScriptKeepsPastItsCampaignChangesAndReadsNothing) {
    CCampaign campaign;
    campaign.SetBonusBrickTemplate(L"b");
    CCampaigns::Instance().AddCampaign(campaign, false);
    const std::string guid = brio::misc::WideToUtf8(campaign.GetGUIDStr());
    const boost::intrusive_ptr<CDialogCampaignEdit> dialog(
        new CDialogCampaignEdit(*CCampaigns::Instance().GetCampaignByGUID(campaign.GetGUIDStr())));
    for (const wchar_t* id : {L"ok", L"cancel"})
        dialog->AddWidget(new brio::gui::CButtonWidget(brio::graphics::CImage(), nullptr, id, 0, 0));
    brio::gui::CBaseWindow* window = dialog.get();
    corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr>(m_Lua.GetLuaState(), &m_Lua, window);
    lua_setglobal(m_Lua.GetLuaState(), "d");
    ASSERT_EQ(Run("kept = brio.gui.CBaseWindowPtrT(d) tarn.le.g_Campaigns.Instance().RemoveCampaign('" +
                  guid + "')"),
              "");
    // The dialog's own buttons: each finds no campaign and leaves the collection alone.
    const char* presses[] = {
        "local b = kept.get().GetWidget('ok', false) kept.get().OnChildAction('pressed', b.get())",
        "local b = kept.get().GetWidget('cancel', false) kept.get().OnChildAction('pressed', b.get())",
    };
    ASSERT_EQ(Eval("kept.get().GetWidget('ok', false).get().GetId()"), "ok");
    const int before = CCampaigns::Instance().EnumCampaigns();
    for (const char* press : presses) {
        EXPECT_EQ(Run(press), "") << press;
        EXPECT_EQ(CCampaigns::Instance().EnumCampaigns(), before) << press;
    }
    EXPECT_EQ(CCampaigns::Instance().GetCampaignByGUID(campaign.GetGUIDStr()), nullptr);
    ASSERT_EQ(Run("kept = nil collectgarbage()"), "");
}

}  // namespace
}  // namespace tarn::le
