// brio.gui: the tree widget and its nodes from scripts.
#include <gtest/gtest.h>

#include "tests/binding/gui/gui_fixture.h"

namespace brio::gui::test {
namespace {

class TreeBindingTest : public GuiBindingTest {
protected:
    TreeBindingTest() {
        EXPECT_EQ(Run(R"(
            img = brio.graphics.CImage(nil)
            tree = brio.gui.CTreeWidget()
            group = tree.AddNode(img, 'group', 1, 10)
            group.RaiseFlag(group.FlagGroup)
            leaf = tree.AddNode(img, 'leaf', group, 2, 20)
            other = tree.AddNode(img, 'other', 3, 30)
        )"),
                  "");
    }
};

TEST_F(TreeBindingTest, NodesWalkAndCarryTheirData) {
    const Case cases[] = {
        {"tree.GetFirstNode().GetText()", "group"},
        {"tree.GetFirstNode().GetNextSibling().GetText()", "other"},
        {"other.GetPrevSibling().GetText()", "group"},
        {"group.GetFirstChild().GetText()", "leaf"},
        {"leaf.GetParent().GetText()", "group"},
        {"leaf.GetFirstChild()", "nil"},
        {"leaf.GetUserType() .. ' ' .. leaf.GetUserData()", "2 20"},
        {"tree.FindNodeByUserData(30).GetText()", "other"},
        {"tree.FindNodeByUserData(99)", "nil"},
        {"group.ReadFlag(brio.gui.CTreeWidget.CNode.FlagGroup)", "true"},
        {"tree.EventNodeAdded .. tree.EventOnNodeSelection", "06"},
    };
    ExpectAll(cases);
    ASSERT_EQ(Run("leaf.SetUserData(-5) leaf.SetText('renamed') leaf.ClearFlag(1)"), "");
    EXPECT_EQ(Eval("tree.FindNodeByUserData(-5).GetText()"), "renamed");
}

TEST_F(TreeBindingTest, FindNodeByPosWritesTheRowOfTheNodeFound) {
    ASSERT_EQ(Run("tree.SetSize(200, 200) tree.UpdateNodes() row = brio.misc.FloatRect(7, 7, 7, 7)"), "");
    EXPECT_EQ(Eval("tree.FindNodeByPos(brio.misc.FloatVector(5, 1), row).GetText()"), "group");
    EXPECT_EQ(Eval("row.Y"), "0");
    EXPECT_EQ(Eval("row.Height > 0"), "true");
    EXPECT_EQ(Eval("tree.FindNodeByPos(brio.misc.FloatVector(5, 190), row)"), "nil");
}

TEST_F(TreeBindingTest, NodeAndMoveEdgeCases) {
    EXPECT_EQ(Eval("tree.AddNode(img, 'child', leaf, 0, 0)"), "nil");
    EXPECT_EQ(Eval("tree.MoveNode(other, group, leaf)"), "true");
    EXPECT_EQ(Eval("leaf.GetNextSibling().GetText()"), "other");
    EXPECT_EQ(Eval("tree.MoveNode(other, nil, nil)"), "true");
    EXPECT_EQ(Eval("tree.GetFirstNode().GetText()"), "other");
    EXPECT_EQ(Run("tree.RemoveNode(group) tree.Clear() tree.Clear()"), "");
    EXPECT_EQ(Eval("tree.GetFirstNode()"), "nil");
}

}  // namespace
}  // namespace brio::gui::test
