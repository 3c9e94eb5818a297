#include "editors/level/key_recording.h"

#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/gui/widget_factory.h"
#include "tests/editors/level/controls_fixture.h"

namespace tarn::le::test {
namespace {

using Bar = CTimeLineWidget::CAnimationBarWidget;
using Tree = brio::gui::CTreeWidget;

// Ten frames a second: frame f is at f x 100 ms.
const char* const Panel =
    R"(<?xml version="1.0"?><le_timeline id="time_line" width="128" height="90" length="100"
        frames_per_second="10" step_line="5">
      <label_widget id="panel_labels"/>
      <label_widget id="panel_main" x="30"><label_widget id="panel_scale" height="20"/>
        <label_widget id="panel_animations"/></label_widget>
      <label_widget id="panel_animation_bar" height="10" width="1"/>
    </le_timeline>)";

class KeyRecordingTest : public ControlsTest {
protected:
    KeyRecordingTest() : m_List(nullptr, *m_Tree), m_Keys{*m_TimeLine, m_List, true} {
        brio::gui::RegisterWidgetTypes();
        brio::core::CSettings panel;
        EXPECT_TRUE(panel.ParseXml(Panel, std::char_traits<char>::length(Panel)));
        m_TimeLine->Load(panel.GetFirstChild(), brio::core::CSettingsGroup::GetEmptyGroup());
        m_Layer = AddListedLayer();
        m_Brick = AddBrick(*m_Layer, L"brick");
    }
    LayerPtr AddListedLayer() {
        LayerPtr layer = AddLayer();
        m_List.InsertLayer(layer, m_List.GetLayers().empty() ? nullptr : m_List.GetLayers().back().get());
        return layer;
    }
    boost::intrusive_ptr<CBrickControl> AddBrick(CLayer& layer, const std::wstring& name) {
        const auto brick = Make<CBrickControl>(StaticBrick(name), TreeNodeBrick, layer.GetNode());
        layer.AddControl(brick, nullptr);
        return brick;
    }
    /// Selected in the tree and on the canvas, and the time line following.
    void Select(CControl& control) {
        control.GetNode()->RaiseFlag(TreeNode::FlagSelected);
        control.SetSelected(true);
        RefreshTimeLine(m_Keys);
    }
    Tree::SelectedNodesT Selected() {
        Tree::SelectedNodesT nodes;
        m_Tree->GetSelectedNodes(nodes);
        return nodes;
    }
    static std::vector<std::pair<int, bool>> Keys(const CLayer& layer) {
        std::vector<std::pair<int, bool>> keys;
        for (const CLayer::KeyPoint& point : layer.GetKeyPoints()) keys.emplace_back(point.Frame, point.Mt);
        return keys;
    }
    Bar& FirstBar() {
        EXPECT_FALSE(m_TimeLine->GetAnimationBars().empty());
        return *m_TimeLine->GetAnimationBars().front().first;
    }

