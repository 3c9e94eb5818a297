#include "editors/level/selections.h"

#include <gtest/gtest.h>

#include "tests/editors/level/controls_fixture.h"

namespace tarn::le::test {
namespace {

using Tree = brio::gui::CTreeWidget;

class SelectionsTest : public ControlsTest {
protected:
    SelectionsTest() : m_List(nullptr, *m_Tree) {
        m_Layer = AddLayer();
        m_List.InsertLayer(m_Layer, nullptr);
        m_Selections = AddNode(TreeNodeSelections);
        m_Selections->RaiseFlag(TreeNode::FlagGroup);
    }
    boost::intrusive_ptr<CImageControl> AddImage(const std::wstring& name, TreeNode* parent = nullptr) {
        const auto image =
            Make<CImageControl>(Named<Image>(name), TreeNodeImage, parent ? parent : m_Layer->GetNode());
        m_Layer->AddControl(image,
                            m_Layer->GetControls().empty() ? nullptr : m_Layer->GetControls().back().get());
        return image;
    }
    boost::intrusive_ptr<CGroupControl> AddGroup(const std::wstring& name) {
        const auto group =
            Make<CGroupControl>(Named<LevelObjectRecord>(name), TreeNodeGroup, m_Layer->GetNode());
        m_Layer->AddControl(group,
                            m_Layer->GetControls().empty() ? nullptr : m_Layer->GetControls().back().get());
        return group;
    }
    boost::intrusive_ptr<CImageControl> AddMember(CGroupControl& group, const std::wstring& name) {
        const auto member = AddImage(name, group.GetNode());
        group.AddMember(*member, nullptr);
        return member;
    }

