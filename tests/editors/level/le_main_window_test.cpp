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
#include "editors/level/brick_control.h"
#include "editors/level/layer.h"
#include "editors/level/le_time_line_widget.h"
#include "editors/level/le_view_widget.h"
#include "editors/level/light_control.h"
#include "engine/core/gui_root.h"
#include "engine/core/settings.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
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
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn::le {
namespace {

using namespace brio::platform;
using brio::misc::Vector;
using Window = CLevelEditorMainWindow;
using Texts = std::vector<std::wstring>;
using namespace brio::gui::test_content;

using brio::test::QueuedModalLoop;

class LevelEditorWindowTest : public test::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        const std::filesystem::path content(TARN_CONTENT_DIR);
        ASSERT_TRUE(app.GetSettings().LoadXml((content / "properties/gui.xml").wstring()));
        ASSERT_TRUE(app.GetSettings().LoadXml((content / "properties/guitemplates.xml").wstring()));
        // The fixture's font stands in for the content's fonts: lists take lines only with one.
        std::string fonts = R"(<?xml version="1.0"?><R>)";
        for (const char* id : {"regular_font", "small_font", "bold_font", "big_font", "button_font"})
            fonts += std::string("<font id=\"") + id + "\" file=\"small.xml\" image=\"glyphs\"/>";
        brio::core::CSettings fontList;
        fonts += "</R>";
        ASSERT_TRUE(fontList.ParseXml(fonts.data(), fonts.size()));
        resources->LoadResources(fontList);
        m_Fake.RegisterWindowClass(L"c", [](HWindow, std::uint32_t, WParam, LParam) -> LResult { return 0; });
        WindowDesc desc;
        desc.className = L"c";
        desc.width = 1024;
        desc.height = 768;
        m_Window = m_Fake.CreateWindow(desc);
        app.SetSystemIntegration(&m_Loop);
        m_Root.SetViewport({0, 0, 1024, 768}, {1, 1});
        brio::lua::RegisterEngineBindings(m_Lua);
        tarn::le::RegisterBindings(m_Lua);
        CCampaigns::Instance().Clear();
        CCampaigns::Instance().SetFolder(m_Dir.Path().wstring());
        CProfileManager::Instance().Clear();
        log.Clear();
    }
    void TearDown() override {
        m_Root.SetMainWindow(nullptr);
        m_Editor.reset();
        CCampaigns::Instance().Clear();
        CProfileManager::Instance().Clear();
        app.SetSystemIntegration(nullptr);
        GameGuiFixture::TearDown();
    }

    /// The editor as the main window of the GUI root.
    Window& Open() {
        m_Editor = new Window();
        m_Root.SetMainWindow(m_Editor);
        m_Root.Update();
        return *m_Editor;
    }
    /// A campaign of the process's collection with levels "L0", "L1", ...
    CCampaign& AddCampaign(const std::wstring& id, int levels, std::int32_t flags = CCampaign::FlagEditable) {
        CCampaign campaign;
        campaign.SetId(id);
        campaign.RemFlags(~0);
        campaign.AddFlags(flags);
        for (int i = 0; i < levels; ++i) campaign.AddLevel(Level()).Name = L"L" + std::to_wstring(i);
        CCampaigns::Instance().AddCampaign(campaign, false);
        return *CCampaigns::Instance().GetCampaign(CCampaigns::Instance().EnumCampaigns() - 1);
    }

    void Send(std::uint32_t message, WParam w, LParam l) { m_Root.DispatchMessage(m_Window, message, w, l); }
    void Key(int key) { Send(WM_KEYDOWN, static_cast<WParam>(key), 1); }
    template <class T>
    T& Widget(const std::wstring& id) {
        auto* widget = dynamic_cast<T*>(m_Editor->GetWidget(id, true).get());
        EXPECT_NE(widget, nullptr) << brio::misc::WideToUtf8(id);
        return *widget;
    }
    /// A left click at the centre of the editor's widget of that id.
    void Click(const std::wstring& id) {
        const auto widget = m_Editor->GetWidget(id, true);
        ASSERT_TRUE(widget) << brio::misc::WideToUtf8(id);
        Vector<float> at = widget->GetSize() * 0.5f;
        for (const brio::gui::CBaseWidget* w = widget.get(); w;
             w = dynamic_cast<const brio::gui::CWidget*>(w)
                     ? static_cast<const brio::gui::CWidget*>(w)->GetParent()
                     : nullptr)
            at = at + w->GetOffset();
        const LParam where = MakeLParam(static_cast<int>(at.x), static_cast<int>(at.y));
        Send(WM_LBUTTONDOWN, MK_LBUTTON, where);
        Send(WM_LBUTTONUP, 0, where);
    }
    /// The window running now: the editor's child window, its child window and so on.
    brio::gui::CBaseWindow* Top() const {
        brio::gui::CBaseWindow* window = m_Editor.get();
        while (window->GetChildWindow()) window = window->GetChildWindow().get();
        return window;
    }
    /// A step that notes the modal window now running and ends it with the result.
    std::function<void()> Answer(int result) {
        return [this, result] {
            m_Modals.push_back(Top()->GetId());
            Top()->EndModal(result);
        };
    }
    void Steps(std::vector<std::function<void()>> steps) {
        m_Loop.steps = std::move(steps);
        m_Loop.next = 0;
        m_Modals.clear();
    }
    static Texts Lines(const brio::gui::CListWidget& list) {
        Texts lines;
        for (unsigned int i = 0; i < list.EnumLines(); ++i) lines.push_back(list.GetLine(i));
        return lines;
    }
    brio::gui::CListWidget& LevelList() { return Widget<brio::gui::CListWidget>(L"level_list"); }
    brio::gui::CComboBoxWidget& CampaignList() {
        return Widget<brio::gui::CComboBoxWidget>(L"campaign_list");
    }
    std::size_t MissingWidgetLines() { return log.FindRecords(L"lua", L"Cannot found widget").size(); }

    CFakeWindowSystem m_Fake;
    ScopedWindowSystem m_Scope{m_Fake};
    HWindow m_Window = nullptr;
    QueuedModalLoop m_Loop;
    brio::core::CGuiRoot m_Root;
    brio::lua::CLua m_Lua{L"main", false};
    brio::test::TempDir m_Dir{"le_window"};
    boost::intrusive_ptr<Window> m_Editor;
    std::vector<std::wstring> m_Modals;
    std::string m_Errors;
};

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

