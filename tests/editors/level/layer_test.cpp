// The level editor's layers: key points kept in step with the animated controls, the layer list's
// names and copies, and the object tree's drags and selections.
#include <gtest/gtest.h>

#include "controls_fixture.h"

namespace tarn::le {
namespace {

using test::ControlsTest;
using test::Names;
using Tree = brio::gui::CTreeWidget;

class LayerTest : public ControlsTest {
protected:
    LayerTest() : m_List(nullptr, *m_Tree) {
        m_Tree->SetEventHandler(Tree::EventHandler(&m_List, &LayerList::OnTreeEvent));
    }
    /// An image control under the layer's node, at the layer's front.
    boost::intrusive_ptr<CImageControl> AddImage(CLayer& layer, const std::wstring& name, float x = 0) {
        Image record = Named<Image>(name);
        record.Pos = {x, 0};
        auto image = Make<CImageControl>(record, TreeNodeImage, layer.GetNode());
        layer.AddControl(image, nullptr);
        return image;
    }
    LayerPtr AddListedLayer() {
        LayerPtr layer = AddLayer();
        m_List.InsertLayer(layer, m_List.GetLayers().empty() ? nullptr : m_List.GetLayers().back().get());
        return layer;
    }

    LayerList m_List;
};

TEST_F(LayerTest, KeyPointsKeepTheAnimatedControlsInStep) {
    const LayerPtr layer = AddLayer();
    const auto image = AddImage(*layer, L"sign");
    Brick moving = StaticBrick(L"moving");
    moving.PhysicalState = CBrickTemplate::PhysicalDynamic;
    const auto brick = Make<CBrickControl>(moving, TreeNodeBrick, layer->GetNode());
    layer->AddControl(brick, nullptr);

    CLayer::KeyPoint* first = layer->InsertKeyPoint(0, 0);
    image->SetPos(50, 0);
    CLayer::KeyPoint* last = layer->InsertKeyPoint(20, 1000);
    EXPECT_EQ(layer->InsertKeyPoint(20, 1000), last);  // the frame has one: no new states
    ASSERT_EQ(image->GetKeyStates().size(), 2u);
    EXPECT_EQ(image->GetKeyState(1)->GetTime(), 1.0f);
    EXPECT_TRUE(brick->GetKeyStates().empty());  // not static

    layer->SetMotionTween(20, true);  // the last key point has no segment
    EXPECT_FALSE(last->Mt);
    EXPECT_FALSE(image->GetKeyState(0)->IsBeginAnim());
    layer->SetMotionTween(0, true);
    EXPECT_TRUE(first->Mt);
    EXPECT_TRUE(image->GetKeyState(0)->IsBeginAnim());

    layer->SetTime(500);
    EXPECT_EQ(image->GetPos(), Vector<float>(25, 0));

    layer->MoveKeyPoint(last, 40, 2000);
    EXPECT_EQ(image->GetKeyState(1)->GetTime(), 2.0f);
    layer->RemoveKeyPoint(first);
    EXPECT_EQ(layer->GetKeyPoints().size(), 1u);
    ASSERT_EQ(image->GetKeyStates().size(), 1u);
    EXPECT_EQ(image->GetKeyState(0)->GetPosition(), Vector<float>(50, 0));

    Layer record;
    layer->WriteRecord(record);
    ASSERT_EQ(record.KeyPoints.size(), 1u);
    EXPECT_EQ(record.KeyPoints[0].Frame, 40);
    EXPECT_EQ(record.KeyPoints[0].Time, 2000);
}

TEST_F(LayerTest, ReapplyingTheBricksShowsTheirChangedTemplatesPictures) {
    const BrickTemplatePtr changed = MakeTemplate(R"(<brick_template id="a" max_hp="3"/>)");
    Brick record = StaticBrick(L"b");
    record.Template = changed;
    record.Hp = 3;
    const LayerPtr layer = AddListedLayer();
    const auto brick = Make<CBrickControl>(record, TreeNodeBrick, layer->GetNode());
    layer->AddControl(brick, nullptr);
    ASSERT_EQ(brick->GetHpImage(), nullptr);
    changed->SetHpImage(3, CBrickTemplate::Image(L"navy"));
    EXPECT_EQ(brick->GetHpImage(), nullptr) << "the control keeps its picture until re-applied";
    ReapplyBrickControls(m_List.GetLayers());
    ASSERT_NE(brick->GetHpImage(), nullptr);
    EXPECT_EQ(brick->GetHpImage()->GetImageId(), L"navy");
}

TEST_F(LayerTest, CopyNames) {
    const LayerPtr layer = AddListedLayer();
    AddImage(*layer, L"wall copy(8)");
    const struct {
        const wchar_t* name;
        const wchar_t* copy;
    } cases[] = {
        {L"wall", L"wall copy(1)"},
        {L"wall copy(7)", L"wall copy(9)"},  // copy(8) is taken
        {L"wall copy(x)", L"wall copy(x) copy(1)"},
        {L"wall copy()", L"wall copy(1)"},
        // Too long to count: no copy number.
        {L"wall copy(99999999999999999999)", L"wall copy(99999999999999999999) copy(1)"},
        {L"wall copy(18446744073709551615)", L"wall copy(18446744073709551615) copy(1)"},
        {L"wall copy(18446744073709551613)", L"wall copy(18446744073709551614)"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(m_List.MakeCopyName(c.name), c.copy) << c.name;
}

TEST_F(LayerTest, ADuplicateComesFirstInItsLayerAndUnderItsParentNotSelected) {
    const LayerPtr layer = AddListedLayer();
    AddImage(*layer, L"back");
    const auto sign = AddImage(*layer, L"sign");
    sign->SetSelected(true);
    sign->AddKeyState(0);

    const ControlPtr copy = m_List.DuplicateControl(*sign);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetName(), L"sign copy(1)");
    EXPECT_FALSE(copy->IsSelected());
    EXPECT_EQ(layer->GetControls().front(), copy);
    EXPECT_EQ(layer->GetNode()->GetFirstChild(), copy->GetNode());
    EXPECT_EQ(copy->GetNode()->GetText(), L"sign copy(1)");
    EXPECT_EQ(m_List.FindControl(L"sign copy(1)"), copy.get());
    EXPECT_FALSE(m_List.IsNameFree(L"sign copy(1)"));
}

TEST_F(LayerTest, MovingAControlToAnotherLayerGivesItThatLayersKeyPoints) {
    const LayerPtr from = AddListedLayer();
    const LayerPtr to = AddListedLayer();
    const auto sign = AddImage(*from, L"sign", 10);
    from->InsertKeyPoint(0, 0);
    sign->SetPos(20, 0);
    from->InsertKeyPoint(10, 500);
    const auto other = AddImage(*to, L"other");
    to->InsertKeyPoint(0, 0);
    to->InsertKeyPoint(5, 250);
    to->InsertKeyPoint(30, 1500);

    sign->SetPos(33, 0);
    ASSERT_TRUE(m_Tree->MoveNode(*sign->GetNode(), to->GetNode(), other->GetNode()));
    EXPECT_EQ(Names(from->GetControls()), std::vector<std::wstring>{});
    EXPECT_EQ(Names(to->GetControls()), (std::vector<std::wstring>{L"other", L"sign"}));
    ASSERT_EQ(sign->GetKeyStates().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sign->GetKeyState(i)->GetPosition(), Vector<float>(33, 0));
    EXPECT_EQ(sign->GetKeyState(2)->GetTime(), 1.5f);

    // Layers move with their nodes.
    ASSERT_TRUE(m_Tree->MoveNode(*to->GetNode(), m_Folder, nullptr));
    EXPECT_EQ(m_List.GetLayers().front(), to);
}

TEST_F(LayerTest, RefusedDropsChangeNothing) {
    const LayerPtr layer = AddListedLayer();
    const auto sign = AddImage(*layer, L"sign");
    const auto group = Make<CGroupControl>(Named<LevelObjectRecord>(L"g"), TreeNodeGroup, layer->GetNode());
    layer->AddControl(group, sign.get());
    const auto member = Make<CImageControl>(Named<Image>(L"m"), TreeNodeImage, group->GetNode());
    group->AddMember(*member, nullptr);
    layer->AddControl(member, group.get());
    TreeNode* paths = AddNode(TreeNodePaths);
    const std::vector<std::wstring> before = Names(layer->GetControls());

    const struct {
        const char* name;
        TreeNode* node;
        TreeNode* parent;
    } refused[] = {
        {"a layer into a layer", layer->GetNode(), AddLayer()->GetNode()},
        {"a control into the paths folder", sign->GetNode(), paths},
        {"a control to the top level", sign->GetNode(), nullptr},
        {"a group into a group", group->GetNode(),
         Make<CGroupControl>(Named<LevelObjectRecord>(L"h"), TreeNodeGroup, layer->GetNode())->GetNode()},
        {"a folder into a layer", paths, layer->GetNode()},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        TreeNode* parentBefore = c.node->GetParent();
        EXPECT_FALSE(m_Tree->MoveNode(*c.node, c.parent, nullptr));
        EXPECT_EQ(c.node->GetParent(), parentBefore);
        EXPECT_EQ(Names(layer->GetControls()), before);
        EXPECT_EQ(member->GetParentGroup(), group.get());
    }

    // Dragged under the group with no sibling before it: right after the group, its first member.
    ASSERT_TRUE(m_Tree->MoveNode(*sign->GetNode(), group->GetNode(), nullptr));
    EXPECT_EQ(Names(layer->GetControls()), (std::vector<std::wstring>{L"g", L"sign", L"m"}));
    ASSERT_EQ(group->GetMembers().size(), 2u);
    EXPECT_EQ(group->GetMembers()[0].control, sign);
}

TEST_F(LayerTest, AGroupDraggedAfterAnotherGoesAfterThatGroupsMembers) {
    const LayerPtr layer = AddListedLayer();
    const auto first =
        Make<CGroupControl>(Named<LevelObjectRecord>(L"first"), TreeNodeGroup, layer->GetNode());
    const auto member = Make<CImageControl>(Named<Image>(L"member"), TreeNodeImage, first->GetNode());
    first->AddMember(*member, nullptr);
    layer->AddControl(first, nullptr);
    const auto second =
        Make<CGroupControl>(Named<LevelObjectRecord>(L"second"), TreeNodeGroup, layer->GetNode());
    layer->AddControl(second, nullptr);  // in front of first in the list, after it in the tree
    ASSERT_TRUE(m_Tree->MoveNode(*second->GetNode(), layer->GetNode(), nullptr));

    ASSERT_TRUE(m_Tree->MoveNode(*second->GetNode(), layer->GetNode(), first->GetNode()));
    EXPECT_EQ(Names(layer->GetControls()), (std::vector<std::wstring>{L"first", L"member", L"second"}));
}

TEST_F(LayerTest, SyncingRebuildsKeyStatesOutOfStepAndDropsThemWithoutAnimation) {
    const LayerPtr layer = AddLayer();
    const auto image = AddImage(*layer, L"sign");
    layer->InsertKeyPoint(0, 0);
    layer->InsertKeyPoint(10, 500);
    image->GetKeyState(1)->SetTime(0.6f);
    layer->SyncKeyStates(*image);
    EXPECT_EQ(image->GetKeyState(1)->GetTime(), 0.5f);

    const auto brick = Make<CBrickControl>(StaticBrick(L"b"), TreeNodeBrick, layer->GetNode());
    layer->AddControl(brick, nullptr);
    ASSERT_EQ(brick->GetKeyStates().size(), 2u);
    brick->SetSnap(true);
    brick->SetPhysicalState(CBrickTemplate::PhysicalDynamic);
    layer->SyncKeyStates(*brick);
    EXPECT_TRUE(brick->GetKeyStates().empty());
    EXPECT_FALSE(brick->IsSnap());
}

TEST_F(LayerTest, SelectingAGroupMemberSelectsTheWholeGroupButNotItsNode) {
    const LayerPtr layer = AddListedLayer();
    const auto group = Make<CGroupControl>(Named<LevelObjectRecord>(L"g"), TreeNodeGroup, layer->GetNode());
    const auto a = Make<CImageControl>(Named<Image>(L"a"), TreeNodeImage, group->GetNode());
    const auto b = Make<CImageControl>(Named<Image>(L"b"), TreeNodeImage, group->GetNode());
    group->AddMember(*a, nullptr);
    group->AddMember(*b, a.get());
    layer->AddControl(group, nullptr);
    group->GetNode()->RaiseFlag(TreeNode::FlagSelected);
    layer->GetNode()->RaiseFlag(TreeNode::FlagSelected);

    EXPECT_TRUE(m_List.OnTreeEvent(*m_Tree, Tree::EventOnNodeSelection, *b->GetNode(), nullptr));
    EXPECT_TRUE(a->GetNode()->ReadFlag(TreeNode::FlagSelected));
    EXPECT_TRUE(b->GetNode()->ReadFlag(TreeNode::FlagSelected));
    EXPECT_FALSE(group->GetNode()->ReadFlag(TreeNode::FlagSelected));
    EXPECT_FALSE(layer->GetNode()->ReadFlag(TreeNode::FlagSelected));

    // Selecting the group takes its members out of the selection; a folder clears it all.
    EXPECT_TRUE(m_List.OnTreeEvent(*m_Tree, Tree::EventOnNodeSelection, *group->GetNode(), nullptr));
    EXPECT_FALSE(a->GetNode()->ReadFlag(TreeNode::FlagSelected));
    b->GetNode()->RaiseFlag(TreeNode::FlagSelected);
    EXPECT_TRUE(m_List.OnTreeEvent(*m_Tree, Tree::EventOnNodeSelection, *m_Folder, nullptr));
    EXPECT_FALSE(b->GetNode()->ReadFlag(TreeNode::FlagSelected));

    // Double clicks answer for the kinds that have a dialog.
    EXPECT_TRUE(m_List.OnTreeEvent(*m_Tree, Tree::EventTextDoubleClick, *group->GetNode(), nullptr));
    EXPECT_FALSE(m_List.OnTreeEvent(*m_Tree, Tree::EventTextDoubleClick, *a->GetNode(), nullptr));
}

}  // namespace
}  // namespace tarn::le