    LayerList m_List;
    LayerPtr m_Layer;
    TreeNode* m_Selections;
    Selections m_Saved;
    Level m_Level;
};

TEST_F(SelectionsTest, SavingTakesTheSelectedControlsInTreeOrderUnderANumberedName) {
    const auto brick = AddImage(L"brick 1");
    const auto group = AddGroup(L"group 1");
    const auto member = AddMember(*group, L"image 1");
    AddNode(TreeNodeSelection, m_Selections)->SetText(L"earlier");
    m_Level.Data.Uids[UidSelection] = 4;

    EXPECT_EQ(SaveSelection(*m_Tree, m_Level, m_Saved), nullptr);  // nothing selected
    m_Layer->GetNode()->RaiseFlag(TreeNode::FlagSelected);         // layers do not count
    EXPECT_EQ(SaveSelection(*m_Tree, m_Level, m_Saved), nullptr);
    EXPECT_EQ(m_Level.Data.Uids[UidSelection], 4);

    group->GetNode()->RaiseFlag(TreeNode::FlagSelected);
    brick->GetNode()->RaiseFlag(TreeNode::FlagSelected);
    CSelection* saved = SaveSelection(*m_Tree, m_Level, m_Saved);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(m_Level.Data.Uids[UidSelection], 5);
    EXPECT_EQ(saved->GetName(), L"selection  4");
    EXPECT_EQ(saved->CLayerObject::GetName(), L"");
    EXPECT_EQ(saved->GetControls(), (CSelection::Controls{brick.get(), group.get()}));
    ASSERT_EQ(m_Selections->GetLastChild(), saved->GetNode());
    EXPECT_EQ(saved->GetNode()->GetText(), L"selection  4");
    EXPECT_EQ(NodeSelection(saved->GetNode()), saved);
    ASSERT_EQ(m_Saved.size(), 1u);

    // Choosing one from the tree marks its member alone, not the member's group.
    group->SetSelected(false);
    brick->SetSelected(false);
    LoadSelections({{L"member", {L"image 1"}}}, m_List, *m_Tree, m_Saved);
    m_List.OnTreeEvent(*m_Tree, Tree::EventOnNodeSelection, *m_Saved.back()->GetNode(), nullptr);
    Tree::SelectedNodesT nodes;
    m_Tree->GetSelectedNodes(nodes);
    EXPECT_EQ(nodes, Tree::SelectedNodesT{member->GetNode()});
    EXPECT_TRUE(member->GetNode()->ReadFlag(TreeNode::FlagSelected));
    EXPECT_TRUE(member->IsSelected());
    EXPECT_FALSE(group->GetNode()->ReadFlag(TreeNode::FlagSelected));
    EXPECT_FALSE(group->IsSelected());

    // Without the folder the counter still moves on.
    m_Tree->RemoveNode(*m_Selections);
    brick->GetNode()->RaiseFlag(TreeNode::FlagSelected);
    EXPECT_EQ(SaveSelection(*m_Tree, m_Level, m_Saved), nullptr);
    EXPECT_EQ(m_Level.Data.Uids[UidSelection], 6);
}

TEST_F(SelectionsTest, WrittenAndReadBackThroughTheLevelFile) {
    const auto first = AddImage(L"twin");
    const auto second = AddImage(L"twin");
    const auto other = AddImage(L"other");
    CSelection* selection = nullptr;
    {
        LevelData data;
        data.Selections.push_back({L"a<b&c", {L"other", L"gone", L"twin"}});
        data.Selections.push_back({L"empty", {}});
        LoadSelections(data.Selections, m_List, *m_Tree, m_Saved);
        ASSERT_EQ(m_Saved.size(), 2u);
        selection = m_Saved[0].get();
    }
    EXPECT_EQ(selection->GetControls(), (CSelection::Controls{other.get(), first.get()}));
    EXPECT_EQ(selection->GetNode()->GetText(), L"a<b&c");
    EXPECT_EQ(selection->GetNode()->GetParent(), m_Selections);
    EXPECT_EQ(m_Log.FindRecords(L"lua", L"gone").size(), 1u);

    LevelData data;
    WriteSelections(*m_Tree, data.Selections);
    const std::string text = WriteLevel(data);
    EXPECT_NE(
        text.find("<selection id=\"a&lt;b&amp;c\" >\n<o id=\"other\" />\n<o id=\"twin\" />\n</selection>\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("<selection id=\"empty\" />\n"), std::string::npos) << text;

    const LevelData read = ReadLevel(text);
    ASSERT_EQ(read.Selections.size(), 2u);
    EXPECT_EQ(read.Selections[0].Name, L"a<b&c");
    EXPECT_EQ(read.Selections[0].Ids, (std::vector<std::wstring>{L"other", L"twin"}));
    (void)second;
}

TEST_F(SelectionsTest, DeletedControlsLeaveEverySelection) {
    const auto brick = AddImage(L"brick 1");
    const auto group = AddGroup(L"group 1");
    const auto member = AddMember(*group, L"image 1");
    const auto kept = AddImage(L"image 2");
    m_Saved.push_back(new CSelection(nullptr, {brick.get(), kept.get(), brick.get()}));
    m_Saved.push_back(new CSelection(nullptr, {member.get(), brick.get(), group.get(), kept.get()}));

    ForgetControls(m_Saved, {brick.get()});
    EXPECT_EQ(m_Saved[0]->GetControls(), (CSelection::Controls{kept.get()}));
    ForgetControls(m_Saved, {group.get()});  // its members go with it
    EXPECT_EQ(m_Saved[1]->GetControls(), (CSelection::Controls{kept.get()}));
    ForgetLayer(m_Saved, *m_Layer);
    EXPECT_TRUE(m_Saved[0]->GetControls().empty());
    EXPECT_TRUE(m_Saved[1]->GetControls().empty());

    // A removed selection leaves the list and the tree.
    CSelection* saved = nullptr;
    LoadSelections({{L"s", {}}}, m_List, *m_Tree, m_Saved);
    saved = m_Saved.back().get();
    RemoveSelection(*m_Tree, m_Saved, *saved);
    EXPECT_EQ(m_Saved.size(), 2u);
    EXPECT_EQ(m_Selections->GetFirstChild(), nullptr);
}

}  // namespace
}  // namespace tarn::le::test
