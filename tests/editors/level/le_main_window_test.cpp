// The level editor's window built from the game's own description in content/, driven by synthetic
// keys and clicks through the GUI root: its members, the brick-template editor switch, the tools and
// keys, Escape's script call, and the campaign and level lists with their message windows run by a
// stepped modal loop.
#include "editors/level/le_main_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "binding/le/campaign_bindings.h"
#include "editors/level/brick_control.h"
#include "editors/level/layer.h"
#include "editors/level/le_time_line_widget.h"
#include "editors/level/le_view_widget.h"
#include "editors/level/level_dialog.h"
#include "editors/level/light_control.h"
#include "engine/core/gui_root.h"
#include "engine/core/settings.h"
#include "engine/graphics/font.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/tree_widget.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "engine/misc/xml_writer.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level_object.h"
#include "game/player/profile.h"
#include "game/player/profile_manager.h"
#include "game/render/resource_image.h"
#include "platform/atomic_file.h"
#include "platform/events.h"
#include "platform/fake/window_system.h"
#include "platform/path.h"
#include "support/stepped_modal_loop.h"
#include "support/temp_dir.h"
#include "tests/editors/level/le_window_fixture.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn::le {
namespace {

using Window = CLevelEditorMainWindow;
using Texts = std::vector<std::wstring>;

TEST_F(LevelEditorWindowTest, TheContentDescriptionGivesEveryMember) {
    AddCampaign(L"first", 1);
    AddCampaign(L"second", 0);
    Window& editor = Open();
    EXPECT_EQ(MissingWidgetLines(), 0u);
    ASSERT_NE(editor.GetViewWidget(), nullptr);
    EXPECT_NE(editor.GetViewWidget()->GetObjectsWidget(), nullptr);
    EXPECT_EQ(editor.GetObjectTree(), editor.GetWidget(L"object_tree", true).get());
    EXPECT_EQ(editor.GetCurrentTool(), ToolSelectControl);
    EXPECT_FALSE(editor.IsCanDrag());
    EXPECT_EQ(editor.GetContextMenuButtonTemplate(), L"small_push");
    // The time line is the window's child, hidden and disabled, at frame 0.
    ASSERT_NE(editor.GetTimeLine(), nullptr);
    EXPECT_EQ(editor.GetTimeLine()->GetParent(), &editor);
    EXPECT_EQ(editor.GetTimeLine()->GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled),
              brio::gui::FlagHidden | brio::gui::FlagDisabled);
    EXPECT_GT(editor.GetTimeLine()->GetTotalFrames(), 0);
    EXPECT_EQ(Widget<brio::gui::CComboBoxWidget>(L"combobox_animbehavior").GetSelectedLine(), -1);
    EXPECT_EQ(CampaignList().EnumLines(), 2u);
    EXPECT_EQ(CampaignList().GetLine(1), L"second");
    EXPECT_EQ(CampaignList().GetSelectedLine(), -1);
    EXPECT_EQ(LevelList().EnumLines(), 0u);
    EXPECT_EQ(editor.GetCurrentCampaign(), nullptr);
    // The window fits the screen and the tools cover the canvas.
    EXPECT_LE(editor.GetSize().x, 1024.0f);
    EXPECT_LE(editor.GetSize().y, 768.0f);
    const Window::CToolWidget* tool = editor.GetTool(ToolSelectControl);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->GetParent(), editor.GetViewWidget());
    EXPECT_EQ(tool->GetSize(), editor.GetViewWidget()->GetSize());
    EXPECT_EQ(tool->GetFlags() & brio::gui::FlagHidden, 0);
    EXPECT_EQ(editor.GetTool(ToolCreateObject), nullptr);
}

TEST_F(LevelEditorWindowTest, OnlyExactlyTrueLeavesTheBrickTemplateEditorUsable) {
    const struct {
        const char* settings;
        bool usable;
    } cases[] = {
        {"<settings/>", false},
        {"<settings enable_brick_template_editor=\"\"/>", false},
        {"<settings enable_brick_template_editor=\"1\"/>", false},
        {"<settings enable_brick_template_editor=\"True\"/>", false},
        {"<settings enable_brick_template_editor=\"true\"/>", true},
    };
    for (const auto& c : cases) {
        brio::core::CSettingsGroup& root = app.GetSettings();
        if (const brio::core::CSettingsGroup* old = root.GetChildRef(L"settings")) root.RemoveChild(*old);
        LoadAppSettings(c.settings);
        Window& editor = Open();
        const int flags = editor.GetWidget(L"brick_template_editor", true)->GetFlags();
        EXPECT_EQ((flags & (brio::gui::FlagHidden | brio::gui::FlagDisabled)) == 0, c.usable) << c.settings;
    }
}

TEST_F(LevelEditorWindowTest, DigitKeysAndToolButtonsChooseTools) {
    Window& editor = Open();
    const auto state = [&](const wchar_t* id) {
        return Widget<brio::gui::CButtonWidget>(id).GetButtonState();
    };
    EXPECT_EQ(state(L"select_control"), brio::gui::CButtonWidget::StateDisabled);
    Key('1');
    EXPECT_EQ(editor.GetCurrentTool(), ToolCreateObject);
    Texts toolIds;
    for (int index : {0, 1, 2, 3, 5}) {
        EXPECT_EQ(editor.GetTool(index)->GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled),
                  brio::gui::FlagHidden | brio::gui::FlagDisabled)
            << index;
        toolIds.push_back(editor.GetTool(index)->GetId());
    }
    EXPECT_EQ(toolIds,
              (Texts{L"select_control", L"select_path", L"create_path", L"edit_path", L"batch_moving"}));
    EXPECT_EQ(state(L"create_object"), brio::gui::CButtonWidget::StateDisabled);
    EXPECT_NE(state(L"select_control"), brio::gui::CButtonWidget::StateDisabled);

    const struct {
        int key;
        int tool;
    } keys[] = {{'2', 0}, {'3', 2}, {'4', 1}, {'5', 3}, {'6', 5}, {'7', 5}, {'2', 0}};
    for (const auto& k : keys) {
        Key(k.key);
        EXPECT_EQ(editor.GetCurrentTool(), k.tool) << static_cast<char>(k.key);
    }
    // Choosing the current tool deactivates it (a reset) and activates it again.
    const int resets = editor.GetTool(ToolSelectControl)->GetResetCount();
    editor.SelectTool(ToolSelectControl);
    EXPECT_EQ(editor.GetTool(ToolSelectControl)->GetResetCount(), resets + 1);
    EXPECT_EQ(editor.GetTool(ToolSelectControl)->GetFlags() & brio::gui::FlagHidden, 0);
    // A tool button press selects its tool.
    editor.OnChildAction(L"pressed", &Widget<brio::gui::CButtonWidget>(L"batch_moving"));
    EXPECT_EQ(editor.GetCurrentTool(), ToolBatchMoving);
    EXPECT_EQ(state(L"batch_moving"), brio::gui::CButtonWidget::StateDisabled);
}

TEST_F(LevelEditorWindowTest, EscapeTellsTheScriptAndF6WithoutALevelIsNotHandled) {
    Window& editor = Open();
    EXPECT_FALSE(editor.OnKeyDown(VK_F1 + 5, 0, 0, false));
    EXPECT_FALSE(editor.OnKeyDown(VK_DELETE, 0, 0, false));

    // Without the function: logged, the editor stays.
    m_Errors.clear();
    brio::lua::CLua::SetReportSink([this](const std::string& text) { m_Errors += text; });
    Key(VK_ESCAPE);
    EXPECT_NE(m_Errors.find("can't find function tarn_le_window.on_quit"), std::string::npos) << m_Errors;
    EXPECT_EQ(m_Root.GetMainWindow().get(), &editor);

    ASSERT_TRUE(m_Lua.Run("tarn_le_window = {on_quit = function(w) quit_window = w end}"));
    m_Errors.clear();
    Key(VK_ESCAPE);
    EXPECT_EQ(m_Errors, "");
    ASSERT_TRUE(
        m_Lua.Run("quit_ok = quit_window ~= nil and tostring(quit_window.GetId()) == 'tarn_le_window'"));
    lua_getglobal(m_Lua.GetLuaState(), "quit_ok");
    EXPECT_TRUE(lua_toboolean(m_Lua.GetLuaState(), -1));
    lua_pop(m_Lua.GetLuaState(), 1);
    brio::lua::CLua::SetReportSink({});
}

TEST_F(LevelEditorWindowTest, EscapeOverAnOpenDropDownClosesTheList) {
    AddCampaign(L"one", 1);
    Open();
    ASSERT_TRUE(m_Lua.Run("quits = 0; tarn_le_window = {on_quit = function(w) quits = quits + 1 end}"));
    auto quits = [this] {
        lua_getglobal(m_Lua.GetLuaState(), "quits");
        const int count = static_cast<int>(lua_tointeger(m_Lua.GetLuaState(), -1));
        lua_pop(m_Lua.GetLuaState(), 1);
        return count;
    };
    for (const wchar_t* id : {L"campaign_list", L"filter_setting"}) {
        SCOPED_TRACE(brio::misc::WideToUtf8(id));
        auto& box = Widget<brio::gui::CComboBoxWidget>(id);
        box.ShowList(true);
        Key(VK_ESCAPE);
        EXPECT_FALSE(box.IsListShown());
        EXPECT_EQ(quits(), 0);
    }
    Key(VK_ESCAPE);  // with every list closed the editor hears it
    EXPECT_EQ(quits(), 1);
}

// A description without any of the widgets: every lookup is logged and every command that needs a
// missing widget does nothing.
TEST_F(LevelEditorWindowTest, AnEmptyDescriptionIsLoggedAndCommandsDoNothing) {
    brio::core::CSettingsGroup& gui =
        const_cast<brio::core::CSettingsGroup&>(app.GetSettings().GetChild(L"GUI"));
    gui.RemoveChild(*gui.GetChildRef(L"tarn_le_window"));
    brio::core::CSettings bare;
    const std::string text = "<?xml version=\"1.0\"?><tarn_le_window id=\"tarn_le_window\"/>";
    ASSERT_TRUE(bare.ParseXml(text.data(), text.size()));
    gui.AddChild(bare.GetChildren().front());
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    CCampaign& campaign = AddCampaign(L"only", 2);
    Window& editor = Open();
    EXPECT_FALSE(log.FindRecords(L"lua", L"Cannot found widget with id=\"view_widget\"").empty());
    EXPECT_FALSE(log.FindRecords(L"lua", L"Cannot found widget with id=\"level_list\"").empty());
    EXPECT_FALSE(log.FindRecords(L"lua", L"Cannot found widget with id=\"special_object_table\"").empty());
    editor.SelectCampaign(0);
    EXPECT_EQ(editor.GetCurrentCampaign(), &campaign);
    editor.SelectLevel(1);
    EXPECT_EQ(editor.GetCurrentLevel(), campaign.GetLevel(1));
    Key('1');
    Key('6');
    editor.AddLevel();
    editor.ScrollView();
    editor.DoUpdate();
    m_Root.Update();
    EXPECT_EQ(campaign.EnumLevels(), 3);
    EXPECT_EQ(editor.GetViewScrollOffset(), Vector<float>(0, 0));
    editor.SelectCampaign(-1);
    EXPECT_EQ(editor.GetCurrentLevel(), nullptr);
}

