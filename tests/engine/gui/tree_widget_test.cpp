// The tree widget under synthetic input: a small tree of two groups and four leaves, laid out in
// rows of 10 pixels with an indentation step of 10, icons 8 pixels wide and texts of the two-glyph
// font; a recording event handler whose answers each test chooses.
#include "engine/gui/tree_widget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/scroll_widget.h"
#include "engine/gui/time_line_widget.h"
#include "engine/gui/widget_factory.h"
#include "tests/engine/gui/gui_content.h"

namespace brio::gui {
namespace {

using misc::Vector;
using B = CBaseWidget;
using Node = CTreeWidget::CNode;

/// Records the child actions that reach it.
class Parent : public CWidget {
public:
    void OnChildAction(const std::wstring& event, CWidget*) override { actions.push_back(event); }
    std::vector<std::wstring> actions;
};

std::wstring Name(const Node* node) {
    if (!node) return L"null";
    return node->GetParent() || !node->GetText().empty() ? node->GetText() : L"root";
}

class TreeTest : public test_content::GuiContent {
protected:
    void SetUp() override {
        GuiContent::SetUp();
        LoadPictures({{"icon", 8, 8, [](int) { return test_content::Red; }},
                      {"sel", 4, 4, [](int) { return test_content::Blue; }},
                      {"open", 6, 6, [](int) { return test_content::Green; }},
                      {"shut", 6, 6, [](int) { return test_content::Yellow; }}});
        auto description = Parse(R"(<tree_widget id="object_tree" width="100" height="60" row_height="10"
            indent="10" font="small" selection_image="sel" mark_expanded="open" mark_collapsed="shut"/>)");
        tree = new CTreeWidget();
        tree->Load(description->GetFirstChild(), core::CSettingsGroup::GetEmptyGroup());
        parent.AddWidget(tree);
        const graphics::CImage icon(L"icon");
        // Rows: 0 "a" (open group), 1 "ab", 2 "ba", 3 "b" (closed group holding "aa"), 4 "bb".
        g1 = tree->AddNode(icon, L"a", nullptr, 1, 10);
        g1->RaiseFlag(Node::FlagGroup | Node::FlagExpanded);
        n1 = tree->AddNode(icon, L"ab", g1, 2, 11);
        n2 = tree->AddNode(icon, L"ba", g1, 2, 12);
        g2 = tree->AddNode(icon, L"b", nullptr, 1, 20);
        g2->RaiseFlag(Node::FlagGroup);
        n3 = tree->AddNode(icon, L"aa", g2, 2, reinterpret_cast<std::intptr_t>(&parent));
        n4 = tree->AddNode(icon, L"bb", nullptr, 2, 30);
        tree->LayoutNodes();
        tree->SetEventHandler(CTreeWidget::EventHandler(
            [this](CTreeWidget&, const CTreeWidget::Events e, Node& n, Node* other) {
                events.push_back(std::to_wstring(e) + L" " + Name(&n) + L" " + Name(other));
                return answer ? answer(e, n) : true;
            }));
    }
    void TearDown() override {
        parent.RemoveAllWidgets();
        tree.reset();
        GuiContent::TearDown();
    }

    /// A point on a part of a shown row: the expand mark, the icon or the text.
    static Vector<int> MarkOf(int row, int depth) { return {depth * 10 + 5, row * 10 + 5}; }
    static Vector<int> IconOf(int row, int depth) { return {depth * 10 + 14, row * 10 + 5}; }
    static Vector<int> TextOf(int row, int depth) { return {depth * 10 + 20, row * 10 + 5}; }
    std::wstring Selected() {
        CTreeWidget::SelectedNodesT nodes;
        tree->GetSelectedNodes(nodes);
        std::wstring names;
        for (const Node* n : nodes) names += (names.empty() ? L"" : L" ") + n->GetText();
        return names;
    }
    std::wstring Children(Node* group) {
        std::wstring names;
        for (Node* n = group->GetFirstChild(); n; n = n->GetNextSibling())
            names += (names.empty() ? L"" : L" ") + n->GetText();
        return names;
    }
    std::wstring Events() {
        std::wstring all;
        for (const std::wstring& e : events) all += (all.empty() ? L"" : L"; ") + e;
        events.clear();
        return all;
    }
    void Press(const Vector<int>& p, int keys = 0) {
        for (bool broadcast : {false, true}) parent.OnMouseDown(p, B::LeftButton, keys, broadcast);
    }
    void Release(const Vector<int>& p) {
        for (bool broadcast : {false, true}) parent.OnMouseUp(p, B::LeftButton, 0, broadcast);
    }

