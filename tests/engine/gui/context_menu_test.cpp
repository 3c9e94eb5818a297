// The context menu: items made from a button template, its place on the screen, a choice by a click,
// and a left press outside that closes it.
#include "engine/gui/context_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/gui/gui_content.h"

namespace brio::gui {
namespace {

using misc::Vector;
using B = CBaseWidget;

/// The tool the menu opens in: records the child actions with their senders.
class Tool : public CWidget {
public:
    void OnChildAction(const std::wstring& event, CWidget* sender) override {
        actions.push_back(event);
        senders.push_back(sender);
    }
    std::vector<std::wstring> actions;
    std::vector<CWidget*> senders;
};

class ContextMenuTest : public test_content::GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        LoadPictures({{"item", 64, 8, [](int x) { return x < 16 ? test_content::Blue : test_content::Green; }}});
        templates =
            Parse(R"(<GUITemplates><button_template id="item" image="item" font="small"/></GUITemplates>)");
        tool.SetSize(128, 96);
    }
    void TearDown() override {
        tool.RemoveAllWidgets();
        GuiContent::TearDown();
    }
    boost::intrusive_ptr<CContextMenu> Open(const Vector<float>& at) {
        boost::intrusive_ptr<CContextMenu> menu(
            new CContextMenu(L"item", templates->GetFirstChild(), std::wstring(), LayerAlwaysOnTop));
        menu->SetItems({{L"a", 3}, {L"ab", 4}});
        tool.AddWidget(menu);
        menu->Show(at, {128, 96});
        return menu;
    }
    void Click(const Vector<int>& p, B::MouseButtons button = B::LeftButton) {
        for (bool broadcast : {false, true}) tool.OnMouseDown(p, button, 0, broadcast);
        for (bool broadcast : {false, true}) tool.OnMouseUp(p, button, 0, broadcast);
    }

    std::unique_ptr<core::CSettings> templates;
    Tool tool;
};

TEST_F(ContextMenuTest, OpensAtThePointAndStaysOnTheScreen) {
    struct Case {
        Vector<float> point;
        Vector<float> offset;
    };
    const Case cases[] = {
        {{50, 40}, {50, 40}},   {{120, 40}, {104, 40}},  // 16 wide: moved left at the right edge
        {{50, 90}, {50, 74}},   {{120, 90}, {104, 74}},  // 16 high: moved up at the bottom
        {{112, 80}, {112, 80}},                          // just fits
    };
    for (const Case& c : cases) {
        auto menu = Open(c.point);
        EXPECT_EQ(menu->GetSize(), Vector<float>(16, 16));
        EXPECT_EQ(menu->GetOffset(), c.offset) << c.point.x << "," << c.point.y;
        EXPECT_FALSE(menu->GetFlags() & FlagHidden);
        EXPECT_EQ(menu->GetLayer(), LayerAlwaysOnTop);
        menu->Close();
        tool.UpdateTree();
    }
    EXPECT_TRUE(tool.GetChildren().empty());
}

TEST_F(ContextMenuTest, AClickChoosesAnItemAndAPressOutsideCloses) {
    auto menu = Open({50, 40});
    EXPECT_EQ(menu->GetChosenId(), CContextMenu::NoChoice);
    const std::vector<std::uint32_t> pixels = Draw(tool);
    EXPECT_EQ(At(pixels, 51, 41), test_content::Blue);  // the items' normal pictures
    EXPECT_EQ(At(pixels, 51, 54), test_content::Blue);

    Click({55, 45}, B::RightButton);  // no left press: nothing
    Click({55, 51});                  // the second item
    EXPECT_EQ(tool.actions, std::vector<std::wstring>{L"menu_item_selected"});
    EXPECT_EQ(tool.senders, std::vector<CWidget*>{menu.get()});
    EXPECT_EQ(menu->GetChosenId(), 4);
    EXPECT_TRUE(menu->GetFlags() & FlagHidden);
    tool.UpdateTree();
    EXPECT_TRUE(tool.GetChildren().empty());

    tool.actions.clear();
    auto other = Open({50, 40});
    Click({55, 45}, B::RightButton);  // a right press outside leaves it open
    Click({10, 10}, B::RightButton);
    EXPECT_FALSE(other->GetFlags() & FlagHidden);
    Click({10, 10});
    EXPECT_TRUE(other->GetFlags() & FlagHidden);
    EXPECT_TRUE(tool.actions.empty());
    EXPECT_EQ(other->GetChosenId(), CContextMenu::NoChoice);
}

TEST_F(ContextMenuTest, AMissingButtonTemplateIsLogged) {
    log.Clear();
    CContextMenu menu(L"nope", templates->GetFirstChild(), L"m", LayerTop);
    EXPECT_TRUE(log.HasRecord(L"gui", core::Warning, L"context menu \"m\": no button_template \"nope\""));
    menu.SetItems({{L"a", 1}});
    EXPECT_EQ(menu.GetItemCount(), 1u);
    EXPECT_NE(menu.GetItemButton(0), nullptr);
    EXPECT_EQ(menu.GetItemButton(1), nullptr);
}

}  // namespace
}  // namespace brio::gui