    boost::intrusive_ptr<CTimeLineWidget> m_TimeLine{new CTimeLineWidget(L"time_line", 100, 10, 5)};
    LayerList m_List;
    KeyContext m_Keys;
    LayerPtr m_Layer;
    boost::intrusive_ptr<CBrickControl> m_Brick;
};

TEST_F(KeyRecordingTest, AMoveOfTheSelectionBecomesAKeyAtTheCurrentFrame) {
    const struct {
        const char* name;
        int frame;
        std::vector<std::pair<int, bool>> keys;
    } cases[] = {
        {"frame 12", 12, {{0, true}, {12, false}}},
        {"frame 0", 0, {{0, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_Layer = AddListedLayer();
        m_List.RemoveLayer(*m_List.GetLayers().front());
        m_Brick = AddBrick(*m_Layer, L"brick");
        m_Tree->ClearSelection();
        Select(*m_Brick);
        m_TimeLine->SetCurrentFrame(c.frame, false);
        m_Brick->SetPos(30, 40);
        RecordSelectionKeys(m_Keys, Selected());

        EXPECT_EQ(Keys(*m_Layer), c.keys);
        Bar& bar = FirstBar();
        ASSERT_EQ(bar.GetKeyPoints().size(), c.keys.size());
        EXPECT_TRUE(bar.GetKeyPointByFrame(0)->IsLock());
        if (c.frame) {
            EXPECT_TRUE(bar.GetKeyPointByFrame(0)->IsInterpolate());  // the segment to the new key
            EXPECT_FALSE(bar.GetKeyPointByFrame(c.frame)->IsLock());
        }
        EXPECT_EQ(bar.GetKeyPointByFrame(0)->GetUserData(), &m_Layer->GetKeyPoints().front());
        ASSERT_EQ(m_Brick->GetKeyStates().size(), c.keys.size());
        EXPECT_EQ(m_Brick->GetKeyState(c.keys.size() - 1)->GetPosition(), Vector<float>(30, 40));
        EXPECT_EQ(m_Brick->GetPos(), Vector<float>(30, 40));
    }
}

TEST_F(KeyRecordingTest, InsertingAtAnExistingKeyTweensTheSegmentToItAndShowsTheCurrentFrame) {
    for (int frame : {0, 12, 24}) {
        m_Brick->SetPos(10.0f * static_cast<float>(frame), 0);
        m_Layer->InsertKeyPoint(frame, 100 * frame);
    }
    Select(*m_Brick);
    m_TimeLine->SetCurrentFrame(18, false);
    InsertKeyFrame(m_Keys, FirstBar(), 24);
    EXPECT_EQ(Keys(*m_Layer), (std::vector<std::pair<int, bool>>{{0, false}, {12, true}, {24, false}}));
    EXPECT_EQ(FirstBar().GetKeyPoints().size(), 3u);
    EXPECT_TRUE(FirstBar().GetKeyPointByFrame(12)->IsInterpolate());
    EXPECT_NEAR(m_Brick->GetPos().x, 180.0f, 0.01f);  // halfway along the tweened segment
}

TEST_F(KeyRecordingTest, AMoveAtAnExistingKeyCapturesItAgain) {
    m_Layer->InsertKeyPoint(0, 0);
    m_Layer->InsertKeyPoint(12, 1200);
    Select(*m_Brick);
    m_TimeLine->SetCurrentFrame(12, false);
    m_Brick->SetPos(30, 40);
    RecordSelectionKeys(m_Keys, Selected());
    EXPECT_EQ(Keys(*m_Layer), (std::vector<std::pair<int, bool>>{{0, false}, {12, false}}));
    EXPECT_EQ(m_Brick->GetKeyState(1)->GetPosition(), Vector<float>(30, 40));
    EXPECT_EQ(m_Brick->GetKeyState(0)->GetPosition(), Vector<float>(0, 0));
    EXPECT_EQ(FirstBar().GetKeyPoints().size(), 2u);
}

TEST_F(KeyRecordingTest, ControlsThatDoNotAnimateRecordNothingButTheirGroupsFollow) {
    const auto group =
        Make<CGroupControl>(Named<LevelObjectRecord>(L"group"), TreeNodeGroup, m_Layer->GetNode());
    m_Layer->AddControl(group, nullptr);
    const auto member = Make<CBrickControl>(StaticBrick(L"member", 10, 0), TreeNodeBrick, group->GetNode());
    group->AddMember(*member, nullptr);
    m_Layer->AddControl(member, group.get());
    Select(*member);
    m_TimeLine->SetCurrentFrame(12, false);
    member->SetPos(50, 0);

    RecordSelectionKeys(m_Keys, Selected());
    EXPECT_TRUE(m_Layer->GetKeyPoints().empty());
    ASSERT_EQ(group->GetMembers().size(), 1u);
    EXPECT_EQ(group->GetMembers()[0].offset.x, 50.0f);

    member->SetPos(70, 0);
    RecordKeys(m_Keys, {member.get()});
    EXPECT_TRUE(m_Layer->GetKeyPoints().empty());
    EXPECT_EQ(group->GetMembers()[0].offset.x, 70.0f);
}

TEST_F(KeyRecordingTest, RecordKeysInsertsBetweenKeysWithBothSegmentsAlike) {
    for (const bool tween : {true, false}) {
        SCOPED_TRACE(tween);
        m_Layer = AddListedLayer();
        m_List.RemoveLayer(*m_List.GetLayers().front());
        m_Brick = AddBrick(*m_Layer, L"brick");
        m_Layer->InsertKeyPoint(0, 0);
        m_Layer->InsertKeyPoint(40, 4000);
        m_Layer->SetMotionTween(0, !tween);
        m_Brick->SetSelected(true);
        m_Keys.motionTween = tween;
        m_TimeLine->SetCurrentFrame(20, false);
        m_Brick->SetPos(30, 40);
        EXPECT_EQ(RecordKeys(m_Keys, {m_Brick.get()}), 0);
        EXPECT_EQ(Keys(*m_Layer), (std::vector<std::pair<int, bool>>{{0, tween}, {20, tween}, {40, false}}));
        EXPECT_EQ(m_Brick->GetKeyState(1)->GetPosition(), Vector<float>(30, 40));
        EXPECT_EQ(FirstBar().GetKeyPoints().size(), 3u);  // the time line follows
    }
    // A layer without keys gets one at 0 too.
    const LayerPtr empty = AddListedLayer();
    const auto brick = AddBrick(*empty, L"other");
    m_TimeLine->SetCurrentFrame(12, false);
    RecordKeys(m_Keys, {brick.get()});
    EXPECT_EQ(Keys(*empty), (std::vector<std::pair<int, bool>>{{0, false}, {12, false}}));
}

TEST_F(KeyRecordingTest, TheTimeLineShowsTheLayersOfTheSelectionAndTheirSharedBehaviour) {
    const LayerPtr second = AddListedLayer();
    const auto other = AddBrick(*second, L"other");
    AddListedLayer();  // nothing selected there
    EXPECT_EQ(RefreshTimeLine(m_Keys), NoLayerShown);
    EXPECT_TRUE(m_TimeLine->GetAnimationBars().empty());

    m_Brick->SetSelected(true);
    other->SetSelected(true);
    const struct { int first, second, line; } cases[] = {{1, 1, 1}, {1, 2, -1}, {0, 0, 0}};
    for (const auto& c : cases) {
        m_Layer->SetAnimBehavior(c.first);
        second->SetAnimBehavior(c.second);
        EXPECT_EQ(RefreshTimeLine(m_Keys), c.line);
        ASSERT_EQ(m_TimeLine->GetAnimationBars().size(), 2u);
        EXPECT_EQ(BarLayer(*m_TimeLine->GetAnimationBars().back().first, m_List), second.get());
    }
}

}  // namespace
}  // namespace tarn::le::test