    Parent parent;
    boost::intrusive_ptr<CTreeWidget> tree;
    Node *g1 = nullptr, *n1 = nullptr, *n2 = nullptr, *g2 = nullptr, *n3 = nullptr, *n4 = nullptr;
    std::vector<std::wstring> events;
    std::function<bool(CTreeWidget::Events, Node&)> answer;
};

TEST(Tree, FactoryMakesAnEmptyTree) {
    RegisterWidgetTypes();
    const std::unique_ptr<CWidget> made(GetWidgetFactory().CreateObject(L"tree_widget"));
    auto* tree = dynamic_cast<CTreeWidget*>(made.get());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->GetId(), L"");
    EXPECT_EQ(tree->GetBroadcastMask(), BroadcastOnMouseUp);
    EXPECT_EQ(tree->GetFirstNode(), nullptr);
    const std::unique_ptr<CWidget> timeLine(GetWidgetFactory().CreateObject(L"time_line_widget"));
    EXPECT_NE(dynamic_cast<CTimeLineWidget*>(timeLine.get()), nullptr);
}

TEST_F(TreeTest, AddNodeNeedsAGroupAndANullParentIsTheTopLevel) {
    EXPECT_EQ(tree->AddNode(graphics::CImage(), L"x", n1, 0, 0), nullptr);  // "ab" is no group
    EXPECT_EQ(Events(), L"");
    Node* top = tree->AddNode(graphics::CImage(), L"x", nullptr, 7, 40);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Events(), L"0 x null");
    EXPECT_EQ(Name(top->GetParent()), L"root");
    EXPECT_EQ(top->GetPrevSibling(), n4);
    EXPECT_EQ(tree->GetFirstNode(), g1);
    EXPECT_EQ(top->GetUserType(), 7);
    EXPECT_EQ(tree->GetShownCount(), 6u);
}

TEST_F(TreeTest, MoveNodeAsksThenMovesAndRefusesWhatWouldBreakTheTree) {
    // A top-level node: the handler hears null for the top level, then the hidden root as former parent.
    EXPECT_TRUE(tree->MoveNode(*n4, nullptr, nullptr));
    EXPECT_EQ(Events(), L"3 bb null; 1 bb root");
    EXPECT_EQ(tree->GetFirstNode(), n4);

    answer = [](CTreeWidget::Events e, Node&) { return e != CTreeWidget::EventCheckNodeParent; };
    EXPECT_FALSE(tree->MoveNode(*n4, g1, n2));
    EXPECT_EQ(Events(), L"3 bb a");
    EXPECT_EQ(tree->GetFirstNode(), n4);

    answer = nullptr;
    struct Case {
        const char* what;
        Node* node;
        Node* parent;
        Node* sibling;
    };
    const Case refused[] = {
        {"into its own subtree", g1, g1, nullptr},  {"below its own child", g1, n1, nullptr},
        {"into a leaf", n4, n1, nullptr},           {"after a node of another parent", n4, g1, n3},
        {"to the place it has", n1, g1, nullptr},   {"after itself", n2, g1, n2},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(tree->MoveNode(*c.node, c.parent, c.sibling)) << c.what;
        Events();
    }
    EXPECT_EQ(Children(g1), L"ab ba");
    EXPECT_FALSE(tree->MoveNode(*g1->GetParent(), g2, nullptr));  // the hidden root, after asking
    EXPECT_EQ(Events(), L"3 root b");

    EXPECT_TRUE(tree->MoveNode(*n1, g2, n3));
    EXPECT_EQ(Events(), L"3 ab b; 1 ab a");
    EXPECT_EQ(Children(g2), L"aa ab");

    // Nodes of another tree are refused with a log line, before the handler is asked.
    CTreeWidget other;
    Node* stranger = other.AddNode(graphics::CImage(), L"s", nullptr, 0, 0);
    log.Clear();
    EXPECT_FALSE(tree->MoveNode(*stranger, nullptr, nullptr));
    EXPECT_FALSE(tree->MoveNode(*n4, nullptr, stranger));
    tree->RemoveNode(*stranger);
    EXPECT_EQ(Events(), L"");
    EXPECT_EQ(log.FindRecords(L"gui", L"another tree").size(), 3u);
    EXPECT_EQ(other.GetFirstNode(), stranger);
}