TEST_F(LevelEditorWindowTest, TheProgramsVersionDecidesWhichCampaignsOpen) {
    ASSERT_TRUE(m_Lua.Run(
        "select_campaign = {update_game = function(w, id) asked = (asked or '') .. id .. ';' end}"));
    const struct {
        const char* version;  // the program's, or none
        int x, y;             // the campaign's minimum
        bool opens;
    } cases[] = {
        {"<version x=\"1\" y=\"2\"/>", 1, 2, true},
        {"<version x=\"1\" y=\"2\"/>", 1, 3, false},
        {"<version x=\"1\" y=\"2\"/>", 2, 0, false},
        {"<version x=\"1\" y=\"2\"/>", 0, 9, true},
        {nullptr, 0, 0, false},
    };
    for (const auto& c : cases) {
        brio::core::CSettingsGroup& root = app.GetSettings();
        while (const brio::core::CSettingsGroup* old = root.GetChildRef(L"version")) root.RemoveChild(*old);
        if (c.version) LoadAppSettings(c.version);
        ResetCampaigns();
        AddCampaign(L"c", 1).SetMinVersion(c.x, c.y);
        ASSERT_TRUE(m_Lua.Run("asked = nil"));
        Window& editor = Open();
        CampaignList().SelectLine(0, true);
        EXPECT_EQ(editor.GetCurrentCampaign() != nullptr, c.opens) << c.x << "." << c.y;
        EXPECT_EQ(LevelList().EnumLines(), c.opens ? 1u : 0u);
        ASSERT_TRUE(m_Lua.Run("asked_ok = (asked == nil) == " + std::string(c.opens ? "true" : "false") +
                              " and (asked == nil or asked == 'c;')"));
        lua_getglobal(m_Lua.GetLuaState(), "asked_ok");
        EXPECT_TRUE(lua_toboolean(m_Lua.GetLuaState(), -1)) << c.x << "." << c.y;
        lua_pop(m_Lua.GetLuaState(), 1);
    }
}

TEST_F(LevelEditorWindowTest, ChoosingACampaignListsItsLevelsAndTheCurrentOneAgainDoesNothing) {
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    CCampaign& first = AddCampaign(L"first", 3);
    AddCampaign(L"second", 1);
    Window& editor = Open();
    CampaignList().SelectLine(0, true);
    EXPECT_EQ(Lines(LevelList()), (Texts{L"L0", L"L1", L"L2"}));
    EXPECT_EQ(LevelList().GetSelectedLine(), -1);
    EXPECT_EQ(editor.GetCurrentLevel(), nullptr);
    first.AddLevel(Level()).Name = L"late";
    CampaignList().SelectLine(0, true);
    EXPECT_EQ(LevelList().EnumLines(), 3u) << "not refreshed";
    LevelList().SelectLine(1, true);
    EXPECT_EQ(editor.GetCurrentLevel(), first.GetLevel(1));
    // A level opens with the three folders and one node per layer.
    const brio::gui::CTreeWidget& tree = *editor.GetObjectTree();
    Texts folders;
    for (const TreeNode* node = tree.GetFirstNode(); node; node = node->GetNextSibling())
        folders.push_back(node->GetText());
    EXPECT_EQ(folders, (Texts{L"Layers", L"Paths", L"Selections"}));
    CampaignList().SelectLine(1, true);
    EXPECT_EQ(Lines(LevelList()), (Texts{L"L0"}));
    EXPECT_EQ(editor.GetCurrentLevel(), nullptr);
    EXPECT_EQ(tree.GetFirstNode(), nullptr);
    CampaignList().SelectLine(-1, true);
    EXPECT_EQ(editor.GetCurrentCampaign(), nullptr);
    EXPECT_EQ(LevelList().EnumLines(), 0u);
}

TEST_F(LevelEditorWindowTest, LockedLevelsOpenOnlyAfterThePlayerFinishedThoseBefore) {
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    CCampaign& locked = AddCampaign(L"locked", 5, 0);
    Window& editor = Open();
    CampaignList().SelectLine(0, true);
    Steps({Answer(1), Answer(1)});
    LevelList().SelectLine(0, true);
    EXPECT_EQ(editor.GetCurrentLevel(), locked.GetLevel(0));
    LevelList().SelectLine(3, true);  // no profile
    EXPECT_EQ(m_Modals, Texts{L"dialog_cannot_look_level"});
    EXPECT_EQ(editor.GetCurrentLevel(), locked.GetLevel(0));
    EXPECT_EQ(LevelList().GetSelectedLine(), 0) << "the selection is kept";

    CProfile* profile = CProfileManager::Instance().CreateProfile(L"Ann", true);
    ASSERT_NE(profile, nullptr);
    CampaignInfo progress(L"locked", -1, locked.GetGUIDStr());
    progress.AddDifficultyLevel(L"Easy").TotalLevelsFinished = 1;
    progress.AddDifficultyLevel(L"Hard").TotalLevelsFinished = 3;
    profile->AddCampaign(progress);
    Steps({Answer(1)});
    LevelList().SelectLine(4, true);
    EXPECT_EQ(m_Modals, Texts{L"dialog_cannot_look_level"});
    LevelList().SelectLine(3, true);
    EXPECT_EQ(editor.GetCurrentLevel(), locked.GetLevel(3));
    EXPECT_EQ(m_Modals, Texts{L"dialog_cannot_look_level"});
}

TEST_F(LevelEditorWindowTest, NewCampaignsAndLevelsAreNumberedAndStartWithOneLayer) {
    LoadAppSettings("<version x=\"1\" y=\"4\"/>");
    CCampaigns& campaigns = CCampaigns::Instance();
    const int cancelled = campaigns.NextCampaignNumber() + 1;
    Window& editor = Open();
    Steps({Answer(0)});
    Click(L"add_campaign");
    EXPECT_EQ(m_Modals, Texts{L"dialog_new_campaign"});
    EXPECT_EQ(campaigns.EnumCampaigns(), 0);
    Steps({Answer(1)});
    Click(L"add_campaign");
    ASSERT_EQ(campaigns.EnumCampaigns(), 1);
    CCampaign& made = *campaigns.GetCampaign(0);
    EXPECT_EQ(made.GetId(), L"campaign " + std::to_wstring(cancelled + 1))
        << "the cancelled one used a number";
    EXPECT_EQ(made.GetMinVersion(), Vector<int>(1, 4));
    EXPECT_EQ(editor.GetCurrentCampaign(), &made);
    EXPECT_EQ(CampaignList().GetSelectedLine(), 0);
    EXPECT_EQ(Lines(LevelList()), Texts{L"level 1"});
    EXPECT_EQ(editor.GetCurrentLevel(), made.GetLevel(0));
    ASSERT_EQ(editor.GetLayers().GetLayers().size(), 1u);
    EXPECT_EQ(editor.GetLayers().GetLayers()[0]->GetName(), L"layer 1");
    const TreeNode* layers = editor.GetObjectTree()->GetFirstNode();
    ASSERT_NE(layers, nullptr);
    ASSERT_NE(layers->GetFirstChild(), nullptr);
    EXPECT_EQ(layers->GetFirstChild()->GetText(), L"layer 1");

    Click(L"add_level");
    EXPECT_EQ(Lines(LevelList()), (Texts{L"level 1", L"level 2"}));
    EXPECT_EQ(editor.GetCurrentLevel(), made.GetLevel(1));
    EXPECT_EQ(LevelList().GetSelectedLine(), 1);
}

TEST_F(LevelEditorWindowTest, LevelsMoveInsideTheListOnly) {
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    CCampaign& campaign = AddCampaign(L"c", 3);
    Window& editor = Open();
    CampaignList().SelectLine(0, true);
    LevelList().SelectLine(0, true);
    Click(L"level_up");
    EXPECT_EQ(Lines(LevelList()), (Texts{L"L0", L"L1", L"L2"}));
    Click(L"level_down");
    EXPECT_EQ(Lines(LevelList()), (Texts{L"L1", L"L0", L"L2"}));
    EXPECT_EQ(LevelList().GetSelectedLine(), 1);
    EXPECT_EQ(editor.GetCurrentLevel(), campaign.GetLevel(1));
    EXPECT_EQ(editor.GetCurrentLevel()->Name, L"L0");
    Click(L"level_down");
    Click(L"level_down");
    EXPECT_EQ(Lines(LevelList()), (Texts{L"L1", L"L2", L"L0"}));
    EXPECT_EQ(LevelList().GetSelectedLine(), 2);
}

