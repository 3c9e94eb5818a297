// The level editor's window built from the game's own description in content/, driven by synthetic
// keys and clicks through the GUI root: its members, the brick-template editor switch, the tools and
// keys, Escape's script call, and the campaign and level lists with their message windows run by a
// stepped modal loop.
#include "editors/level/le_main_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "binding/le/campaign_bindings.h"
#include "editors/level/le_time_line_widget.h"
#include "editors/level/le_view_widget.h"
#include "editors/level/light_control.h"
#include "engine/core/gui_root.h"
#include "engine/core/settings.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/tree_widget.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level_object.h"
#include "game/player/profile.h"
#include "game/player/profile_manager.h"
#include "game/render/resource_image.h"
#include "platform/events.h"
#include "platform/fake/window_system.h"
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
    for (int index : {0, 1, 2, 3, 5})
        EXPECT_EQ(editor.GetTool(index)->GetFlags() & (brio::gui::FlagHidden | brio::gui::FlagDisabled),
                  brio::gui::FlagHidden | brio::gui::FlagDisabled)
            << index;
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
        CCampaigns::Instance().Clear();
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

    CCampaigns::Instance().Clear();
    CCampaign& only = AddCampaign(L"only", 2);
    Open();
    CampaignList().SelectLine(0, true);
    LevelList().SelectLine(1, true);
    Steps({Answer(0)});
    Click(L"remove_level");
    EXPECT_EQ(m_Modals, Texts{L"dialog_delete_level_confirmation"});
    EXPECT_EQ(only.EnumLevels(), 2);
    Steps({Answer(1)});
    Click(L"remove_level");
    EXPECT_EQ(only.EnumLevels(), 1);
    EXPECT_EQ(Lines(LevelList()), Texts{L"L0"});
    EXPECT_EQ(m_Editor->GetCurrentLevel(), nullptr);

    LevelList().SelectLine(0, true);
    Steps({Answer(0), Answer(1)});
    Click(L"remove_campaign");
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

    auto& bar = Widget<brio::gui::CScrollWidget>(L"objects_scroll_h");
    bar.SetMaxValue(200);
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
    EXPECT_EQ(amount.GetText(), L"3") << "kept without a level";
    EXPECT_EQ(Pixel(60, 60), 0u) << "nothing drawn";
    EXPECT_EQ(Pixel(108, 88), 0u) << "not even the background";
    EXPECT_EQ(editor.GetObjectTree()->GetFirstNode(), nullptr);
}

}  // namespace
}  // namespace tarn::le
