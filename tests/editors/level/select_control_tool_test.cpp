// The control selection tool in the level editor's window, driven by synthetic mouse and keys through
// the GUI root on a small level: clicks with and without modifiers, groups, the rectangle, drags, the
// keys (nudge, align, distribute, mirror, clone), scaling limits, Alt drags, and the frame as drawn.
#include "editors/level/select_control_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "editors/level/le_view_widget.h"
#include "engine/core/settings.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/tree_widget.h"
#include "game/level_data/level_object.h"
#include "game/render/resource_image.h"
#include "tests/editors/level/le_window_fixture.h"

namespace tarn::le {
namespace {

using Tool = CLevelEditorMainWindow::CToolSelectControl;
using Names = std::vector<std::wstring>;

constexpr float Pi = 3.1415f;

/// An image of size w by h centred on (x, y) (the pivot of an image is its centre).
Image Picture(const wchar_t* id, float x, float y, float w = 10, float h = 10, float angle = 0,
              const wchar_t* texture = L"red") {
    Image image;
    image.Id = id;
    image.image = CResourceImage(texture);
    image.Pos = {x, y};
    image.Size = {w, h};
    image.Angle = angle;
    return image;
}

class SelectControlToolTest : public LevelEditorWindowTest {
protected:
    void SetUp() override {
        LevelEditorWindowTest::SetUp();
        // The frame's pictures: green corner and edge handles, magenta rotation handles, a red pivot.
        WriteTga("point.tga", 4, 4, Green);
        WriteTga("rotation.tga", 6, 6, Magenta);
        WriteTga("pivot.tga", 4, 4, Red);
        const std::string list = R"(<?xml version="1.0"?><R>
            <image id="gui_controls_transformpoint" file="point.tga"/>
            <image id="gui_controls_rotation" file="rotation.tga"/>
            <image id="gui_controls_pivot" file="pivot.tga"/></R>)";
        brio::core::CSettings resourceList;
        ASSERT_TRUE(resourceList.ParseXml(list.data(), list.size()));
        resources->LoadResources(resourceList);
    }

    /// The editor showing a level of one layer holding these images and, when given, a group.
    Tool& OpenLevel(const std::vector<Image>& images, const std::vector<Image>& groupMembers = {}) {
        ResetCampaigns();
        if (!app.GetSettings().GetChildRef(L"version")) LoadAppSettings("<version x=\"1\" y=\"0\"/>");
        CCampaign campaign;
        campaign.SetId(L"c");
        Level& level = campaign.AddLevel(Level());
        Layer layer;
        layer.Id = L"front";
        layer.Objects.Images = images;
        if (!groupMembers.empty()) {
            ObjectGroup group;
            group.Object.Id = L"g";
            group.Object.Pos = {300, 300};
            group.Objects.Images = groupMembers;
            layer.Groups = {group};
        }
        level.GetData().Layers = {layer};
        CCampaigns::Instance().AddCampaign(campaign, false);
        Open();
        m_Editor->SelectCampaign(0);
        m_Editor->SelectLevel(0);
        auto* tool = dynamic_cast<Tool*>(m_Editor->GetTool(ToolSelectControl));
        EXPECT_NE(tool, nullptr);
        return *tool;
    }
    CControl& Control(const std::wstring& name) {
        CControl* control = m_Editor->GetLayers().FindControl(name);
        EXPECT_NE(control, nullptr) << brio::misc::WideToUtf8(name);
        return *control;
    }
    static Names Sorted(Names names) {
        std::sort(names.begin(), names.end());
        return names;
    }
    static Names NamesOf(const std::vector<CControl*>& controls) {
        Names names;
        for (const CControl* control : controls) names.push_back(control->GetName());
        return names;
    }
    /// The names of the tree's selected nodes, sorted.
    Names TreeSelection() {
        brio::gui::CTreeWidget::SelectedNodesT nodes;
        m_Editor->GetObjectTree()->GetSelectedNodes(nodes);
        Names names;
        for (const TreeNode* node : nodes) names.push_back(node->GetText());
        std::sort(names.begin(), names.end());
        return names;
    }