TEST_F(LevelEditorWindowTest, RemovingCampaignsAndLevels) {
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    AddCampaign(L"kept", 1, CCampaign::FlagEditable | CCampaign::FlagCanNotBeDelete);
    Window& editor = Open();
    CampaignList().SelectLine(0, true);
    Steps({Answer(1)});
    Click(L"remove_campaign");
    EXPECT_EQ(m_Modals, Texts{L"dialog_can_not_delete_campaign"});
    EXPECT_EQ(CCampaigns::Instance().EnumCampaigns(), 1);

    ResetCampaigns();
    CCampaign& only = AddCampaign(L"only", 2);
    Open();
    CampaignList().SelectLine(0, true);
    LevelList().SelectLine(1, true);
    Steps({Answer(0)});
    Click(L"remove_level");
    EXPECT_EQ(m_Modals, Texts{L"dialog_delete_level_confirmation"});
    EXPECT_EQ(only.EnumLevels(), 2);
    std::wstring question;
    Steps({[this, &question] {
        question = dynamic_cast<brio::gui::CLabelWidget&>(*Top()->GetWidget(L"text", true)).GetText();
        Top()->EndModal(1);
    }});
    auto& amount = Widget<brio::gui::CLabelWidget>(L"brick_amount");
    amount.SetText(L"12");
    Click(L"remove_level");
    EXPECT_EQ(question, L"\"L1\"");
    EXPECT_EQ(only.EnumLevels(), 1);
    EXPECT_EQ(Lines(LevelList()), Texts{L"L0"});
    EXPECT_EQ(m_Editor->GetCurrentLevel(), nullptr);
    m_Root.Update();
    EXPECT_EQ(amount.GetText(), L"0") << "no level, no bricks";

    LevelList().SelectLine(0, true);
    Steps({[this, &question] {
               question = dynamic_cast<brio::gui::CLabelWidget&>(*Top()->GetWidget(L"text", true)).GetText();
               Answer(0)();
           },
           Answer(1)});
    Click(L"remove_campaign");
    EXPECT_EQ(question, L"Remove the campaign \"only\" and its file?");
    EXPECT_EQ(CCampaigns::Instance().EnumCampaigns(), 1);
    Click(L"remove_campaign");
    EXPECT_EQ(m_Modals,
              (Texts{L"dialog_delete_campaign_confirmation", L"dialog_delete_campaign_confirmation"}));
    EXPECT_EQ(CCampaigns::Instance().EnumCampaigns(), 0);
    EXPECT_EQ(CampaignList().EnumLines(), 0u);
    EXPECT_EQ(LevelList().EnumLines(), 0u);
    EXPECT_EQ(m_Editor->GetCurrentCampaign(), nullptr);
    EXPECT_EQ(m_Editor->GetCurrentLevel(), nullptr);
    EXPECT_EQ(m_Editor->GetObjectTree()->GetFirstNode(), nullptr);
    (void)editor;
}

TEST_F(LevelEditorWindowTest, TheOpenCampaignRemovedByAScriptLivesOnForTheEditor) {
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    const std::wstring guid = AddCampaign(L"open", 2).GetGUIDStr();
    Window& editor = Open();
    CampaignList().SelectLine(0, true);
    LevelList().SelectLine(1, true);
    CCampaigns::Instance().RemoveCampaign(guid);  // as tarn.le may, while the editor shows it
    EXPECT_EQ(CCampaigns::Instance().GetCampaignByGUID(guid), nullptr);
    ASSERT_NE(editor.GetCurrentCampaign(), nullptr);
    EXPECT_EQ(editor.GetCurrentCampaign()->GetGUIDStr(), guid);
    EXPECT_EQ(editor.GetCurrentLevel(), editor.GetCurrentCampaign()->GetLevel(1));
    editor.GetCurrentCampaign()->AddLevel(Level());
    m_Root.Update();
    EXPECT_EQ(editor.GetCurrentCampaign()->EnumLevels(), 3);
}

TEST_F(LevelEditorWindowTest, WhatTheCommandsTookOfACampaignRemovedByAScriptLivesWhileTheyRun) {
    struct Case {
        const char* command;
        std::vector<std::function<void()>> steps;
        std::function<void()> run;
        Texts modals;
    };
    const Case cases[] = {
        {"another level", {}, [&] { LevelList().SelectLine(0, true); }, {}},
        {"play", {}, [&] { Click(L"play"); }, {}},
        // No editable campaign is listed: a new one comes first and the editor leaves the source's.
        {"copy",
         {Answer(1), Answer(0)},
         [&] { Click(L"copy_level"); },
         {L"dialog_new_campaign", L"dialog_level_copy"}},
    };
    for (const Case& c : cases) {
        ResetCampaigns();
        LoadAppSettings("<version x=\"1\" y=\"0\"/>");
        const std::wstring guid = AddCampaign(L"open", 2).GetGUIDStr();
        Window& editor = Open();
        CampaignList().SelectLine(0, true);
        LevelList().SelectLine(1, true);
        CCampaigns::Instance().RemoveCampaign(guid);
        log.Clear();
        Steps(c.steps);
        c.run();
        EXPECT_EQ(m_Modals, c.modals) << c.command;
        EXPECT_FALSE(log.FindRecords(L"lua", L"the open level's campaign is gone").empty()) << c.command;
        if (c.modals.empty()) {
            ASSERT_NE(editor.GetCurrentCampaign(), nullptr) << c.command;
            EXPECT_EQ(editor.GetCurrentCampaign()->GetGUIDStr(), guid) << c.command;
            EXPECT_NE(editor.GetCurrentLevel(), nullptr) << c.command;
        }
    }
}

TEST_F(LevelEditorWindowTest, ALevelDialogLeftWhileItRunsActsOnNothingOnceTheEditorIsGone) {
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    CCampaign& campaign = AddCampaign(L"c", 1);
    Window& editor = Open();
    CampaignList().SelectLine(0, true);
    LevelList().SelectLine(0, true);
    boost::intrusive_ptr<CDialogLevelEdit> kept;
    Steps({[&] {
        kept = dynamic_cast<CDialogLevelEdit*>(Top());
        editor.AddChildWindow(new brio::gui::CWindow());  // replaced while it runs
    }});
    Click(L"edit_level");
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->IsClosed());
    m_Root.ReleaseWindows();
    m_Editor.reset();  // the editor closes
    const boost::intrusive_ptr<brio::gui::CWindow> menu(new brio::gui::CWindow());
    EXPECT_EQ(menu->DoModal(kept), 0);
    EXPECT_EQ(menu->GetChildWindow(), nullptr);
    // Cancel puts back a changed background: the editor that would reload it is gone.
    campaign.GetLevel(0)->Background = L"changed";
    kept->OnCancel();
    EXPECT_EQ(campaign.GetLevel(0)->Background, L"");
}

TEST_F(LevelEditorCanvasTest, ClearCacheWithANeverSavedLevelOpenKeepsItsLayers) {
    Layer layers[3];
    for (int i = 0; i < 3; ++i) layers[i].Id = L"layer" + std::to_wstring(i);
    Window& editor = OpenLevel({layers[0], layers[1], layers[2]});
    ASSERT_EQ(editor.GetLayers().GetLayers().size(), 3u);
    Level& level = *editor.GetCurrentLevel();
    ASSERT_TRUE(level.File.empty());
    CCampaigns::Instance().ClearCache();  // as a script, or a play test's level end, may
    editor.SelectLevel(-1);               // the canvas is written back
    EXPECT_FALSE(level.LoadFailed);
    EXPECT_EQ(level.GetData().Layers.size(), 3u);
    // No longer open, it is still kept: no file holds it yet.
    CCampaigns::Instance().ClearCache();
    EXPECT_TRUE(level.Loaded);
    EXPECT_EQ(level.GetData().Layers.size(), 3u);
}

TEST_F(LevelEditorCanvasTest, ALevelEditedAndLeftKeepsItsEditsThroughClearCacheUntilSaved) {
    Window& editor = OpenLevel({Layer(), Layer(), Layer()});
    Level& level = *editor.GetCurrentLevel();
    CCampaign& campaign = *editor.GetCurrentCampaign();
    campaign.SetFilePath(m_Dir.File("c.qbx"));
    editor.SelectLevel(-1);  // the canvas written back, then the file holds three layers
    ASSERT_TRUE(campaign.Save(true));
    ASSERT_FALSE(level.File.empty());
    level.GetData().Layers.resize(1);  // an edit not yet saved
    campaign.SetModified();
    CCampaigns::Instance().ClearCache();
    EXPECT_EQ(level.GetData().Layers.size(), 1u) << "the edit kept, not the file's three layers";
    ASSERT_TRUE(campaign.Save(false));
    CCampaigns::Instance().ClearCache();
    EXPECT_FALSE(level.Loaded) << "written: it reads back";
    EXPECT_EQ(level.GetData().Layers.size(), 1u);
}

TEST_F(LevelEditorWindowTest, ALevelWhoseEntryCannotBeReadOpensEmpty) {
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    CCampaign& campaign = AddCampaign(L"c", 1);
    Level& level = *campaign.GetLevel(0);
    level.File = L"no such entry";
    level.ClearCache();
    Window& editor = Open();
    CampaignList().SelectLine(0, true);
    LevelList().SelectLine(0, true);
    EXPECT_TRUE(log.HasRecord(L"lua", L"is missing from campaign file"));
    EXPECT_EQ(editor.GetCurrentLevel(), &level);
    EXPECT_TRUE(editor.GetLayers().GetLayers().empty());
    ASSERT_NE(editor.GetObjectTree()->GetFirstNode(), nullptr);
    EXPECT_EQ(editor.GetObjectTree()->GetFirstNode()->GetFirstChild(), nullptr);
    editor.DoUpdate();
}

TEST_F(LevelEditorCanvasTest, TheFirstLayerAndTheFirstObjectAreOnTopAndTheBarScrollsEverything) {
    Layer front, back;
    front.Id = L"front";
    front.Objects.Images = {Picture(L"g", L"green", 20, 10, 0), Picture(L"y", L"yellow", 24, 10, 1),
                            Picture(L"r", L"red", 60, 20, 2)};
    back.Id = L"back";
    back.Objects.Images = {Picture(L"b", L"blue", 20, 10), Picture(L"c", L"cyan", 90, 30)};
    Light lamp;
    lamp.Id = L"lamp";
    lamp.Pos = {100, 5};
    lamp.Layer = 9;
    back.Objects.Lights = {lamp};
    CPath path;
    path.SetName(L"rail");
    path.AddPoint({70, 40});
    path.AddPoint({110, 40})->SetLine(true);
    path.UpdateLength();
    Window& editor = OpenLevel({front, back}, {path});
    ASSERT_EQ(editor.GetLayers().GetLayers().size(), 2u);
    EXPECT_EQ(editor.GetLayers().GetLayers()[0]->GetName(), L"front");
    EXPECT_EQ(Pixel(18, 50), Green) << "the front layer's first object";
    EXPECT_EQ(Pixel(26, 50), Yellow) << "beside the first one, above the back layer";
    EXPECT_EQ(Pixel(60, 60), Red);
    EXPECT_EQ(Pixel(90, 70), Cyan);
    EXPECT_TRUE(YellowNear(90, 80)) << "the path";
    EXPECT_EQ(Pixel(108, 88), Magenta) << "the background";
    const TreeNode* paths = editor.GetObjectTree()->GetFirstNode()->GetNextSibling();
    ASSERT_NE(paths->GetFirstChild(), nullptr);
    EXPECT_EQ(paths->GetFirstChild()->GetText(), L"rail");
    EXPECT_EQ(paths->GetFirstChild()->GetUserType(), TreeNodePath);

    // The bars scroll over a level of the window's size, the view being the visible part.
    auto& bar = Widget<brio::gui::CScrollWidget>(L"objects_scroll_h");
    const auto& view = *editor.GetViewWidget();
    EXPECT_EQ(bar.GetMaxValue(), editor.GetSize().x);
    EXPECT_EQ(Widget<brio::gui::CScrollWidget>(L"objects_scroll_v").GetMaxValue(), editor.GetSize().y);
    bar.SetValue(editor.GetSize().x);
    EXPECT_EQ(editor.GetViewScrollOffset(), Vector<float>(view.GetSize().x - editor.GetSize().x, 0))
        << "the level's right edge reaches the view's";
    bar.SetValue(40);
    EXPECT_EQ(editor.GetViewScrollOffset(), Vector<float>(-40, 0));
    EXPECT_EQ(Pixel(20, 60), Red);
    EXPECT_EQ(Pixel(50, 70), Cyan);
    EXPECT_NE(Pixel(60, 60), Red);
    EXPECT_TRUE(YellowNear(50, 80));
    EXPECT_FALSE(YellowNear(100, 80));
    EXPECT_EQ(Pixel(68, 88), Magenta);
    EXPECT_NE(Pixel(108, 88), Magenta);
    // A light last in the last layer lights every layer's objects.
    EXPECT_EQ(editor.GetViewWidget()->GetObjectsWidget()->GetLights().size(), 1u);
    EXPECT_EQ(editor.GetViewWidget()->GetObjectsWidget()->GetLights()[0]->GetName(), L"lamp");
    // The tools are the view's children and move with the level.
    EXPECT_EQ(editor.GetTool(ToolSelectControl)->GetParent(), editor.GetViewWidget());
}