TEST_F(TreeTest, NodesTheHandlerRemovesWhileAskedAreNeitherMovedNorReturned) {
    // A fresh group "g" holding "s" and a top-level "n" for each case; "n" is moved after "s".
    enum Removed { Group, Sibling, Moved, All };
    for (const Removed removed : {Group, Sibling, Moved, All}) {
        Node* group = tree->AddNode(graphics::CImage(), L"g", nullptr, 0, 0);
        group->RaiseFlag(Node::FlagGroup);
        Node* sibling = tree->AddNode(graphics::CImage(), L"s", group, 0, 0);
        Node* moved = tree->AddNode(graphics::CImage(), L"n", nullptr, 0, 0);
        answer = [&](CTreeWidget::Events e, Node&) {
            if (e != CTreeWidget::EventCheckNodeParent) return true;
            if (removed == All)
                tree->Clear();
            else
                tree->RemoveNode(removed == Group ? *group : removed == Sibling ? *sibling : *moved);
            return true;
        };
        EXPECT_FALSE(tree->MoveNode(*moved, group, sibling)) << removed;
        answer = nullptr;
        if (removed == Sibling) {
            EXPECT_EQ(Children(group), L"");
        } else if (removed == Group) {
            EXPECT_EQ(moved->GetParent(), tree->GetFirstNode()->GetParent());
        }
    }
    answer = [this](CTreeWidget::Events e, Node& n) {
        if (e == CTreeWidget::EventNodeAdded) tree->RemoveNode(n);
        return true;
    };
    EXPECT_EQ(tree->AddNode(graphics::CImage(), L"x", nullptr, 0, 0), nullptr);
    EXPECT_EQ(tree->GetFirstNode(), nullptr);
    // The handler lets the tree go while a node is added: the tree ends once the call is done, and
    // the call returns no node of it.
    answer = [this](CTreeWidget::Events, Node&) {
        parent.RemoveAllWidgets();
        tree.reset();
        return true;
    };
    CTreeWidget* const alone = tree.get();
    EXPECT_EQ(alone->AddNode(graphics::CImage(), L"y", nullptr, 0, 0), nullptr);
}

TEST_F(TreeTest, RemoveAndClear) {
    tree->RemoveNode(*g1->GetParent());  // the hidden root: nothing
    EXPECT_EQ(Events(), L"");
    EXPECT_EQ(tree->GetShownCount(), 5u);

    std::wstring seen;
    answer = [&](CTreeWidget::Events, Node& n) {
        seen = n.GetText() + L" under " + Name(n.GetParent()) + L", " + std::to_wstring(tree->GetShownCount());
        return true;
    };
    tree->RemoveNode(*g1);  // still valid during the call, already out of the laid-out tree
    EXPECT_EQ(Events(), L"2 a null");
    EXPECT_EQ(seen, L"a under null, 2");
    EXPECT_EQ(tree->GetFirstNode(), g2);

    tree->Clear();
    EXPECT_EQ(Events(), L"");
    EXPECT_EQ(tree->GetFirstNode(), nullptr);
    EXPECT_EQ(tree->GetShownCount(), 0u);
    EXPECT_NE(tree->AddNode(graphics::CImage(), L"x", nullptr, 0, 0), nullptr);  // the new root is a group
}

