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

class TreeHandlerTest : public TreeBindingTest {
protected:
    TreeHandlerTest() {
        corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr>(m_Lua.GetLuaState(), &m_Lua, &m_Lua);
        lua_setglobal(m_Lua.GetLuaState(), "state");
        EXPECT_EQ(Run(R"(
            app = {tree = {calls = ''}}
            function app.tree.OnEvent(t, event, node, other)
                app.tree.calls = app.tree.calls .. event .. ' ' .. tostring(node.GetText()) .. ' ' ..
                                 (other and tostring(other.GetText()) or 'nil') .. ';'
                if event == t.EventCheckNodeParent then return answer end
                return true
            end
            tree.SetEventHandler(state, 'app.tree.OnEvent')
        )"),
                  "");
    }
};

TEST_F(TreeHandlerTest, AnswersConvertAsBooleans) {
    struct Answer {
        const char* value;
        const char* moved;
        const char* report;
    };
    const Answer answers[] = {
        {"0.5", "false", ""},
        {"-1", "true", ""},
        {"true", "true", ""},
        {"'yes'", "false", "CallLuaFunction: return value can't be converted to desired type."},
    };
    for (const Answer& a : answers) {
        ASSERT_EQ(Run(std::string("answer = ") + a.value), "");
        EXPECT_EQ(Run("moved = tree.MoveNode(other, group, nil)"), a.report) << a.value;
        EXPECT_EQ(Eval("moved"), a.moved) << a.value;
        ASSERT_EQ(Run("answer = true tree.MoveNode(other, nil, group)"), "");
    }
}

TEST_F(TreeHandlerTest, CallsComeInOrderAndANilNameRemovesTheHandler) {
    ASSERT_EQ(Run("answer = true app.tree.calls = '' tree.MoveNode(other, group, leaf)"), "");
    // The former parent of a top-level node is the hidden root, whose text is empty.
    EXPECT_EQ(Eval("app.tree.calls"), "3 other group;1 other ;");
    ASSERT_EQ(Run("app.tree.calls = '' tree.SetEventHandler(state, nil) tree.MoveNode(other, nil, nil)"), "");
    EXPECT_EQ(Eval("app.tree.calls"), "");
}

TEST_F(TreeHandlerTest, AHandlerOfAGoneStateAnswersFalse) {
    auto* other = new lua::CLua(L"", false);
    lua::RegisterEngineBindings(*other);
    corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr>(m_Lua.GetLuaState(), &m_Lua, other);
    lua_setglobal(m_Lua.GetLuaState(), "gone");
    ASSERT_EQ(Run("tree.SetEventHandler(gone, 'app.tree.OnEvent') gone = nil"), "");
    delete other;
    EXPECT_EQ(Eval("tree.MoveNode(other, group, nil)"), "false");
}

}  // namespace
}  // namespace brio::gui::test
