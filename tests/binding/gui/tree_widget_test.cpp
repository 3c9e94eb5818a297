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

// Positions in a node's text live exactly as long as the node.
TEST_F(TreeBindingTest, PositionsInARemovedNodesTextAreRefused) {
    ASSERT_EQ(Run("first, last = leaf.GetText().begin(), leaf.GetText().rbegin() second = first + 1"), "");
    EXPECT_EQ(Eval("first.value .. last.value .. second.value"), "lfe");
    ASSERT_EQ(Run("tree.RemoveNode(group) collectgarbage()"), "");
    for (const char* stale : {"local x = first.value", "local x = last.value", "local x = second.value",
                              "second.dec()", "local x = first < second"})
        EXPECT_NE(Run(stale).find("the object is gone"), std::string::npos) << stale;
}

TEST_F(TreeBindingTest, SelectedNodesFillAndWalkAsADeque) {
    ASSERT_EQ(Run(R"(
        S = brio.gui.CTreeWidget.SelectedNodesT
        other.RaiseFlag(1) leaf.RaiseFlag(1)
        list = S(2)
        tree.GetSelectedNodes(list)
    )"),
              "");
    const Case cases[] = {
        // a non-empty list is refilled, in pre-order
        {"list.size() .. tostring(list.front().GetText()) .. tostring(list.back().GetText())", "2leafother"},
        {"S().empty()", "true"},
        {"(function() local l = S() return l.begin() == l._end() end)()", "true"},
        {"S(3).at(0)", "nil"},
        {"S(3).size()", "3"},
        {"list.rbegin().value.GetText()", "other"},
        {"(list.rbegin() + 1).value.GetText()", "leaf"},
        {"list.begin() < list._end()", "true"},
        {"list._end() <= list.begin()", "false"},
        {"(function() local l = S() return l.begin() <= l._end() end)()", "true"},
        {"(list._end() - 2).value.GetText()", "leaf"},
        {"list.max_size()", "4294967295"},
        {"(function() local l = S(2, leaf) l.push_back(nil) return l.size() .. tostring(l.at(1).GetText()) end)()", "3leaf"},
        {"(function() local l = S() l.assign(list.rbegin(), list.rend()) return l.front().GetText() end)()",
         "other"},
        {"(function() local l = S(list) l.resize(4, nil) l.erase(l.begin()) return l.size() end)()", "3"},
    };
    ExpectAll(cases);
}

TEST_F(TreeBindingTest, SelectedNodesRefuseBadAccess) {
    ASSERT_EQ(Run("S = brio.gui.CTreeWidget.SelectedNodesT"), "");
    for (const char* bad : {"S(2).at(2)", "S().front()", "S().back()", "S().pop_back()",
                            "local l = S(1) l.erase(l._end())"})
        EXPECT_TRUE(Fails(bad)) << bad;
    ASSERT_EQ(Run("l = S(1) l.begin().value = leaf"), "");
    EXPECT_EQ(Eval("l.front().GetText()"), "leaf");
    EXPECT_EQ(Run("__const(l).begin().value = other"),
              "FreePropertyClass::PerformNewIndexOperator: can't assign - no setter available.\n");
    EXPECT_EQ(Eval("__const(l).at(0).GetText()"), "leaf");
}