TEST_F(TreeTest, SelectionListsAndLookUps) {
    n3->RaiseFlag(Node::FlagSelected);  // inside the collapsed group
    g1->RaiseFlag(Node::FlagSelected);
    CTreeWidget::SelectedNodesT nodes{n4, n4};
    tree->GetSelectedNodes(nodes);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], g1);
    EXPECT_EQ(nodes[1], n3);

    EXPECT_EQ(tree->FindNodeByUserData(reinterpret_cast<std::intptr_t>(&parent)), n3);
    EXPECT_EQ(tree->FindNodeByUserData(12), n2);
    EXPECT_EQ(tree->FindNodeByUserData(99), nullptr);

    tree->UpdateNodes();  // opens "b" for its selected child
    EXPECT_TRUE(g2->ReadFlag(Node::FlagExpanded));
    EXPECT_EQ(tree->GetShownCount(), 6u);
    tree->ClearSelection();
    EXPECT_EQ(Selected(), L"");
    EXPECT_EQ(Events(), L"");

    // RaiseFlag sets only when none of the bits is set; ClearFlag clears all when any is.
    n4->RaiseFlag(Node::FlagSelected);
    n4->RaiseFlag(Node::FlagSelected | Node::FlagExpanded);
    EXPECT_EQ(n4->GetFlags(), Node::FlagSelected);
    n4->ClearFlag(Node::FlagSelected | Node::FlagExpanded);
    EXPECT_EQ(n4->GetFlags(), 0);
}

TEST_F(TreeTest, ScrollToNodeAndFindNodeByPos) {
    struct Scroll {
        Node* node;
        float horizontal, vertical;
    };
    const Scroll scrolls[] = {{n4, 0, 10}, {n1, 10, 0}, {g1, 0, 0}};
    for (const Scroll& s : scrolls) {
        tree->ScrollToNode(*s.node);
        EXPECT_EQ(tree->GetScrollValue(false), s.horizontal) << Name(s.node);
        EXPECT_EQ(tree->GetScrollValue(true), s.vertical) << Name(s.node);
    }
    tree->SetScrollValue(true, -5);
    EXPECT_EQ(tree->GetScrollValue(true), 0);

    tree->SetScrollValue(true, 10);
    tree->SetScrollValue(false, 5);
    struct Find {
        Vector<float> point;
        Node* node;
        float x, y;
    };
    const Find finds[] = {
        {{20, 5}, n1, 5, 0},    // row 1 is on top now; its indentation step starts at 10 - 5
        {{6, 5}, n1, 5, 0},     // on its expand place
        {{4, 5}, nullptr, 0, 0},  // left of its row
        {{10, 35}, n4, -5, 30},
        {{10, 45}, nullptr, 0, 0},  // below the last row
        {{90, 5}, nullptr, 0, 0},   // right of its text
    };
    for (const Find& f : finds) {
        Node* found = n2;
        misc::Rect<float> row(1, 1, 1, 1);
        tree->FindNodeByPos(f.point, found, row);
        EXPECT_EQ(found, f.node) << f.point.x << "," << f.point.y;
        EXPECT_EQ(row.x, f.x) << f.point.x << "," << f.point.y;
        EXPECT_EQ(row.y, f.y) << f.point.x << "," << f.point.y;
        if (!f.node) {
            EXPECT_EQ(row.width, 0);
        }
    }
}

TEST_F(TreeTest, AVerticalScrollBarBoundsTheScrollAndTakesItsPresses) {
    auto description = Parse(R"(<tree_widget width="100" height="30" row_height="10" indent="10" font="small">
        <vertical_scroll width="8" height="30" back_image="grey" thumb_image="white"/></tree_widget>)");
    parent.RemoveAllWidgets();
    tree = new CTreeWidget();
    tree->Load(description->GetFirstChild(), core::CSettingsGroup::GetEmptyGroup());
    parent.AddWidget(tree);
    CScrollWidget* bar = tree->GetScrollBar(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(tree->GetScrollBar(false), nullptr);
    EXPECT_EQ(bar->GetOffset(), Vector<float>(92, 0));
    for (int i = 0; i < 5; ++i) tree->AddNode(graphics::CImage(), L"ab", nullptr, 0, i);
    EXPECT_EQ(bar->GetMaxValue(), 50);  // five rows, three of them in view
    EXPECT_EQ(bar->GetPageSize(), 30);
    struct Case {
        float set;
        float value;
    };
    const Case cases[] = {{100, 20}, {-5, 0}, {15, 15}};
    for (const Case& c : cases) {
        tree->SetScrollValue(true, c.set);
        EXPECT_EQ(tree->GetScrollValue(true), c.value) << c.set;
        EXPECT_EQ(bar->GetValue(), c.value) << c.set;
    }
    bar->SetValue(5);  // the bar moved by the user scrolls the rows
    EXPECT_EQ(tree->GetScrollValue(true), 5);
    Node* found = nullptr;
    misc::Rect<float> row;
    tree->FindNodeByPos({15, 2}, found, row);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetUserData(), 0);
    EXPECT_EQ(row.y, -5);
    tree->SetEventHandler(CTreeWidget::EventHandler([this](CTreeWidget&, const CTreeWidget::Events e, Node& n, Node*) {
        events.push_back(std::to_wstring(e) + L" " + n.GetText());
        return true;
    }));
    Press({95, 25});  // on the bar, over a row's place: no node is asked about
    Release({95, 25});
    EXPECT_EQ(Events(), L"");
    Press({15, 25});
    Release({15, 25});
    EXPECT_EQ(Events(), L"6 ab");
}