TEST_F(LevelEditorCanvasTest, NoLevelShowsNothingAndTheBrickCountIncludesGroups) {
    Layer layer;
    layer.Id = L"bricks";
    layer.Objects.Bricks = {StaticBrick(L"b1", 10, 10), StaticBrick(L"b2", 30, 10)};
    layer.Objects.Images = {Picture(L"i", L"red", 60, 20)};
    ObjectGroup group;
    group.Object.Id = L"g";
    group.Objects.Bricks = {StaticBrick(L"b3", 50, 10)};
    layer.Groups = {group};
    Window& editor = OpenLevel({layer});
    EXPECT_EQ(Pixel(108, 88), Magenta) << "the background";
    auto& amount = Widget<brio::gui::CLabelWidget>(L"brick_amount");
    m_Root.Update();
    EXPECT_EQ(amount.GetText(), L"3");
    EXPECT_EQ(Pixel(60, 60), Red);
    editor.SelectCampaign(-1);
    m_Root.Update();
    EXPECT_EQ(amount.GetText(), L"0") << "no level shown, no bricks";
    EXPECT_EQ(Pixel(60, 60), 0u) << "nothing drawn";
    EXPECT_EQ(Pixel(108, 88), 0u) << "not even the background";
    EXPECT_EQ(editor.GetObjectTree()->GetFirstNode(), nullptr);
}

// The key-frame buttons, the time line, the behaviour combo box, the object tree's selection, the
// copy-level window and the brick-template editor, over a level of pictures in named layers.
class LevelEditorCommandsTest : public LevelEditorCanvasTest {
protected:
    using Keys = std::vector<std::pair<int, bool>>;

    /// One picture per layer, the layers "l0", "l1", ...; the level opened.
    Window& OpenLayers(int count) {
        std::vector<Layer> layers(count);
        for (int i = 0; i < count; ++i) {
            layers[i].Id = L"l" + std::to_wstring(i);
            layers[i].Objects.Images = {Picture((L"p" + std::to_wstring(i)).c_str(), L"red", 10, 10)};
        }
        Window& editor = OpenLevel(layers);
        EXPECT_EQ(editor.GetLayers().GetLayers().size(), static_cast<std::size_t>(count));
        editor.GetTimeLine()->RemFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
        EXPECT_TRUE(
            m_Lua.Run("seen = '' tarn_le_window = {OnChildAction = function(w, event, sender) "
                      "seen = seen .. tostring(event) .. ';' end}"));
        return editor;
    }
    CLayer& LayerAt(int index) { return *m_Editor->GetLayers().GetLayers()[index]; }
    CControl& PictureOf(int layer) { return *LayerAt(layer).GetControls().front(); }
    /// The pictures of those layers selected in the tree, as the tree reports it.
    void SelectPictures(std::vector<int> layers) {
        m_Editor->GetObjectTree()->ClearSelection();
        for (const LayerPtr& layer : m_Editor->GetLayers().GetLayers())
            for (const ControlPtr& control : layer->GetControls()) control->SetSelected(false);
        for (int index : layers) {
            PictureOf(index).GetNode()->RaiseFlag(TreeNode::FlagSelected);
            PictureOf(index).SetSelected(true);
        }
        m_Editor->OnChildAction(L"selection_changed", m_Editor->GetObjectTree());
    }
    void Press(const wchar_t* id) {
        m_Editor->OnChildAction(L"pressed", &Widget<brio::gui::CButtonWidget>(id));
    }
    static Keys KeysOf(const CLayer& layer) {
        Keys keys;
        for (const CLayer::KeyPoint& point : layer.GetKeyPoints()) keys.emplace_back(point.Frame, point.Mt);
        return keys;
    }
    CTimeLineWidget::CAnimationBarWidget& Bar(int index) {
        auto at = m_Editor->GetTimeLine()->GetAnimationBars().begin();
        std::advance(at, index);
        return *at->first;
    }
    /// Keys at those frames in the layer, the picture at x = 10 x frame in each.
    void AddKeys(CLayer& layer, CControl& picture, std::vector<int> frames) {
        for (int frame : frames) {
            picture.SetPos(10.0f * static_cast<float>(frame), 10);
            layer.InsertKeyPoint(frame, m_Editor->GetTimeLine()->FrameToTime(frame));
        }
        for (int frame : frames) layer.SetMotionTween(frame, true);
    }
    std::string Seen() {
        lua_getglobal(m_Lua.GetLuaState(), "seen");
        const char* text = lua_tostring(m_Lua.GetLuaState(), -1);
        const std::string seen = text ? text : "";
        lua_pop(m_Lua.GetLuaState(), 1);
        EXPECT_TRUE(m_Lua.Run("seen = ''"));
        return seen;
    }
    void MotionTween(bool on) { Widget<brio::gui::CCheckboxWidget>(L"motion_tween").Check(on, false); }
};

TEST_F(LevelEditorCommandsTest, KeyFrameButtonsWaitForTheTimeLineAndItsScriptSeesThemOnlyWhenNothingChanged) {
    Window& editor = OpenLayers(1);
    SelectPictures({0});
    editor.GetTimeLine()->SetCurrentFrame(12, false);
    Seen();
    editor.GetTimeLine()->AddFlags(brio::gui::FlagHidden | brio::gui::FlagDisabled);
    for (const wchar_t* id : {L"insert_keyframe", L"delete_keyframe", L"create_motion_tween"}) {
        Press(id);
        EXPECT_TRUE(LayerAt(0).GetKeyPoints().empty()) << brio::misc::WideToUtf8(id);
        EXPECT_EQ(Seen(), "") << brio::misc::WideToUtf8(id);
    }
    editor.GetTimeLine()->RemFlags(brio::gui::FlagHidden);
    Press(L"insert_keyframe");
    EXPECT_TRUE(LayerAt(0).GetKeyPoints().empty()) << "disabled";
    editor.GetTimeLine()->RemFlags(brio::gui::FlagDisabled);
    Press(L"insert_keyframe");
    EXPECT_EQ(LayerAt(0).GetKeyPoints().size(), 2u);
    EXPECT_EQ(Seen(), "pressed;");
    // Nothing selected on the time line: both go on to the script.
    Press(L"delete_keyframe");
    Press(L"create_motion_tween");
    EXPECT_EQ(Seen(), "pressed;pressed;");
    EXPECT_EQ(LayerAt(0).GetKeyPoints().size(), 2u);
}