TEST_F(TreeBindingTest, SelectedNodesCountsPastTheScriptBoundAreRefused) {
    ASSERT_EQ(Run("S = brio.gui.CTreeWidget.SelectedNodesT l = S(2)"), "");
    // A number given for the list to fill would be made into a list of that many nodes first.
    for (const char* code : {"S(4294967295)", "S(1e308, leaf)", "l.assign(4294967295, leaf)", "l.resize(1e308, nil)",
                             "l.insert(l.begin(), 4294967295, leaf)", "tree.GetSelectedNodes(4294967295)",
                             "tree.GetSelectedNodes(1e308)", "S(1048577)"})
        EXPECT_TRUE(Fails(code)) << code;
    EXPECT_EQ(Eval("l.size()"), "2");
    EXPECT_EQ(Run("tree.GetSelectedNodes(3)"), "");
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

TEST_F(TreeHandlerTest, NamesErrorsAndSeparateStates) {
    // A part of the dotted name is a string key: a number key in the middle is not found.
    ASSERT_EQ(Run("app[1] = {OnEvent = app.tree.OnEvent} tree.SetEventHandler(state, 'app.1.OnEvent')"), "");
    EXPECT_EQ(Run("moved = tree.MoveNode(other, group, nil)"),
              "CallLuaFunction: error - can't find function app.1.OnEvent.");
    EXPECT_EQ(Eval("moved"), "false");
    // An error value is converted like an answer.
    ASSERT_EQ(Run("function app.fails(t, e) if e == t.EventCheckNodeParent then error(failure) end return true end "
                  "tree.SetEventHandler(state, 'app.fails')"),
              "");
    ASSERT_EQ(Run("failure = {}"), "");
    EXPECT_EQ(Run("moved = tree.MoveNode(other, group, nil)"),
              "CallLuaFunction: return value can't be converted to desired type.");
    EXPECT_EQ(Eval("moved"), "false");
    ASSERT_EQ(Run("failure = true"), "");
    EXPECT_EQ(Eval("tree.MoveNode(other, group, nil)"), "true");

    // Two trees with handlers in two states each call only their own; replacing one keeps the other.
    lua::CLua second(L"", false);
    lua::RegisterEngineBindings(second);
    ASSERT_EQ(luaL_dostring(second.GetLuaState(), "calls = 0 function h() calls = calls + 1 return true end"), 0);
    corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr>(m_Lua.GetLuaState(), &m_Lua, &second);
    lua_setglobal(m_Lua.GetLuaState(), "second");
    ASSERT_EQ(Run(R"(
        calls = 0 function h() calls = calls + 1 return true end
        tree2 = brio.gui.CTreeWidget()
        a = tree2.AddNode(img, 'a', 0, 0) b = tree2.AddNode(img, 'b', 0, 0) a.RaiseFlag(a.FlagGroup)
        tree.SetEventHandler(state, 'h') tree2.SetEventHandler(second, 'h')
        tree2.MoveNode(b, a, nil)
        tree.MoveNode(leaf, nil, nil)
    )"),
              "");
    lua_getglobal(second.GetLuaState(), "calls");
    const int secondCalls = static_cast<int>(lua_tointeger(second.GetLuaState(), -1));
    lua_pop(second.GetLuaState(), 1);
    EXPECT_EQ(secondCalls, 2);  // check and move of tree2
    EXPECT_EQ(Eval("calls"), "2");
    ASSERT_EQ(Run("tree.SetEventHandler(state, nil) tree2.MoveNode(b, nil, nil) tree.MoveNode(leaf, group, nil)"), "");
    EXPECT_EQ(Eval("calls"), "2");
    ASSERT_EQ(Run("tree2.SetEventHandler(state, nil)"), "");
}

TEST_F(TreeHandlerTest, AStateWithoutTheTreeClassesIsNotCalled) {
    lua::CLua bare(L"", false);
    ASSERT_EQ(luaL_dostring(bare.GetLuaState(), "called = false function h() called = true return true end"), 0);
    corvid::impl::CreateCustomLuaVariable<corvid::impl::ByPtr>(m_Lua.GetLuaState(), &m_Lua, &bare);
    lua_setglobal(m_Lua.GetLuaState(), "bare");
    ASSERT_EQ(Run("tree.SetEventHandler(bare, 'h')"), "");
    EXPECT_NE(Run("moved = tree.MoveNode(other, group, nil)").find("can't find GenericClass for"), std::string::npos);
    EXPECT_EQ(Eval("moved"), "false");
    lua_getglobal(bare.GetLuaState(), "called");
    EXPECT_FALSE(lua_toboolean(bare.GetLuaState(), -1));
    lua_pop(bare.GetLuaState(), 1);
    ASSERT_EQ(Run("tree.SetEventHandler(state, nil)"), "");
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
