// The level editor's window of the game's own description in content/ as the GUI root's main window,
// on a fake system window with a queued modal loop: campaigns of the process's collection, synthetic
// keys and clicks, and (LevelEditorCanvasTest) a campaign "c" with one level opened on the canvas.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "binding/le/campaign_bindings.h"
#include "editors/level/le_main_window.h"
#include "editors/level/le_view_widget.h"
#include "engine/core/gui_root.h"
#include "engine/core/settings.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/list_widget.h"
#include "engine/lua/engine_bindings.h"
#include "engine/lua/lua.h"
#include "game/level_data/campaign.h"
#include "game/level_data/campaigns.h"
#include "game/level_data/level_object.h"
#include "game/player/profile_manager.h"
#include "game/render/resource_image.h"
#include "platform/events.h"
#include "platform/fake/window_system.h"
#include "support/stepped_modal_loop.h"
#include "support/temp_dir.h"
#include "tests/game/gui/game_gui_fixture.h"

namespace tarn::le {

using namespace brio::platform;
using brio::misc::Vector;
using namespace brio::gui::test_content;
using brio::test::QueuedModalLoop;

class LevelEditorWindowTest : public test::GameGuiFixture {
protected:
    using Window = CLevelEditorMainWindow;
    using Texts = std::vector<std::wstring>;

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
        // The editor writes into the collection when it goes: before the collection is emptied.
        m_Root.ReleaseWindows();
        m_Editor.reset();
        CCampaigns::Instance().Clear();
        CProfileManager::Instance().Clear();
        app.SetSystemIntegration(nullptr);
        GameGuiFixture::TearDown();
    }

    /// The editor goes (writing into the collection as it closes), then the collection is emptied.
    void ResetCampaigns() {
        m_Root.ReleaseWindows();
        m_Editor.reset();
        CCampaigns::Instance().Clear();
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

}  // namespace tarn::le