    /// Mouse messages at a position of the view (the level's while the view is not scrolled);
    /// modifiers in wParam as the system sends them, Alt from the key state.
    LParam At(float x, float y) {
        const Vector<float> view = m_Editor->GetViewWidget()->GetOffset();
        return MakeLParam(static_cast<int>(x + view.x), static_cast<int>(y + view.y));
    }
    void Press(float x, float y, WParam modifiers = 0) {
        Send(WM_LBUTTONDOWN, MK_LBUTTON | modifiers, At(x, y));
    }
    void Move(float x, float y, WParam modifiers = 0) {
        Send(WM_MOUSEMOVE, MK_LBUTTON | modifiers, At(x, y));
    }
    void Release(float x, float y, WParam modifiers = 0) { Send(WM_LBUTTONUP, modifiers, At(x, y)); }
    void Click(float x, float y, WParam modifiers = 0) {
        Press(x, y, modifiers);
        Release(x, y, modifiers);
    }
    void Drag(Vector<float> from, Vector<float> to, WParam modifiers = 0) {
        Press(from.x, from.y, modifiers);
        Move(to.x, to.y, modifiers);
        Release(to.x, to.y, modifiers);
    }
    /// A key with Control and Alt held as given, through the key state.
    void Key(int key, bool control = false, bool alt = false) {
        m_Fake.keysDown[VK_CONTROL] = control;
        m_Fake.keysDown[VK_MENU] = alt;
        Send(WM_KEYDOWN, static_cast<WParam>(key), 1);
        m_Fake.keysDown[VK_CONTROL] = false;
        m_Fake.keysDown[VK_MENU] = false;
    }
};

/// Whether the vector lies within 0.01 of (x, y) on both axes.
testing::AssertionResult Near(const Vector<float>& actual, float x, float y) {
    if (std::fabs(actual.x - x) <= 0.01f && std::fabs(actual.y - y) <= 0.01f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << x << ", " << y << ")";
}

TEST_F(SelectControlToolTest, APlainClickSelectsTheGroupAndDragsAtOnce) {
    Tool& tool = OpenLevel({Picture(L"a", 20, 20)}, {Picture(L"m1", 60, 20), Picture(L"m2", 90, 20)});
    EXPECT_EQ(tool.GetBroadcastMask(), 74);
    EXPECT_EQ(tool.GetId(), L"select_control");
    Press(60, 20);
    EXPECT_EQ(NamesOf(tool.GetSelection()), (Names{L"m1", L"m2"}));
    EXPECT_TRUE(Control(L"m2").IsSelected());
    EXPECT_EQ(TreeSelection(), (Names{L"m1", L"m2"})) << "the window follows \"selection_changed\"";
    EXPECT_EQ(tool.GetFrame().GetFlags() & brio::gui::FlagHidden, 0);
    Move(65, 27);
    Release(65, 27);
    EXPECT_TRUE(Near(Control(L"m1").GetPos(), 65, 27));
    EXPECT_TRUE(Near(Control(L"m2").GetPos(), 95, 27));
    EXPECT_TRUE(Near(Control(L"a").GetPos(), 20, 20));

    // A press on a selected control drags the selection as it is; one on empty space clears it.
    Drag({95, 27}, {90, 27});
    EXPECT_TRUE(Near(Control(L"m1").GetPos(), 60, 27));
    Click(200, 200);
    EXPECT_TRUE(tool.GetSelection().empty());
    EXPECT_FALSE(Control(L"m1").IsSelected());
    EXPECT_TRUE(TreeSelection().empty());
    EXPECT_NE(tool.GetFrame().GetFlags() & brio::gui::FlagHidden, 0);
}

TEST_F(SelectControlToolTest, PositionsAreLevelPositionsAndTheTreeSelectionComesBack) {
    Tool& tool = OpenLevel({Picture(L"a", 60, 20), Picture(L"b", 100, 20)}, {Picture(L"m1", 140, 20)});
    auto* bar = dynamic_cast<brio::gui::CScrollWidget*>(m_Editor->GetWidget(L"objects_scroll_h", true).get());
    ASSERT_NE(bar, nullptr);
    bar->SetValue(40);
    ASSERT_TRUE(Near(m_Editor->GetViewScrollOffset(), -40, 0));
    Click(20, 20);
    EXPECT_EQ(NamesOf(tool.GetSelection()), (Names{L"a"})) << "the view's 20 is the level's 60";
    EXPECT_TRUE(tool.OnDoubleClick({20, 20}, 0, false));
    EXPECT_FALSE(tool.OnDoubleClick({60, 20}, 0, false)) << "b is not selected";

    // From the tree: its selected control and group nodes become the selection, nothing else.
    m_Editor->GetObjectTree()->ClearSelection();
    for (TreeNode* node :
         {Control(L"b").GetNode(), Control(L"g").GetNode(), m_Editor->GetLayers().GetLayers()[0]->GetNode()})
        node->RaiseFlag(TreeNode::FlagSelected);
    tool.SyncSelection(*m_Editor->GetObjectTree(), false);
    EXPECT_EQ(Sorted(NamesOf(tool.GetSelection())), (Names{L"b", L"g"}));
    EXPECT_FALSE(Control(L"a").IsSelected());
    EXPECT_TRUE(Control(L"g").IsSelected());
    EXPECT_EQ(tool.GetFrame().GetFlags() & brio::gui::FlagHidden, 0);
}

TEST_F(SelectControlToolTest, ControlOrShiftClicksAddAndRemoveWithoutGroupOrDrag) {
    for (const WParam modifier : {MK_SHIFT, MK_CONTROL}) {
        Tool& tool = OpenLevel({Picture(L"a", 20, 20), Picture(L"b", 40, 20)},
                               {Picture(L"m1", 60, 20), Picture(L"m2", 90, 20)});
        Click(20, 20);
        Press(40, 20, modifier);
        Move(45, 30, modifier);
        Release(45, 30, modifier);
        EXPECT_TRUE(Near(Control(L"b").GetPos(), 40, 20));
        Click(60, 20, modifier);
        EXPECT_EQ(NamesOf(tool.GetSelection()), (Names{L"a", L"b", L"m1"})) << modifier;
        Click(20, 20, modifier);
        EXPECT_EQ(NamesOf(tool.GetSelection()), (Names{L"b", L"m1"})) << modifier;
        EXPECT_FALSE(Control(L"a").IsSelected());
        EXPECT_EQ(TreeSelection(), (Names{L"b", L"m1"}));
        // A modified press on empty space keeps the selection and lets the rectangle add to it.
        Drag({15, 35}, {25, 45}, modifier);
        EXPECT_EQ(NamesOf(tool.GetSelection()), (Names{L"b", L"m1"}));
    }
}

TEST_F(SelectControlToolTest, TheRectangleReportsEveryMoveAndJoinsTheSelectionOnRelease) {
    Tool& tool = OpenLevel({Picture(L"a", 20, 20), Picture(L"b", 40, 20), Picture(L"c", 40, 60)},
                           {Picture(L"m1", 100, 20), Picture(L"m2", 130, 20)});
    Press(10, 10);
    EXPECT_TRUE(tool.IsBandActive());
    Move(22, 22);
    EXPECT_EQ(NamesOf(tool.GetBandSet()), (Names{L"a"}));
    EXPECT_TRUE(Control(L"a").IsSelected());
    EXPECT_EQ(TreeSelection(), (Names{L"a"}));
    Move(42, 22);
    EXPECT_EQ(TreeSelection(), (Names{L"a", L"b"})) << "the next move reports again";
    EXPECT_NE(tool.GetFrame().GetFlags() & brio::gui::FlagHidden, 0) << "hidden while the band is dragged";
    Move(22, 22);
    EXPECT_FALSE(Control(L"b").IsSelected()) << "left by the rectangle";
    Move(102, 22);
    // Touching one member brings the whole group, without the group's own control.
    EXPECT_EQ(Sorted(NamesOf(tool.GetBandSet())), (Names{L"a", L"b", L"m1", L"m2"}));
    EXPECT_TRUE(tool.GetSelection().empty());
    Release(102, 22);
    EXPECT_FALSE(tool.IsBandActive());
    EXPECT_EQ(Sorted(NamesOf(tool.GetSelection())), (Names{L"a", L"b", L"m1", L"m2"}));
    EXPECT_TRUE(tool.GetBandSet().empty());
    EXPECT_FALSE(Control(L"g").IsSelected());
    EXPECT_EQ(tool.GetFrame().GetFlags() & brio::gui::FlagHidden, 0);
    const brio::misc::Rect<float> frame = tool.GetFrame().GetRect();
    EXPECT_NEAR(frame.x, 15, 0.01f);
    EXPECT_NEAR(frame.width, 120, 0.01f);
}

TEST_F(SelectControlToolTest, ArrowsNudgeTheSelectionByOneUnit) {
    Tool& tool = OpenLevel({Picture(L"a", 20, 20, 10, 10, 0.5f), Picture(L"b", 40, 20)});
    Key(VK_LEFT);
    EXPECT_TRUE(Near(Control(L"a").GetPos(), 20, 20)) << "nothing selected";
    Click(20, 20);
    Click(40, 20, MK_SHIFT);
    const struct {
        int key;
        float dx, dy;
    } cases[] = {{VK_UP, 0, -1}, {VK_DOWN, 0, 1}, {VK_LEFT, -1, 0}, {VK_RIGHT, 1, 0}};
    for (const auto& c : cases) {
        const Vector<float> a = Control(L"a").GetPos(), b = Control(L"b").GetPos();
        Key(c.key);
        EXPECT_TRUE(Near(Control(L"a").GetPos(), a.x + c.dx, a.y + c.dy));
        EXPECT_TRUE(Near(Control(L"b").GetPos(), b.x + c.dx, b.y + c.dy));
        EXPECT_NEAR(Control(L"a").GetAngle(), 0.5f, 1e-4f);
    }
    EXPECT_EQ(tool.GetSelection().size(), 2u);
}

TEST_F(SelectControlToolTest, ControlHAndTAlignAndWithAltDistribute) {
    const struct {
        int key;
        bool alt;
        Vector<float> a, b, c;
    } cases[] = {
        // The frame spans x 15..95 and y 5..65: its centre is (55, 35).
        {'H', false, {20, 35}, {30, 35}, {90, 35}},
        {'H', true, {20, 35}, {55, 35}, {90, 35}},
        {'T', false, {55, 10}, {55, 60}, {55, 40}},
        {'T', true, {55, 10}, {55, 60}, {55, 35}},
    };
    for (const auto& c : cases) {
        Tool& tool = OpenLevel({Picture(L"a", 20, 10), Picture(L"b", 30, 60), Picture(L"c", 90, 40)});
        Drag({5, 0}, {100, 70});
        ASSERT_EQ(tool.GetSelection().size(), 3u);
        Key(c.key, true, c.alt);
        EXPECT_TRUE(Near(Control(L"a").GetPos(), c.a.x, c.a.y));
        EXPECT_TRUE(Near(Control(L"b").GetPos(), c.b.x, c.b.y));
        EXPECT_TRUE(Near(Control(L"c").GetPos(), c.c.x, c.c.y));
    }
    // With one control nothing happens; without Control H is no command.
    Tool& tool = OpenLevel({Picture(L"a", 20, 10), Picture(L"b", 30, 60)});
    Click(20, 10);
    EXPECT_FALSE(tool.OnKeyDown('H', brio::gui::ControlPressed, 0, false));
    EXPECT_TRUE(Near(Control(L"a").GetPos(), 20, 10));
    Click(30, 60, MK_SHIFT);
    EXPECT_FALSE(tool.OnKeyDown('H', 0, 0, false));
    EXPECT_TRUE(tool.OnKeyDown('H', brio::gui::ControlPressed, 0, false));
}

TEST_F(SelectControlToolTest, ControlMMirrorsPositionsAndTurnsTheAnglesAboutTheFrame) {
    // a turned by 0.3, b at the frame's angle 0; the positions mirror about the frame's centre lines.
    const struct {
        bool alt;
        float angleA, angleB;
    } cases[] = {{false, -0.3f, 0.0f}, {true, Pi - 0.3f, Pi}};
    for (const auto& c : cases) {
        Tool& tool = OpenLevel({Picture(L"a", 20, 20, 10, 10, 0.3f), Picture(L"b", 70, 60)});
        Click(20, 20);
        Click(70, 60, MK_CONTROL);
        ASSERT_EQ(tool.GetSelection().size(), 2u);
        ASSERT_EQ(tool.GetFrame().GetAngle(), 0.0f);
        const brio::misc::Rect<float> frame = tool.GetFrame().GetRect();
        const float cx = frame.x + frame.width / 2, cy = frame.y + frame.height / 2;
        Key('M', true, c.alt);
        EXPECT_TRUE(Near(Control(L"a").GetPos(), c.alt ? 20 : 2 * cx - 20, c.alt ? 2 * cy - 20 : 20));
        EXPECT_TRUE(Near(Control(L"b").GetPos(), c.alt ? 70 : 2 * cx - 70, c.alt ? 2 * cy - 60 : 60));
        EXPECT_NEAR(Control(L"a").GetAngle(), c.angleA, 1e-4f) << c.alt;
        EXPECT_NEAR(Control(L"b").GetAngle(), c.angleB, 1e-4f) << c.alt;
    }
}

TEST_F(SelectControlToolTest, ScalingStopsAtTheFirstControlWiderThanTheLimit) {
    // a 10 wide, b 40 wide: the frame spans x 15..80, y 15..25. Thirty times: b is 1200 wide.
    for (const bool bFirst : {false, true}) {
        Tool& tool = OpenLevel({Picture(L"a", 20, 20), Picture(L"b", 60, 20, 40, 10)});
        Click(bFirst ? 60 : 20, 20);
        Click(bFirst ? 20 : 60, 20, MK_SHIFT);
        ASSERT_EQ(tool.GetSelection().size(), 2u);
        Drag({80, 25}, {15 + 30 * 65, 15 + 30 * 10});
        EXPECT_TRUE(Near(Control(L"b").GetSize(), 1200, 300));
        EXPECT_TRUE(Near(Control(L"b").GetPos(), 60, 20)) << "the stopping control keeps its place";
        if (bFirst) {
            EXPECT_TRUE(Near(Control(L"a").GetSize(), 10, 10)) << "later controls are not changed";
            EXPECT_TRUE(Near(Control(L"a").GetPos(), 20, 20));
        } else {
            EXPECT_TRUE(Near(Control(L"a").GetSize(), 300, 300));
            EXPECT_TRUE(Near(Control(L"a").GetPos(), 15 + 5 * 30, 15 + 5 * 30));
        }
    }
}

TEST_F(SelectControlToolTest, TurningTheFrameTurnsTheSelectionAboutItsCentre) {
    // The bottom right rotation handle reaches past the corner handle, outside the frame.
    Tool& tool = OpenLevel({Picture(L"a", 20, 20, 10, 10, 0.2f), Picture(L"b", 60, 40)});
    Drag({10, 10}, {70, 50});
    ASSERT_EQ(tool.GetSelection().size(), 2u);
    const brio::misc::Rect<float> frame = tool.GetFrame().GetRect();
    const Vector<float> centre(frame.x + frame.width / 2, frame.y + frame.height / 2);
    Press(frame.x + frame.width + 2, frame.y + frame.height + 2);
    Move(55, 60);
    Release(55, 60);
    const float angle = tool.GetFrame().GetAngle();
    ASSERT_GT(std::fabs(angle), 0.1f);
    const auto turned = [angle, centre](float x, float y) {
        return Vector<float>(x, y).Transform(brio::misc::MatrixRotation(angle, centre.x, centre.y));
    };
    const Vector<float> a = turned(20, 20), b = turned(60, 40);
    EXPECT_TRUE(Near(Control(L"a").GetPos(), a.x, a.y));
    EXPECT_TRUE(Near(Control(L"b").GetPos(), b.x, b.y));
    EXPECT_NEAR(Control(L"a").GetAngle(), 0.2f + angle, 1e-4f);
    EXPECT_NEAR(Control(L"b").GetAngle(), angle, 1e-4f);
    EXPECT_TRUE(Near(Control(L"a").GetSize(), 10, 10));
}

TEST_F(SelectControlToolTest, AnAltDragMovesCopiesNamedAfterTheirOriginals) {
    Tool& tool = OpenLevel({Picture(L"a", 20, 20), Picture(L"b", 40, 20), Picture(L"c", 80, 20)});
    Click(20, 20);
    Click(40, 20, MK_SHIFT);
    m_Fake.keysDown[VK_MENU] = true;
    Press(40, 20);
    EXPECT_EQ(m_Editor->GetLayers().GetLayers()[0]->GetControls().size(), 3u) << "no copy before a move";
    Move(45, 50);
    Move(50, 60);
    Release(50, 60);
    m_Fake.keysDown[VK_MENU] = false;
    EXPECT_EQ(m_Editor->GetLayers().GetLayers()[0]->GetControls().size(), 5u) << "one copy each";
    EXPECT_TRUE(Near(Control(L"a").GetPos(), 20, 20));
    EXPECT_TRUE(Near(Control(L"b").GetPos(), 40, 20));
    EXPECT_FALSE(Control(L"a").IsSelected());
    EXPECT_EQ(NamesOf(tool.GetSelection()), (Names{L"a copy(1)", L"b copy(1)"}));
    EXPECT_TRUE(Near(Control(L"a copy(1)").GetPos(), 30, 60));
    EXPECT_TRUE(Near(Control(L"b copy(1)").GetPos(), 50, 60));
    EXPECT_EQ(TreeSelection().size(), 2u);
}

TEST_F(SelectControlToolTest, KeypadPlusClonesBesideTheOriginalsAndIsNotHandled) {
    Tool& tool = OpenLevel({Picture(L"a", 20, 20, 10, 10, 0.4f)}, {Picture(L"m1", 60, 20)});
    EXPECT_FALSE(tool.OnKeyDown(VK_ADD, 0, 0, false)) << "nothing selected";
    EXPECT_EQ(m_Editor->GetLayers().GetLayers()[0]->GetControls().size(), 3u);
    Click(20, 20);
    Click(60, 20, MK_SHIFT);
    EXPECT_FALSE(tool.OnKeyDown(VK_ADD, 0, 0, false));
    EXPECT_EQ(Sorted(NamesOf(tool.GetSelection())), (Names{L"a copy(1)", L"m1 copy(1)"}));
    // A step off the originals, which stay, so that the designer sees the copies.
    EXPECT_TRUE(Near(Control(L"a copy(1)").GetPos(), 30, 30));
    EXPECT_TRUE(Near(Control(L"m1 copy(1)").GetPos(), 70, 30));
    EXPECT_TRUE(Near(Control(L"a").GetPos(), 20, 20));
    EXPECT_NEAR(Control(L"a copy(1)").GetAngle(), 0.4f, 1e-5f);
    EXPECT_EQ(Control(L"m1 copy(1)").GetParentGroup(), Control(L"m1").GetParentGroup())
        << "in the same group";
    // Through the window too: the key is not taken from the window's digits.
    Key(VK_ADD);
    EXPECT_NE(m_Editor->GetLayers().FindControl(L"a copy(2)"), nullptr);
}

TEST_F(SelectControlToolTest, DegenerateSelectionsKeepFinitePlaces) {
    // Zero-size controls on one vertical line: a frame of no width, a distribution step of zero.
    Tool& tool =
        OpenLevel({Picture(L"a", 20, 20, 0, 0), Picture(L"b", 20, 40, 0, 0), Picture(L"c", 20, 40, 0, 0)});
    Drag({10, 10}, {30, 50});
    ASSERT_EQ(tool.GetSelection().size(), 3u);
    EXPECT_NEAR(tool.GetFrame().GetRect().width, 0, 0.01f);
    for (const int key : {'H', 'T', 'M'})
        for (const bool alt : {false, true}) Key(key, true, alt);
    Key(VK_RIGHT);
    for (const wchar_t* name : {L"a", L"b", L"c"}) {
        const CControl& control = Control(name);
        EXPECT_TRUE(std::isfinite(control.GetPos().x) && std::isfinite(control.GetPos().y)) << name;
        EXPECT_TRUE(std::isfinite(control.GetSize().x) && std::isfinite(control.GetSize().y)) << name;
        EXPECT_NEAR(control.GetPos().x, 21, 0.01f) << name;
    }
}

TEST_F(SelectControlToolTest, ARotatedMultiSelectionIsDrawnInsideItsFrame) {
    // Two 10 by 10 squares turned by 45 degrees: each reaches 7.07 from its centre.
    Tool& tool = OpenLevel(
        {Picture(L"a", 30, 20, 10, 10, Pi / 4, L"blue"), Picture(L"b", 60, 30, 10, 10, Pi / 4, L"yellow")});
    Drag({15, 5}, {75, 45});
    ASSERT_EQ(tool.GetSelection().size(), 2u);
    const brio::misc::Rect<float> frame = tool.GetFrame().GetRect();
    EXPECT_NEAR(frame.x, 30 - 7.07f, 0.05f);
    EXPECT_NEAR(frame.y, 20 - 7.07f, 0.05f);
    EXPECT_NEAR(frame.width, 30 + 14.14f, 0.05f);
    EXPECT_NEAR(tool.GetFrame().GetAngle(), 0.0f, 1e-6f);
    const Vector<float> view = m_Editor->GetViewWidget()->GetOffset();
    const auto pixel = [&](float x, float y) {
        return PixelAfterDraw(*m_Editor->GetViewWidget(), static_cast<int>(x + view.x),
                              static_cast<int>(y + view.y));
    };
    EXPECT_EQ(pixel(30, 20), Blue);
    EXPECT_NE(pixel(34, 24), Blue) << "the unturned square's corner is left out";
    EXPECT_EQ(pixel(60, 30), Yellow);
    const float right = frame.x + frame.width, bottom = frame.y + frame.height;
    // The corner handles sit on the frame's corners; only those scale a multi-selection.
    EXPECT_EQ(pixel(frame.x, frame.y), Green);
    EXPECT_EQ(pixel(right, bottom), Green);
    EXPECT_NE(pixel(frame.x + frame.width / 2, frame.y), Green) << "no edge handles";
    EXPECT_EQ(pixel(frame.x + frame.width / 2 + 1, frame.y + frame.height / 2), Red) << "the pivot";
    // The white outline between the corners, outside both squares.
    EXPECT_EQ(pixel(frame.x + 10, bottom), White);
    EXPECT_EQ(pixel(right, frame.y + 8), White);
    EXPECT_NE(pixel(right + 4, frame.y + 8), White);
}

}  // namespace
}  // namespace tarn::le
