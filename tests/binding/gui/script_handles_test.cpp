// brio.gui handles that scripts keep or feed with hostile values: selected-node lists holding
// removed nodes, ranges given backwards, numbers that name no enumerator, non-const queries.
#include <gtest/gtest.h>

#include "tests/binding/gui/gui_fixture.h"

namespace brio::gui::test {
namespace {

class ScriptHandlesTest : public GuiBindingTest {
protected:
    ScriptHandlesTest() {
        EXPECT_EQ(Run(R"(
            img = brio.graphics.CImage(nil)
            tree = brio.gui.CTreeWidget()
            leaf = tree.AddNode(img, 'leaf', 0, 0)
            leaf.RaiseFlag(1)
            S = brio.gui.CTreeWidget.SelectedNodesT
            list = S()
            tree.GetSelectedNodes(list)
        )"),
                  "");
    }
};

TEST_F(ScriptHandlesTest, ARemovedNodeIsRefusedByEveryAccessOfTheSelectedList) {
    ASSERT_EQ(Eval("list.front().GetText()"), "leaf");
    ASSERT_EQ(Run("tree.RemoveNode(leaf) leaf = nil collectgarbage()"), "");
    const char* const reads[] = {
        "list.front()",          "list.back()",           "list.at(0)",
        "__const(list).front()", "__const(list).back()",  "__const(list).at(0)",
        "list.begin().value",    "list.rbegin().value",   "(list._end() - 1).value",
        "__const(list).begin().value", "__const(list).rbegin().value",
    };
    for (const char* read : reads) EXPECT_NE(Run("local n = " + std::string(read)), "") << read;
    EXPECT_EQ(Eval("list.size()"), "1");  // the address itself stays, unread
}

TEST_F(ScriptHandlesTest, AChildIteratorKeptAcrossTheRemovalOfItsChildIsAtItsEnd) {
    // RemoveWidget marks the child; the parent's next update takes it out of the list.
    const char* const removals[] = {"parent.RemoveWidget(a)", "parent.RemoveAllWidgets()"};
    for (const char* removal : removals) {
        ASSERT_EQ(Run("parent = ProbeWidget('p') a = ProbeWidget('a') parent.AddWidget(a) it = parent.GetWidgets()"),
                  "");
        ASSERT_EQ(Run(std::string(removal) + " a = nil"), "") << removal;
        Native<ProbeWidget>("parent")->RemoveDeadWidgets();
        Collect();
        const Case cases[] = {
            {"it.IsEnd()", "true"},
            {"it.Get().get()", "nil"},
            {"(function() it.Next() return it.IsEnd() end)()", "true"},
        };
        ExpectAll(cases);
    }
    // Removing another child leaves the walk where it was (a later child of the same layer comes first).
    ASSERT_EQ(Run("parent = ProbeWidget('p') parent.AddWidget(ProbeWidget('a')) parent.AddWidget(ProbeWidget('b'))\n"
                  "it = parent.GetWidgets() parent.RemoveWidget(parent.GetWidget('a').get())"),
              "");
    Native<ProbeWidget>("parent")->RemoveDeadWidgets();
    Collect();
    EXPECT_EQ(Eval("it.Get().get().GetId()"), "b");
}

TEST_F(ScriptHandlesTest, RangesMustRunForwardsInsideTheirList) {
    ASSERT_EQ(Run("l = S(3)"), "");
    for (const char* bad : {"l.erase(l._end(), l.begin())", "l.erase(l.begin() + 2, l.begin() + 1)",
                            "l.erase(l.begin(), S(3)._end())", "l.assign(l._end(), l.begin())",
                            "l.insert(l.begin(), l._end(), l.begin())"})
        EXPECT_TRUE(Fails(bad)) << bad;
    EXPECT_EQ(Eval("l.size()"), "3");
    EXPECT_EQ(Eval("(function() l.erase(l.begin() + 1, l._end()) return l.size() end)()"), "1");
}

TEST_F(ScriptHandlesTest, ANumberNamingNoEnumeratorMatchesNoEnumerationParameter) {
    ASSERT_EQ(Run(R"(
        label = brio.gui.CLabelWidget()
        button = brio.gui.CButtonWidget(img, nil, 'b', 0, 0)
        edit = brio.gui.CEditWidget(img, img, '', nil, brio.gui.FloatInsets(), 'e', 0, 0)
        lst = brio.gui.CListWidget(img, nil, nil, 'l', 0, 0)
        window = brio.gui.CWindow()
        color = brio.graphics.Color()
        at = brio.misc.IntVector(1, 1)
    )"),
              "");
    struct Call {
        const char* good;  // the last enumerator
        const char* bad;   // one past it, or far outside
    };
    const Call calls[] = {
        {"label.SetJustifications(1, 1)", "label.SetJustifications(2147483647, 0)"},
        {"label.SetJustifications(-1, -1)", "label.SetJustifications(0, -2)"},
        {"edit.SetTextJustification(1)", "edit.SetTextJustification(2)"},
        {"button.SetLabelColor(3, color)", "button.SetLabelColor(4, color)"},
        {"button.SetLabelColor(0, color)", "button.SetLabelColor(0.5, color)"},
        {"edit.SetEditColors(2, color)", "edit.SetEditColors(-1, color)"},
        {"lst.SetListColors(3, color)", "lst.SetListColors(4, color)"},
        {"window.SuperOnMouseDown(at, 2, 0, false)", "window.SuperOnMouseDown(at, 3, 0, false)"},
        {"window.SuperOnMouseUp(at, 2, 0, false)", "window.SuperOnMouseUp(at, -2147483648, 0, false)"},
    };
    for (const Call& call : calls) {
        EXPECT_EQ(Run(call.good), "") << call.good;
        const std::string refused = Run(call.bad);
        EXPECT_NE(refused.find("candidates are"), std::string::npos) << call.bad << ": " << refused;
        EXPECT_NE(refused.find("Caused by: no one can be used."), std::string::npos) << call.bad;
    }
}

TEST_F(ScriptHandlesTest, TheTreesScrollValueIsANonConstQuery) {
    EXPECT_EQ(Eval("tree.GetScrollValue(true)"), "0");
    EXPECT_NE(Run("__const(tree).GetScrollValue(true)"), "");
}

}  // namespace
}  // namespace brio::gui::test