/// The canvas of the content's window (the view at (0, 40)) drawn alone on the fixture's 128 by 96
/// screen, with a level of solid 8 by 8 pictures.
class LevelEditorCanvasTest : public LevelEditorWindowTest {
protected:
    static Image Picture(const wchar_t* id, const wchar_t* texture, float x, float y,
                         std::int32_t layer = 0) {
        Image image;
        image.Id = id;
        image.image = CResourceImage(texture);
        image.Pos = {x, y};
        image.Size = {8, 8};
        image.Layer = layer;
        return image;
    }
    static Brick StaticBrick(const wchar_t* id, float x, float y) {
        Brick brick;
        brick.Id = id;
        brick.Pos = {x, y};
        brick.Size = {8, 8};
        brick.PhysicalState = CBrickTemplate::PhysicalStatic;
        return brick;
    }
    /// A campaign "c" with the one level, chosen and opened.
    Window& OpenLevel(const std::vector<Layer>& layers, const std::vector<CPath>& paths = {}) {
        LoadAppSettings("<version x=\"1\" y=\"0\"/>");
        LoadAppSettings(R"(<Backgrounds><background name="bg" setting=""><paths/><objects>
            <image res_id="magenta" path="-1" snap="false"><animation behavior="loop">
            <state time="0" x="100" y="40" width="16" height="16" alpha="255" layer="0"/></animation></image>
            </objects></background></Backgrounds>)");
        CCampaign campaign;
        campaign.SetId(L"c");
        Level& level = campaign.AddLevel(Level());
        level.Background = L"bg";
        LevelData& data = level.GetData();
        data.Layers = layers;
        data.Paths = paths;
        CCampaigns::Instance().AddCampaign(campaign, false);
        Window& editor = Open();
        editor.SelectCampaign(0);
        editor.SelectLevel(0);
        return editor;
    }
    std::uint32_t Pixel(int x, int y) { return PixelAfterDraw(*m_Editor->GetViewWidget(), x, y); }
    bool YellowNear(int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            if (Pixel(x, y + dy) == Yellow) return true;
        return false;
    }
};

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

}  // namespace
}  // namespace tarn::le