TEST_F(LevelEditorCommandsTest, InsertedKeysStartAtALockedZeroAndTakeTheTweenOfTheCheckBox) {
    const struct {
        const char* name;
        int frame;
        bool tween;
        Keys keys;
    } cases[] = {
        {"frame 12 tweened", 12, true, {{0, true}, {12, false}}},
        {"frame 12 not tweened", 12, false, {{0, false}, {12, false}}},
        {"frame 0", 0, true, {{0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCampaigns();
        Window& editor = OpenLayers(2);
        MotionTween(c.tween);
        SelectPictures({0, 1});
        editor.GetTimeLine()->SetCurrentFrame(c.frame, false);
        Press(L"insert_keyframe");
        for (int layer : {0, 1}) {
            EXPECT_EQ(KeysOf(LayerAt(layer)), c.keys) << layer;
            const auto& bar = Bar(layer);
            ASSERT_EQ(bar.GetKeyPoints().size(), c.keys.size());
            EXPECT_TRUE(bar.GetKeyPoints().front()->IsLock());
            EXPECT_EQ(bar.GetKeyPoints().front()->IsInterpolate(), c.tween);
            EXPECT_EQ(PictureOf(layer).GetKeyStates().size(), c.keys.size());
        }
    }
}

TEST_F(LevelEditorCommandsTest, DeletingAKeyLeavesNoSingleKeyAndChangesOnlyTheFirstBarWithASelection) {
    Window& editor = OpenLayers(3);
    AddKeys(LayerAt(0), PictureOf(0), {0, 12});
    AddKeys(LayerAt(1), PictureOf(1), {0, 12, 24});
    AddKeys(LayerAt(2), PictureOf(2), {0, 12, 24});
    SelectPictures({0, 1, 2});
    Seen();
    // Keys selected on the second and the third bar: the second one alone loses its key.
    Bar(1).GetKeyPointByFrame(12)->SetSelected(true);
    Bar(2).GetKeyPointByFrame(24)->SetSelected(true);
    Press(L"delete_keyframe");
    EXPECT_EQ(KeysOf(LayerAt(1)), (Keys{{0, true}, {24, false}}));
    EXPECT_EQ(Bar(1).GetKeyPoints().size(), 2u);
    ASSERT_EQ(Bar(1).GetAnimations().size(), 1u);
    EXPECT_EQ(Bar(1).GetAnimations().front()->GetRight()->GetFrame(), 24) << "the neighbours joined";
    EXPECT_EQ(PictureOf(1).GetKeyStates().size(), 2u);
    EXPECT_EQ(KeysOf(LayerAt(2)).size(), 3u);
    EXPECT_EQ(Seen(), "") << "a deleted key is not passed on";
    // One of two keys: both go.
    Bar(2).GetKeyPointByFrame(24)->SetSelected(false);
    Bar(0).GetKeyPointByFrame(12)->SetSelected(true);
    Press(L"delete_keyframe");
    EXPECT_TRUE(LayerAt(0).GetKeyPoints().empty());
    EXPECT_TRUE(Bar(0).GetKeyPoints().empty());
    EXPECT_TRUE(Bar(0).GetAnimations().empty());
    EXPECT_TRUE(PictureOf(0).GetKeyStates().empty());
    EXPECT_EQ(KeysOf(LayerAt(2)).size(), 3u);
    (void)editor;
}

TEST_F(LevelEditorCommandsTest, TweeningASegmentTwiceRestoresIt) {
    OpenLayers(1);
    AddKeys(LayerAt(0), PictureOf(0), {0, 12, 24});
    LayerAt(0).SetMotionTween(12, false);
    SelectPictures({0});
    auto& segment = *std::next(Bar(0).GetAnimations().begin());
    ASSERT_EQ(segment->GetLeft()->GetFrame(), 12);
    segment->SetSelected(true);
    Seen();
    Press(L"create_motion_tween");
    EXPECT_EQ(KeysOf(LayerAt(0)), (Keys{{0, true}, {12, true}, {24, false}}));
    EXPECT_TRUE(segment->IsAssigned());
    Press(L"create_motion_tween");
    EXPECT_EQ(KeysOf(LayerAt(0)), (Keys{{0, true}, {12, false}, {24, false}}));
    EXPECT_FALSE(segment->IsAssigned());
    EXPECT_FALSE(segment->GetLeft()->IsInterpolate());
    EXPECT_EQ(Seen(), "");
}

TEST_F(LevelEditorCommandsTest, ScrubbingMovesEveryAnimatedObjectAndADraggedKeyMovesItsLayersKey) {
    Window& editor = OpenLayers(2);
    AddKeys(LayerAt(0), PictureOf(0), {0, 12});
    AddKeys(LayerAt(1), PictureOf(1), {0, 20});
    SelectPictures({0});
    ASSERT_EQ(editor.GetTimeLine()->GetAnimationBars().size(), 1u);
    editor.GetTimeLine()->SetCurrentFrame(6, true);
    EXPECT_NEAR(PictureOf(0).GetPos().x, 60.0f, 0.01f);
    EXPECT_NEAR(PictureOf(1).GetPos().x, 60.0f, 0.01f) << "a layer not on the time line moves too";

    // The key at 12 dragged to 18: the layer's key follows; the picture now shows frame 6 of 0 to 18.
    Seen();
    CTimeLineWidget::CKeyPointWidget& key = *Bar(0).GetKeyPointByFrame(12);
    key.SetSelected(true);
    key.SetFrame(18, true);
    EXPECT_EQ(KeysOf(LayerAt(0)), (Keys{{0, true}, {18, false}}));
    EXPECT_EQ(LayerAt(0).GetKeyPoints().back().Time, editor.GetTimeLine()->FrameToTime(18));
    EXPECT_NEAR(PictureOf(0).GetPos().x, 40.0f, 0.01f);
    EXPECT_EQ(Seen().find("key_point_changed"), std::string::npos);
    // A key point of no bar is passed on.
    boost::intrusive_ptr<CTimeLineWidget::CKeyPointWidget> stray(new CTimeLineWidget::CKeyPointWidget(L""));
    editor.OnChildAction(L"key_point_changed", stray.get());
    EXPECT_EQ(Seen(), "key_point_changed;");
}

TEST_F(LevelEditorCommandsTest, TheBehaviourComboSetsTheLayersOnTheTimeLineOnly) {
    Window& editor = OpenLayers(4);
    SelectPictures({0, 1, 3});
    auto& combo = Widget<brio::gui::CComboBoxWidget>(L"combobox_animbehavior");
    ASSERT_GE(combo.EnumLines(), 2u);
    Seen();
    combo.SelectLine(1, true);
    for (int layer : {0, 1, 3}) EXPECT_EQ(LayerAt(layer).GetAnimBehavior(), 1) << layer;
    EXPECT_EQ(LayerAt(2).GetAnimBehavior(), 0);
    EXPECT_EQ(Seen(), "line_selected;");
    combo.SelectLine(-1, true);
    EXPECT_EQ(LayerAt(0).GetAnimBehavior(), 1);
    EXPECT_EQ(Seen(), "") << "no line: not passed on";
    // The time line shows the selection's shared behaviour.
    SelectPictures({2});
    EXPECT_EQ(combo.GetSelectedLine(), 0);
    (void)editor;
}

TEST_F(LevelEditorCommandsTest, TheTreeSelectionChoosesTheToolForPathsAndControlsOnly) {
    CPath path;
    path.SetName(L"rail");
    path.AddPoint({10, 10});
    path.AddPoint({40, 10});
    Layer layer;
    layer.Id = L"l0";
    layer.Objects.Images = {Picture(L"p0", L"red", 10, 10), Picture(L"p1", L"red", 30, 10)};
    Window& editor = OpenLevel({layer}, {path});
    brio::gui::CTreeWidget& tree = *editor.GetObjectTree();
    TreeNode* layerNode = tree.GetFirstNode()->GetFirstChild();
    TreeNode* pathNode = tree.GetFirstNode()->GetNextSibling()->GetFirstChild();
    ASSERT_NE(pathNode, nullptr);
    TreeNode* picture = layerNode->GetFirstChild();
    TreeNode* second = picture->GetNextSibling();
    const struct {
        const char* name;
        int tool;
        std::vector<TreeNode*> nodes;
        int chosen;
    } cases[] = {
        {"a path with tool 1", ToolSelectPath, {pathNode}, ToolSelectPath},
        {"a path with tool 0", ToolSelectControl, {pathNode}, ToolSelectPath},
        {"a control with tool 1", ToolSelectPath, {picture}, ToolSelectControl},
        {"a layer alone", ToolBatchMoving, {layerNode}, ToolBatchMoving},
        {"two controls", ToolSelectPath, {picture, second}, ToolSelectControl},
        {"a layer and a path", ToolCreatePath, {layerNode, pathNode}, ToolSelectControl},
        {"nothing", ToolEditPath, {}, ToolEditPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.SelectTool(c.tool);
        const int resets = editor.GetTool(c.tool)->GetResetCount();
        tree.ClearSelection();
        for (TreeNode* node : c.nodes) node->RaiseFlag(TreeNode::FlagSelected);
        editor.OnChildAction(L"selection_changed", &tree);
        EXPECT_EQ(editor.GetCurrentTool(), c.chosen);
        if (c.chosen == c.tool) {
            EXPECT_EQ(editor.GetTool(c.tool)->GetResetCount(), resets) << "not reselected";
        }
        for (TreeNode* node : c.nodes) EXPECT_TRUE(node->ReadFlag(TreeNode::FlagSelected));
    }
    // A tool button press reselects the current tool: deactivated (reset) and active again.
    editor.SelectTool(ToolSelectControl);
    const int resets = editor.GetTool(ToolSelectControl)->GetResetCount();
    Press(L"select_control");
    EXPECT_EQ(editor.GetCurrentTool(), ToolSelectControl);
    EXPECT_EQ(editor.GetTool(ToolSelectControl)->GetResetCount(), resets + 1);
    EXPECT_EQ(editor.GetTool(ToolSelectControl)->GetFlags() & brio::gui::FlagHidden, 0);
}

/// Campaigns 0 to 5, editable at 0, 2 and 5; campaign 0's level "source" open, with two layers, a
/// path, a named selection and settings of its own.
class CopyLevelTest : public LevelEditorCommandsTest {
protected:
    Window& OpenSource() {
        LoadAppSettings("<version x=\"1\" y=\"0\"/>");
        for (int i = 0; i < 6; ++i) {
            CCampaign& campaign = AddCampaign(L"c" + std::to_wstring(i), 1,
                                              i == 0 || i == 2 || i == 5 ? CCampaign::FlagEditable : 0);
            campaign.NextLevelNumber();
        }
        Level& level = *CCampaigns::Instance().GetCampaign(0)->GetLevel(0);
        level.Name = L"source $9999";
        level.File = L"level_1";
        LevelData& data = level.GetData();
        data.Layers.resize(2);
        data.Layers[0].Id = L"front";
        data.Layers[0].Objects.Images = {Picture(L"p", L"red", 10, 20)};
        data.Layers[1].Id = L"back";
        data.Layers[1].Objects.Bricks = {StaticBrick(L"b", 30, 40)};
        data.Paths.resize(1);
        data.Paths[0].SetName(L"rail");
        data.Paths[0].AddPoint({1, 2});
        data.Selections.push_back({L"both", {L"p", L"b"}});
        data.Script = "x = 1";
        data.MinBricksForWarp = 7;
        data.Uids = {3, 4, 5, 6, 7, 8, 9};
        Window& editor = Open();
        CampaignList().SelectLine(0, true);
        LevelList().SelectLine(0, true);
        return editor;
    }
    static std::string Written(const LevelData& data) {
        brio::misc::CXmlWriter writer(false);
        data.Write(writer);
        char* buffer = nullptr;
        std::size_t size = 0;
        EXPECT_TRUE(writer.GetBuffer(buffer, size));
        std::string text(buffer, size);
        free(buffer);
        return text;
    }
    /// A step that runs in the copy window: the name given anew, that line chosen, then Enter.
    std::function<void()> Copy(int line, const std::wstring& name) {
        return [this, line, name] {
            m_Modals.push_back(Top()->GetId());
            // The window's show effect ends: it takes input from then on.
            Advance(5000);
            m_Root.Update();
            auto* window = dynamic_cast<brio::gui::CWindow*>(Top());
            ASSERT_NE(window, nullptr);
            auto* combo =
                dynamic_cast<brio::gui::CComboBoxWidget*>(window->GetWidget(L"campaigns", true).get());
            auto* edit = dynamic_cast<brio::gui::CEditWidget*>(window->GetWidget(L"level_id", true).get());
            ASSERT_TRUE(combo && edit);
            m_Offered.clear();
            for (unsigned int i = 0; i < combo->EnumLines(); ++i) m_Offered.push_back(combo->GetLine(i));
            m_Chosen = combo->GetSelectedLine();
            m_Shown = edit->GetText();
            combo->SelectLine(line, false);
            edit->SetText(name);
            Key(VK_RETURN);
        };
    }
    Texts m_Offered;
    int m_Chosen = -2;
    std::wstring m_Shown;
};

TEST_F(CopyLevelTest, TheSecondLineCopiesIntoTheSecondEditableCampaignWithTheSourcesContents) {
    Window& editor = OpenSource();
    CCampaign& target = *CCampaigns::Instance().GetCampaign(2);
    const std::wstring newId = target.GetLevel(0)->Id;
    Steps({Copy(1, L"copied")});
    Click(L"copy_level");
    // The source as the copy took it: its canvas written back first (objects numbered from 1).
    const std::string source = Written(CCampaigns::Instance().GetCampaign(0)->GetLevel(0)->GetData());
    EXPECT_EQ(m_Modals, Texts{L"dialog_level_copy"});
    EXPECT_EQ(m_Offered, (Texts{L"c0", L"c2", L"c5"}));
    EXPECT_EQ(m_Chosen, 1);
    EXPECT_EQ(m_Shown, L"source ") << "string references resolved";

    ASSERT_EQ(target.EnumLevels(), 2);
    Level& copy = *target.GetLevel(1);
    EXPECT_EQ(editor.GetCurrentCampaign(), &target);
    EXPECT_EQ(editor.GetCurrentLevel(), &copy);
    EXPECT_EQ(LevelList().GetSelectedLine(), 1);
    EXPECT_EQ(copy.Name, L"copied");
    EXPECT_EQ(copy.Id, newId);
    EXPECT_TRUE(copy.File.empty());
    EXPECT_EQ(copy.Campaign, &target);
    EXPECT_TRUE(target.IsModified());
    EXPECT_EQ(Written(copy.GetData()), source);
    EXPECT_EQ(copy.GetData().Uids, (std::array<std::int32_t, UidKinds>{3, 4, 5, 6, 7, 8, 9}));
    // The canvas shows the copy.
    ASSERT_EQ(editor.GetLayers().GetLayers().size(), 2u);
    EXPECT_EQ(editor.GetLayers().GetLayers()[0]->GetName(), L"front");
}

TEST_F(CopyLevelTest, ACopyIntoItsOwnCampaignGoesLastAndCancelCopiesNothing) {
    Window& editor = OpenSource();
    CCampaign& own = *CCampaigns::Instance().GetCampaign(0);
    Steps({[this] {
        m_Modals.push_back(Top()->GetId());
        Advance(5000);
        m_Root.Update();
        Key(VK_ESCAPE);
    }});
    Click(L"copy_level");
    EXPECT_EQ(m_Modals, Texts{L"dialog_level_copy"});
    EXPECT_EQ(own.EnumLevels(), 1);
    EXPECT_EQ(CCampaigns::Instance().GetCampaign(2)->EnumLevels(), 1);
    EXPECT_EQ(editor.GetCurrentLevel(), own.GetLevel(0));

    Steps({Copy(0, L"again")});
    Click(L"copy_level");
    ASSERT_EQ(own.EnumLevels(), 2);
    EXPECT_EQ(own.GetLevel(1)->Name, L"again");
    EXPECT_EQ(own.GetLevel(0)->Name, L"source $9999");
    EXPECT_EQ(editor.GetCurrentLevel(), own.GetLevel(1));
    EXPECT_EQ(LevelList().EnumLines(), 2u);
    ASSERT_EQ(own.GetLevel(1)->GetData().Layers.size(), 2u);
    EXPECT_EQ(own.GetLevel(1)->GetData().Layers[1].Objects.Bricks.size(), 1u);
}

TEST_F(CopyLevelTest, ASourceRemovedWithItsCampaignDuringTheRunIsNotCopied) {
    Window& editor = OpenSource();
    const std::wstring source = CCampaigns::Instance().GetCampaign(0)->GetGUIDStr();
    Steps({[&] {
               CampaignList().SelectLine(2, true);  // the editor leaves the source's campaign
               CCampaigns::Instance().RemoveCampaign(source);
           },
           Copy(0, L"copied")});
    Click(L"copy_level");
    EXPECT_EQ(m_Modals, Texts{L"dialog_level_copy"});
    for (int i = 0; i < CCampaigns::Instance().EnumCampaigns(); ++i)
        EXPECT_EQ(CCampaigns::Instance().GetCampaign(i)->EnumLevels(), 1) << i;
    EXPECT_EQ(editor.GetCurrentCampaign()->GetId(), L"c2");
}

TEST_F(CopyLevelTest, WithoutAChosenCampaignOkSaysSoAndTheDialogStaysOpen) {
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    CCampaign& only = AddCampaign(L"only", 2);
    Window& editor = Open();
    CampaignList().SelectLine(0, true);
    LevelList().SelectLine(0, true);
    Steps({Copy(-1, L"nowhere"), Answer(1), [this] {
               m_Modals.push_back(Top()->GetId());
               Key(VK_ESCAPE);
           }});
    Click(L"copy_level");
    EXPECT_EQ(m_Offered, Texts{L"only"});
    EXPECT_EQ(m_Chosen, -1) << "no second line to choose";
    EXPECT_EQ(m_Modals, (Texts{L"dialog_level_copy", L"dialog_copy_level_no_campaign", L"dialog_level_copy"}));
    EXPECT_EQ(only.EnumLevels(), 2);
    EXPECT_EQ(editor.GetCurrentLevel(), only.GetLevel(0)) << "the open level stays";
    EXPECT_EQ(LevelList().GetSelectedLine(), 0);
}

/// One template set "first" of the process.
class LevelEditorPaletteTest : public LevelEditorCommandsTest {
protected:
    void SetUp() override {
        LevelEditorCommandsTest::SetUp();
        GetSettingIdList().Clear();
        GetSettingIdList().GetSettings().emplace_back();
        GetSettingIdList().GetSettings().back().id = L"first";
    }
    void TearDown() override {
        GetSettingIdList().Clear();
        LevelEditorCommandsTest::TearDown();
    }
    static void AddTemplate(const std::string& id, int shape, const std::string& size = "0 0") {
        brio::core::CSettings element;
        const std::string xml = "<?xml version=\"1.0\"?><brick_template id=\"" + id + "\" shape=\"" +
                                std::to_string(shape) + "\" max_hp=\"1\" setting=\"first\" size=\"" + size +
                                "\"/>";
        EXPECT_TRUE(element.ParseXml(xml.data(), xml.size()));
        GetSettingIdList().GetSettings().back().templates[brio::misc::Utf8ToWide(id)] =
            BrickTemplatePtr(new CBrickTemplate(element.GetFirstChild()));
    }
    /// The templates the palette lists, by their cells' hints.
    Texts Listed() {
        auto& table = Widget<CFixedTableWidget>(L"brick_templates_list");
        Texts hints;
        for (int row = 0; row < table.GetSizeInCells().y; ++row)
            for (int column = 0; column < table.GetSizeInCells().x; ++column)
                if (table.GetCell(row, column) && !table.GetHintOfCell(row, column).empty())
                    hints.push_back(table.GetHintOfCell(row, column));
        return hints;
    }
};

TEST_F(LevelEditorPaletteTest, TheBrickTemplateButtonRunsTheEditorModallyThenRefillsThePalette) {
    AddTemplate("a", 0);
    Window& editor = Open();
    EXPECT_EQ(Listed(), Texts{L"a"}) << "the filters start on their first lines";
    bool modal = false;
    Steps({[&] {
        modal = m_Editor->GetChildWindow().get() == Top();
        AddTemplate("b", 0);
        Answer(0)();
    }});
    editor.OnChildAction(L"pressed", editor.GetWidget(L"brick_template_editor", true).get());
    EXPECT_EQ(m_Modals, Texts{L"brick_template_editor_main"});
    EXPECT_TRUE(modal) << "the level editor's child window";
    EXPECT_EQ(editor.GetChildWindow(), nullptr);
    EXPECT_EQ(Listed(), (Texts{L"a", L"b"})) << "the palette refilled";
}

TEST_F(LevelEditorPaletteTest, ThePalettesCaptionFollowsATemplateTheEditorDeleted) {
    AddTemplate("a", 0);
    AddTemplate("b", 0);
    Window& editor = Open();
    auto& table = Widget<CFixedTableWidget>(L"brick_templates_list");
    auto& caption = Widget<brio::gui::CLabelWidget>(L"brick_id_prevew");
    for (const char* deleted : {"a", "b"}) {
        SCOPED_TRACE(deleted);
        table.SetSelectedCell(0, 0, true);
        EXPECT_EQ(caption.GetText(), brio::misc::Utf8ToWide(deleted));
        Steps({[&] {
            GetSettingIdList().GetSettings().back().templates.erase(brio::misc::Utf8ToWide(deleted));
            Answer(0)();
        }});
        editor.OnChildAction(L"pressed", editor.GetWidget(L"brick_template_editor", true).get());
        // The first cell now draws "b", then nothing.
        EXPECT_EQ(caption.GetText(), std::string(deleted) == "a" ? L"b" : L"");
    }
}

TEST_F(LevelEditorPaletteTest, ThePalettesCaptionCutsALongNameBeforeTheBricksCounter) {
    AddTemplate("a_template_whose_name_runs_past_the_caption", 0);
    Open();
    // The test font is narrow: the caption is made narrower than the name.
    auto& caption = Widget<brio::gui::CLabelWidget>(L"brick_id_prevew");
    caption.SetSize(20, caption.GetSize().y);
    Widget<CFixedTableWidget>(L"brick_templates_list").SetSelectedCell(0, 0, true);
    const std::wstring& text = caption.GetText();
    ASSERT_GT(text.size(), 3u);
    EXPECT_EQ(text.substr(text.size() - 3), L"...");
    EXPECT_EQ(text.rfind(L"a_t", 0), 0u) << brio::misc::WideToUtf8(text);
    EXPECT_LE(caption.GetPreferredSize().x, 20.0f);
}

TEST_F(LevelEditorPaletteTest, APictureLargerThanItsCellIsScaledDownToFitItCentred) {
    AddTemplate("a_wide", 0, "400 20");
    AddTemplate("b_small", 0, "4 4");
    AddTemplate("c_tall_triangle", 1, "20 90");  // drawn 60 above its centroid and 30 below
    Open();
    auto& table = Widget<CFixedTableWidget>(L"brick_templates_list");
    const brio::misc::Vector<float> cell = table.GetCellSize();
    ASSERT_LT(cell.y - 6, 120.0f);
    // Inside the cell's 3-px frame.
    const float scales[] = {(cell.x - 6) / 400, 1.0f, (cell.y - 6) / 120};
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(brio::misc::WideToUtf8(table.GetHintOfCell(0, column)));
        const brio::gui::CWidget& picture = *table.GetCell(0, column)->GetChildren().front();
        const brio::misc::Poly<4> drawn = picture.GetPoly();  // the cell-sized widget, scaled about its corner
        EXPECT_NEAR(drawn.Point(2).x - drawn.Point(0).x, cell.x * scales[column], 0.01f);
        EXPECT_NEAR(drawn.Point(2).y - drawn.Point(0).y, cell.y * scales[column], 0.01f);
        // The centre stays the cell's.
        EXPECT_NEAR((drawn.Point(0).x + drawn.Point(2).x) / 2, cell.x / 2, 0.01f);
        EXPECT_NEAR((drawn.Point(0).y + drawn.Point(2).y) / 2, cell.y / 2, 0.01f);
    }
}

TEST_F(LevelEditorPaletteTest, TheShapeFilterRefillsThePaletteAndTheIconBoxSwitchesBrickIcons) {
    AddTemplate("rect", 0);
    AddTemplate("tri", 1);
    AddTemplate("circle", 2);
    Open();
    EXPECT_EQ(Listed(), (Texts{L"circle", L"rect", L"tri"}));
    Widget<brio::gui::CComboBoxWidget>(L"filter_shape").SelectLine(2, true);
    EXPECT_EQ(Listed(), Texts{L"tri"});
    Widget<brio::gui::CComboBoxWidget>(L"filter_shape").SelectLine(0, true);
    EXPECT_EQ(Listed().size(), 3u);

    auto& icons = Widget<brio::gui::CCheckboxWidget>(L"brick_icons");
    for (bool on : {true, false, true}) {
        icons.Check(on, true);
        EXPECT_EQ(g_ShowBrickIcons, on);
    }
    icons.Check(false, true);
}

TEST(LevelEditorContentTest, TheGameTurnsTheBrickTemplateEditorOn) {
    brio::core::CSettings game;
    ASSERT_TRUE(game.LoadXml((std::filesystem::path(TARN_CONTENT_DIR) / "game.xml").wstring()));
    EXPECT_EQ(game.GetChild(L"settings").GetValue(L"enable_brick_template_editor"), L"true");
}

// Saving and play-testing, in a folder of the test's own: the brick-template files go to its
// "properties", the campaign archives beside them.
class LevelEditorSaveTest : public LevelEditorCanvasTest {
protected:
    void SetUp() override {
        LevelEditorCanvasTest::SetUp();
        m_OldDir = std::filesystem::current_path();
        std::filesystem::create_directories(m_Dir.Path() / "properties");
        std::filesystem::current_path(m_Dir.Path());
    }
    void TearDown() override {
        CAtomicFile::SetWriteFault(CAtomicFile::FaultNone);
        // The editor writes as it closes: into this test's folder, which is left before the base's
        // folder is restored and removed.
        ResetCampaigns();
        std::filesystem::current_path(m_OldDir);
        LevelEditorCanvasTest::TearDown();
    }
    static Brick On(Brick brick, std::int32_t layer) {
        brick.Layer = layer;
        return brick;
    }
    /// The file names in the test's folder and its "properties".
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Dir.Path()))
            if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    /// A step that notes the message window now running and its "files" text, and closes it.
    std::function<void()> NoteMessage() {
        return [this] {
            m_Modals.push_back(Top()->GetId());
            if (auto* label = dynamic_cast<brio::gui::CLabelWidget*>(Top()->GetWidget(L"files", true).get()))
                m_MessageFiles = label->GetText();
            Top()->EndModal(1);
        };
    }

    std::filesystem::path m_OldDir;
    std::wstring m_MessageFiles;
};

TEST_F(LevelEditorSaveTest, TheCommitWritesTheTreeInOrderAndNumbersEachLayerFromZero) {
    Layer first, second;
    first.Id = L"first";
    first.Objects.Bricks = {On(StaticBrick(L"b1", 10, 10), 17), On(StaticBrick(L"b2", 30, 10), 40)};
    ObjectGroup group;
    group.Object.Id = L"g";
    group.Object.Layer = 20;
    group.Objects.Images = {Picture(L"i", L"green", 20, 20, 21)};
    Light light;
    light.Id = L"l";
    light.Layer = 22;
    group.Objects.Lights = {light};
    first.Groups = {group};
    second.Id = L"second";
    second.Layer = 7;
    second.Objects.Bricks = {On(StaticBrick(L"c1", 50, 50), 9)};
    CPath path;
    path.SetName(L"course");
    path.AddPoint({0, 0});
    path.AddPoint({40, 0});
    Window& editor = OpenLevel({first, second}, {path});
    CCampaign& campaign = *editor.GetCurrentCampaign();
    LevelData& data = editor.GetCurrentLevel()->GetContent();
    // The selections are read when the level opens: open it again with one.
    editor.SelectLevel(-1);
    data.Script = "kept";
    data.Selections = {Selection{L"pair", {L"b2", L"c1"}}};
    editor.SelectLevel(0);
    campaign.SetModified(false);

    editor.CommitLevel(true);
    EXPECT_TRUE(campaign.IsModified());
    ASSERT_EQ(data.Layers.size(), 2u);
    const Layer& one = data.Layers[0];
    EXPECT_EQ(one.Id, L"first");
    EXPECT_EQ(one.Layer, 0u);
    ASSERT_EQ(one.Objects.Bricks.size(), 2u);
    EXPECT_EQ(one.Objects.Bricks[0].Id, L"b1");
    EXPECT_EQ(one.Objects.Bricks[0].Layer, 1);
    ASSERT_EQ(one.Groups.size(), 1u);
    EXPECT_EQ(one.Groups[0].Object.Id, L"g");
    EXPECT_EQ(one.Groups[0].Object.Layer, 2);
    ASSERT_EQ(one.Groups[0].Objects.Images.size(), 1u);
    ASSERT_EQ(one.Groups[0].Objects.Lights.size(), 1u);
    EXPECT_EQ(one.Groups[0].Objects.Images[0].Layer, 3) << "the group's members are in its own lists";
    EXPECT_EQ(one.Groups[0].Objects.Lights[0].Layer, 4);
    EXPECT_TRUE(one.Objects.Images.empty());
    EXPECT_EQ(one.Objects.Bricks[1].Id, L"b2");
    EXPECT_EQ(one.Objects.Bricks[1].Layer, 5);
    const Layer& two = data.Layers[1];
    EXPECT_EQ(two.Id, L"second");
    EXPECT_EQ(two.Layer, 0u);
    ASSERT_EQ(two.Objects.Bricks.size(), 1u);
    EXPECT_EQ(two.Objects.Bricks[0].Layer, 1) << "every layer numbers from 1 again";
    ASSERT_EQ(data.Paths.size(), 1u);
    EXPECT_EQ(data.Paths[0].GetName(), L"course");
    ASSERT_EQ(data.Selections.size(), 1u);
    EXPECT_EQ(data.Selections[0].Name, L"pair");
    EXPECT_EQ(data.Selections[0].Ids, (Texts{L"b2", L"c1"}));
    EXPECT_EQ(data.Script, "kept");

    // A second commit gives the same records, not twice as many.
    editor.CommitLevel(true);
    EXPECT_EQ(data.Layers.size(), 2u);
    EXPECT_EQ(data.Paths.size(), 1u);
    EXPECT_EQ(data.Selections.size(), 1u);
}

TEST_F(LevelEditorSaveTest, AnEmptyLayersFolderWritesNoLayersAndKeepsTheOtherData) {
    Window& editor = OpenLevel({});
    LevelData& data = editor.GetCurrentLevel()->GetContent();
    data.Script = "kept";
    data.MinBricksForWarp = 9;
    data.Layers.emplace_back().Id = L"stale";
    editor.CommitLevel(true);
    EXPECT_TRUE(data.Layers.empty());
    EXPECT_EQ(data.Script, "kept");
    EXPECT_EQ(data.MinBricksForWarp, 9);
}

TEST_F(LevelEditorSaveTest, SaveOnALockedCampaignIsRefusedAndStillWritesTheFiles) {
    Layer layer;
    layer.Id = L"l";
    layer.Objects.Bricks = {StaticBrick(L"b1", 10, 10)};
    Window& editor = OpenLevel({layer});
    CCampaign& locked = *editor.GetCurrentCampaign();
    locked.RemFlags(CCampaign::FlagEditable);
    CCampaign& other = AddCampaign(L"other", 1);
    other.SetModified();
    Steps({NoteMessage()});
    Click(L"save");
    EXPECT_EQ(m_Modals, Texts{L"dialog_cannot_save_campaign"});
    EXPECT_FALSE(locked.IsModified());
    EXPECT_FALSE(std::filesystem::exists(brio::platform::NativePath(locked.GetFilePath())));
    EXPECT_TRUE(std::filesystem::exists(m_Dir.Path() / "properties/settings.xml"));
    EXPECT_TRUE(std::filesystem::exists(m_Dir.Path() / "properties/usersettings.xml"));
    EXPECT_TRUE(std::filesystem::exists(brio::platform::NativePath(other.GetFilePath())))
        << "the collection is saved";
    EXPECT_FALSE(other.IsModified());

    // Another level of the campaign (the player finished the first): the switch shows the refusal.
    locked.AddLevel(Level());
    CProfile* profile = CProfileManager::Instance().CreateProfile(L"Ann", true);
    ASSERT_NE(profile, nullptr);
    CampaignInfo progress(L"c", -1, locked.GetGUIDStr());
    progress.AddDifficultyLevel(L"Easy").TotalLevelsFinished = 1;
    profile->AddCampaign(progress);
    Steps({NoteMessage()});
    editor.SelectLevel(1);
    EXPECT_EQ(m_Modals, Texts{L"dialog_cannot_save_campaign"});
    EXPECT_EQ(editor.GetCurrentLevel(), locked.GetLevel(1));
    EXPECT_FALSE(locked.IsModified()) << "nothing written";
}

// Bad input: a write that fails halfway is logged and named once; nothing on disk changes, nothing
// is left beside the files, and the campaign waits for the next save, which writes it.
TEST_F(LevelEditorSaveTest, AFailedWriteIsNamedOnceAndTheNextSaveWritesTheLevel) {
    Layer layer;
    layer.Id = L"l";
    layer.Objects.Bricks = {StaticBrick(L"b1", 10, 10)};
    Window& editor = OpenLevel({layer});
    CCampaign& campaign = *editor.GetCurrentCampaign();
    const std::filesystem::path archive = brio::platform::NativePath(campaign.GetFilePath());
    CAtomicFile::SetWriteFault(16);
    Steps({NoteMessage()});
    Click(L"save");
    EXPECT_EQ(m_Modals, Texts{L"dialog_cannot_save_files"});
    EXPECT_NE(m_MessageFiles.find(L"settings.xml"), std::wstring::npos)
        << brio::misc::WideToUtf8(m_MessageFiles);
    EXPECT_NE(m_MessageFiles.find(archive.filename().wstring()), std::wstring::npos)
        << brio::misc::WideToUtf8(m_MessageFiles);
    EXPECT_TRUE(log.HasRecord(L"lua", brio::core::Error, L"could not be saved"));
    EXPECT_TRUE(campaign.IsModified());
    EXPECT_EQ(Files(), std::vector<std::string>{}) << "no file and no temporary file";

    CAtomicFile::SetWriteFault(CAtomicFile::FaultNone);
    Steps({NoteMessage()});
    Click(L"save");
    EXPECT_EQ(m_Modals, Texts{});
    EXPECT_FALSE(campaign.IsModified());
    CCampaign read;
    ASSERT_TRUE(read.Load(campaign.GetFilePath(), true));
    ASSERT_EQ(read.EnumLevels(), 1);
    ASSERT_EQ(read.GetLevel(0)->GetContent().Layers.size(), 1u);
    EXPECT_EQ(read.GetLevel(0)->GetContent().Layers[0].Objects.Bricks.size(), 1u);
}

TEST_F(LevelEditorSaveTest, ClosingTheWindowWritesTheLevelWithoutAMessage) {
    Layer layer;
    layer.Id = L"l";
    layer.Objects.Bricks = {StaticBrick(L"b1", 10, 10), StaticBrick(L"b2", 30, 10)};
    const auto bricksOnDisk = [](const CCampaign& campaign) -> std::size_t {
        CCampaign read;
        if (!read.Load(campaign.GetFilePath(), true) || read.EnumLevels() != 1) return 0;
        const std::vector<Layer>& layers = read.GetLevel(0)->GetContent().Layers;
        return layers.size() == 1 ? layers[0].Objects.Bricks.size() : 0;
    };
    // Another main window takes its place, as the main menu does after Escape.
    OpenLevel({layer});
    CCampaign* campaign = m_Editor->GetCurrentCampaign();
    const int loops = m_Loop.loops;
    m_Root.SetMainWindow(new brio::gui::CWindow());
    m_Root.Update();
    EXPECT_EQ(m_Loop.loops, loops) << "no message window";
    EXPECT_FALSE(campaign->IsModified());
    EXPECT_FALSE(campaign->GetLevel(0)->Loaded) << "the levels' data is dropped";
    EXPECT_EQ(bricksOnDisk(*campaign), 2u);
    // A script may release the window much later, when the collection has been read anew.
    CCampaigns::Instance().Clear();
    m_Editor.reset();

    // Destroyed while open, as at the end of the program.
    OpenLevel({layer});
    campaign = m_Editor->GetCurrentCampaign();
    m_Root.ReleaseWindows();
    m_Editor.reset();
    EXPECT_EQ(m_Loop.loops, loops);
    EXPECT_FALSE(campaign->IsModified());
    EXPECT_EQ(bricksOnDisk(*campaign), 2u);
}

TEST_F(LevelEditorSaveTest, F6PlayTestsNeitherOverADialogNorWithoutTheCampaign) {
    // A campaign of the same GUID comes first in the collection and does not hold the level.
    LoadAppSettings("<version x=\"1\" y=\"0\"/>");
    const CCampaign& stranger = AddCampaign(L"stranger", 1);
    AddCampaign(L"c", 1).SetGUIDStr(stranger.GetGUIDStr());
    Window& editor = Open();
    editor.SelectCampaign(1);
    editor.SelectLevel(0);
    ASSERT_NE(editor.GetCurrentLevel(), nullptr);
    const int loops = m_Loop.loops;
    const boost::intrusive_ptr<brio::gui::CWindow> dialog(new brio::gui::CWindow());
    editor.AddChildWindow(dialog);
    log.Clear();
    Key(VK_F1 + 5);
    EXPECT_TRUE(editor.OnKeyDown(VK_F1 + 5, 0, 0, false)) << "the dialog takes the key";
    editor.RemoveChildWindow();
    EXPECT_FALSE(log.HasRecord(L"lua", L"no play-test")) << "F6 started nothing";

    Key(VK_F1 + 5);
    EXPECT_EQ(m_Loop.loops, loops) << "no game window ran";
    EXPECT_TRUE(log.HasRecord(L"lua", brio::core::Error, L"no play-test"));
    EXPECT_FALSE(editor.GetFlags() & brio::gui::FlagHidden);
}

// The brick and level property dialogs.

TEST_F(LevelEditorCanvasTest, ADoubleClickOnABricksTreeTextOpensTheBrickDialog) {
    Layer layer;
    layer.Id = L"bricks";
    layer.Objects.Bricks = {StaticBrick(L"b1", 10, 10)};
    Window& editor = OpenLevel({layer});
    TreeNode* brick = editor.GetObjectTree()->GetFirstNode()->GetFirstChild()->GetFirstChild();
    ASSERT_NE(brick, nullptr);
    ASSERT_EQ(brick->GetUserType(), TreeNodeBrick);
    float mass = 0;
    Steps({[&] {
        m_Modals.push_back(Top()->GetId());
        auto& edit = dynamic_cast<brio::gui::CEditWidget&>(*Top()->GetWidget(L"edit_mass", false));
        Top()->SetChildFocused(&edit);
        edit.SetText(L"4");
        Top()->SetChildFocused(nullptr);
        mass = dynamic_cast<const CBrickControl*>(NodeControl(brick))->GetData().Mass;
        Top()->OnChildAction(L"pressed", Top()->GetWidget(L"cancel", false).get());
    }});
    EXPECT_TRUE(editor.GetLayers().OnTreeEvent(
        *editor.GetObjectTree(), brio::gui::CTreeWidget::EventTextDoubleClick, *brick, nullptr));
    EXPECT_EQ(m_Modals, Texts{L"dialog_brick_edit"});
    EXPECT_EQ(mass, 4.0f);                                                                    // live
    EXPECT_EQ(dynamic_cast<const CBrickControl*>(NodeControl(brick))->GetData().Mass, 1.0f);  // cancelled
    EXPECT_EQ(MissingWidgetLines(), 0u);
}

TEST_F(LevelEditorCanvasTest, EditLevelOpensTheLevelDialogAndShowsTheNewName) {
    Window& editor = OpenLevel({});
    Steps({[&] {
        m_Modals.push_back(Top()->GetId());
        auto& edit = dynamic_cast<brio::gui::CEditWidget&>(*Top()->GetWidget(L"name", false));
        Top()->SetChildFocused(&edit);
        edit.SetText(L"Renamed");
        Top()->SetChildFocused(nullptr);
        Top()->EndModal(1);
    }});
    Click(L"edit_level");
    EXPECT_EQ(m_Modals, Texts{L"dialog_level_edit"});
    EXPECT_EQ(editor.GetCurrentLevel()->Name, L"Renamed");
    EXPECT_EQ(Lines(LevelList()), Texts{L"Renamed"});
    EXPECT_EQ(MissingWidgetLines(), 0u);
}

TEST_F(LevelEditorCanvasTest, ALevelWhoseBackgroundIsMissingIsMarkedInTheList) {
    Window& editor = OpenLevel({});  // its background "bg" is known
    CCampaign& campaign = *editor.GetCurrentCampaign();
    campaign.AddLevel(Level()).Name = L"none";  // names no background: nothing to miss
    Level& gone = campaign.AddLevel(Level());
    gone.Name = L"gone";
    gone.Background = L"level_3";
    editor.SelectCampaign(-1);
    editor.SelectCampaign(0);
    EXPECT_EQ(Lines(LevelList()), (Texts{L"", L"none", L"gone (no background \"level_3\")"}));
    // A list too narrow for the mark drops the background's name, then cuts the level's.
    const brio::graphics::CFont& font = *LevelList().GetFont();
    const float wide = LevelList().GetSize().x,
                scroll = LevelList().GetScrollBar() ? LevelList().GetScrollWidth() : 0;
    const float insets = LevelList().GetInsets().Left + LevelList().GetInsets().Right + scroll;
    gone.Name = L"gone far away";
    const float shorter = font.GetStringWidth(L"gone far away (no background)") + insets;
    // The shipped list holds little more than the mark itself: the name then comes first, the mark cut.
    const float markOnly = font.GetStringWidth(L"(no background)") + insets;
    for (const float width : {shorter, shorter - 1, markOnly}) {
        LevelList().SetSize(width, LevelList().GetSize().y);
        editor.SelectCampaign(-1);
        editor.SelectCampaign(0);
        const std::wstring line = Lines(LevelList()).back(), cut = L"... (no background)";
        if (width == shorter)
            EXPECT_EQ(line, L"gone far away (no background)");
        else if (width == markOnly)
            EXPECT_TRUE(line.size() > 7 && line.compare(0, 4, L"gone") == 0 &&
                        line.compare(line.size() - 3, 3, L"...") == 0 &&
                        font.GetStringWidth(line) <= width - insets)
                << brio::misc::WideToUtf8(line);
        else
            EXPECT_TRUE(line.size() > cut.size() && line[0] == L'g' &&
                        line.compare(line.size() - cut.size(), cut.size(), cut) == 0)
                << brio::misc::WideToUtf8(line);
    }
    gone.Name = L"gone";
    LevelList().SetSize(wide, LevelList().GetSize().y);
    editor.SelectCampaign(-1);
    editor.SelectCampaign(0);
    log.Clear();
    LevelList().SelectLine(2, true);
    EXPECT_TRUE(log.HasRecord(L"lua", brio::core::Warning, L"names no known background \"level_3\""));
    // The level dialog gives it a known one: the mark goes.
    Steps({[&] {
        auto& backgrounds = dynamic_cast<brio::gui::CComboBoxWidget&>(*Top()->GetWidget(L"background", true));
        backgrounds.SelectLine(0, true);
        Top()->EndModal(1);
    }});
    Click(L"edit_level");
    EXPECT_EQ(gone.Background, L"bg");
    EXPECT_EQ(Lines(LevelList()).back(), L"gone");
}

}  // namespace
}  // namespace tarn::le