TEST_F(TreeTest, PressesSelectAsTheHandlerAllows) {
    struct Case {
        const char* what;
        Node* before;
        Node* extra;  // also selected before
        Vector<int> point;
        int keys;
        bool allow;
        const wchar_t* selected;
        const wchar_t* events;
        bool dragging;
        bool changed;  // "selection_changed" raised
    };
    const Case cases[] = {
        {"plain press", n2, nullptr, TextOf(1, 1), 0, true, L"ab", L"6 ab null", true, true},
        {"plain press refused", n2, nullptr, TextOf(1, 1), 0, false, L"", L"6 ab null", false, true},
        {"plain press on a selected node", n1, n2, TextOf(1, 1), 0, true, L"ab", L"6 ab null", true, true},
        {"shift adds", n2, nullptr, TextOf(1, 1), ShiftPressed, true, L"ab ba", L"6 ab null", false, true},
        {"shift refused", n2, nullptr, TextOf(1, 1), ShiftPressed, false, L"ba", L"6 ab null", false, false},
        {"control takes away without asking", n1, n2, TextOf(2, 1), ControlPressed, false, L"ab", L"", false, true},
        {"icon not consumed", nullptr, nullptr, IconOf(4, 0), 0, true, L"bb", L"4 bb null; 6 bb null", true, true},
        {"icon consumed", n2, nullptr, IconOf(4, 0), 0, true, L"ba", L"4 bb null", false, false},
    };
    for (const Case& c : cases) {
        tree->ClearSelection();
        if (c.before) c.before->RaiseFlag(Node::FlagSelected);
        if (c.extra) c.extra->RaiseFlag(Node::FlagSelected);
        const bool consumeIcon = std::string(c.what) == "icon consumed";
        answer = [&](CTreeWidget::Events e, Node&) {
            if (e == CTreeWidget::EventIconClicked) return consumeIcon;
            return c.allow;
        };
        parent.actions.clear();
        Press(c.point, c.keys);
        EXPECT_EQ(Selected(), c.selected) << c.what;
        EXPECT_EQ(Events(), c.events) << c.what;
        EXPECT_EQ(tree->GetDraggedNode() != nullptr, c.dragging) << c.what;
        EXPECT_EQ(parent.actions.size(), c.changed ? 1u : 0u) << c.what;
        Release(c.point);
        EXPECT_EQ(tree->GetDraggedNode(), nullptr) << c.what;
        EXPECT_EQ(Events(), L"") << c.what;  // released where it was pressed: nothing to drop
    }

    // A press on the expand mark opens or closes the group.
    Press(MarkOf(3, 0));
    Release(MarkOf(3, 0));
    EXPECT_TRUE(g2->ReadFlag(Node::FlagExpanded));
    EXPECT_EQ(tree->GetShownCount(), 6u);
}

TEST_F(TreeTest, DoubleClicksOnIconsAndTexts) {
    struct Case {
        const char* what;
        Vector<int> point;
        bool answer;
        const wchar_t* events;
        bool open;  // "a" afterwards
    };
    const Case cases[] = {
        {"icon consumed", IconOf(0, 0), true, L"4 a null", true},
        {"icon not consumed", IconOf(0, 0), false, L"4 a null", true},
        {"text consumed", TextOf(0, 0), true, L"5 a null", true},
        {"text toggles", TextOf(0, 0), false, L"5 a null", false},
        {"text toggles back", TextOf(0, 0), false, L"5 a null", true},
    };
    for (const Case& c : cases) {
        answer = [&](CTreeWidget::Events, Node&) { return c.answer; };
        for (bool broadcast : {false, true}) parent.OnDoubleClick(c.point, 0, broadcast);
        EXPECT_EQ(Events(), c.events) << c.what;
        EXPECT_EQ(g1->ReadFlag(Node::FlagExpanded), c.open) << c.what;
        EXPECT_EQ(tree->GetShownCount(), c.open ? 5u : 3u) << c.what;
    }
}

TEST_F(TreeTest, DraggingANodeIntoAGroupAsksForEveryNewParent) {
    n4->RaiseFlag(Node::FlagSelected);
    Press(TextOf(4, 0));
    ASSERT_EQ(tree->GetDraggedNode(), n4);
    EXPECT_EQ(Events(), L"6 bb null");
    answer = [](CTreeWidget::Events e, Node&) { return e != CTreeWidget::EventCheckNodeParent; };
    struct Step {
        Vector<int> point;
        const wchar_t* events;
        const Node* dropParent;
    };
    const Step steps[] = {
        {{20, 5}, L"3 bb a", nullptr},   // over the group "a": refused
        {{20, 15}, L"3 bb a", nullptr},  // after a refusal it asks again
        {{25, 45}, L"", nullptr},        // over itself: no drop place, nothing asked
    };
    for (const Step& s : steps) {
        parent.OnMouseMove(s.point, 0, false);
        EXPECT_EQ(Events(), s.events) << s.point.y;
        EXPECT_EQ(tree->GetDropParent(), s.dropParent) << s.point.y;
    }
    answer = nullptr;
    parent.OnMouseMove({20, 5}, 0, false);
    EXPECT_EQ(Events(), L"3 bb a");
    EXPECT_EQ(tree->GetDropParent(), g1);
    parent.OnMouseMove({25, 15}, 0, false);  // "ab" in the same group: the parent did not change
    EXPECT_EQ(Events(), L"");
    parent.OnMouseMove({25, 35}, 0, false);  // the closed group "b"
    EXPECT_EQ(Events(), L"3 bb b");
    parent.OnMouseMove({25, 15}, 0, false);
    EXPECT_EQ(Events(), L"3 bb a");
    parent.actions.clear();
    Release({25, 15});  // after "ab"
    EXPECT_EQ(Events(), L"1 bb root");
    EXPECT_EQ(Children(g1), L"ab bb ba");
    EXPECT_EQ(Selected(), L"");
    EXPECT_EQ(parent.actions, std::vector<std::wstring>{L"selection_changed"});
    EXPECT_EQ(tree->GetDraggedNode(), nullptr);
}

TEST_F(TreeTest, RemovingOrClearingEndsADragInvolvingTheNodes) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the dragged node's group removed", [this] { tree->RemoveNode(*g1); }},
        {"the drop group removed", [this] { tree->RemoveNode(*g2); }},
        {"cleared", [this] { tree->Clear(); }},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        Press(TextOf(1, 1));  // "ab"
        parent.OnMouseMove({25, 35}, 0, false);
        ASSERT_EQ(tree->GetDropParent(), g2) << c.what;
        c.change();
        EXPECT_EQ(tree->GetDraggedNode(), nullptr) << c.what;
        Events();
        Release({25, 35});
        EXPECT_EQ(Events(), L"") << c.what;
    }
}

TEST_F(TreeTest, DrawsTheShownRows) {
    n1->RaiseFlag(Node::FlagSelected);
    const std::vector<std::uint32_t> pixels = Draw(*tree);
    struct Case {
        const char* what;
        int x, y;
        std::uint32_t color;
    };
    const Case cases[] = {
        {"open mark of a", 5, 5, test_content::Green},          {"icon of a", 14, 5, test_content::Red},
        {"text of a", 20, 5, test_content::White},               {"icon of ab", 24, 15, test_content::Red},
        {"text of ab over its selection", 30, 15, test_content::White},
        {"selection below the text of ab", 30, 19, test_content::Blue}, {"no selection below ba", 30, 29, test_content::Black},
        {"closed mark of b", 5, 35, test_content::Yellow},       {"no mark for the leaf bb", 5, 45, test_content::Black},
        {"aa is not shown", 24, 55, test_content::Black},
    };
    for (const Case& c : cases) EXPECT_EQ(At(pixels, c.x, c.y), c.color) << c.what;
}

}  // namespace
}  // namespace brio::gui
