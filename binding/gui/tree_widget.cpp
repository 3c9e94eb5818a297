#include "binding/gui/tree_widget.h"

#include <stdexcept>
#include <utility>

#include "binding/corvid/call_lua_function.h"
#include "binding/gui/gui_classes.h"
#include "binding/std/container_binding.h"
#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "engine/gui/tree_widget.h"
#include "engine/lua/lua.h"

namespace corvid::impl {

/// A selected-node list keeps bare addresses: a node removed since is refused, never read.
template <>
struct ElementCheck<brio::gui::CTreeWidget::CNode*> {
    template <class R>
    static R&& Pass(R&& node) {
        if (node && !brio::gui::CTreeWidget::CNode::IsLive(node)) throw std::out_of_range("the node was removed");
        return std::forward<R>(node);
    }
};

}  // namespace corvid::impl

namespace brio::gui::binding {

namespace {

using Node = CTreeWidget::CNode;

/// Answers the tree's events with the script function of that dotted name, called with the tree, the
/// event number, the node and the other node (or nil). The state is held weakly: once it is gone the
/// handler answers false and calls nothing.
class LuaTreeEventHandler {
public:
    LuaTreeEventHandler(lua::CLua& lua, const char* name) : m_Lua(&lua), m_Alive(lua), m_Name(name) {}

    bool operator()(CTreeWidget& tree, const CTreeWidget::Events event, Node& node, Node* other) const {
        if (!m_Alive) {
            lua::GetLog().LogFormat(core::Error, "tree event handler %s: its script state is gone",
                                    m_Name.c_str());
            return false;
        }
        lua_State* L = m_Lua->GetLuaState();
        // A state without the tree's classes would get nil in their places: it is not called.
        for (const std::type_index& type : {ci::ClassTypeOf<CTreeWidget>(), ci::ClassTypeOf<Node>()})
            if (!ci::IsBound(L, type)) {
                const std::string text = "CreateCustomLuaVariable<ByPtr> can't find GenericClass for " +
                                         std::string(ci::Demangle(type.name()).c_str()) + "!\n";
                ci::ReportCallError(L, text.c_str());
                return false;
            }
        return corvid::CallLuaFunction<bool>(L, m_Name, &tree, static_cast<int>(event), &node, other);
    }

private:
    lua::CLua* m_Lua;
    misc::CWeakRef m_Alive;
    std::string m_Name;
};

// A nil name leaves the tree without a handler.
void SetEventHandler(CTreeWidget& tree, lua::CLua& lua, const char* name) {
    tree.SetEventHandler(name ? CTreeWidget::EventHandler(LuaTreeEventHandler(lua, name))
                              : CTreeWidget::EventHandler());
}

// User data reach scripts as numbers.
Node* AddNodeUnder(CTreeWidget& tree, const graphics::CImage& icon, const std::wstring& text, Node* parent,
                   int userType, int userData) {
    return tree.AddNode(icon, text, parent, userType, userData);
}
Node* AddTopNode(CTreeWidget& tree, const graphics::CImage& icon, const std::wstring& text, int userType,
                 int userData) {
    return tree.AddNode(icon, text, nullptr, userType, userData);
}
// The row of the node found is written into the rectangle.
Node* FindNodeByPos(CTreeWidget& tree, const misc::Vector<float>& point, misc::Rect<float>& row) {
    Node* node = nullptr;
    tree.FindNodeByPos(point, node, row);
    return node;
}
Node* FindNodeByUserData(CTreeWidget& tree, int userData) {
    return tree.FindNodeByUserData(userData);
}
// Bound non-const, as scripts know it.
float GetScrollValue(CTreeWidget& tree, bool vertical) {
    return tree.GetScrollValue(vertical);
}
void SetUserData(Node& node, int data) {
    node.SetUserData(data);
}
int GetUserData(const Node& node) {
    return static_cast<int>(node.GetUserData());
}
void RaiseFlag(Node& node, int bits) {
    node.RaiseFlag(bits);
}
bool ReadFlag(Node& node, int bits) {
    return node.ReadFlag(bits);
}
void ClearFlag(Node& node, int bits) {
    node.ClearFlag(bits);
}

template <class Result>
using NodeGetter = Result (Node::*)();
template <class Result>
using ConstNodeGetter = Result (Node::*)() const;

ci::GenericClass* DeclareNode() {
    auto* cls = new ci::CustomClass<Node>("CNode");
    cls->AddEnumConstant("FlagSelected", Node::FlagSelected)
        .AddEnumConstant("FlagExpanded", Node::FlagExpanded)
        .AddEnumConstant("FlagGroup", Node::FlagGroup)
        .DeclareMethod("GetIcon", static_cast<ConstNodeGetter<const graphics::CImage&>>(&Node::GetIcon))
        .DeclareMethod("GetIcon", static_cast<NodeGetter<graphics::CImage&>>(&Node::GetIcon))
        .DeclareMethod("SetText", &Node::SetText)
        .DeclareMethod("GetText", &Node::GetText)
        .DeclareMethod("SetUserData", &SetUserData)
        .DeclareMethod("GetUserData", &GetUserData)
        .DeclareMethod("SetUserType", &Node::SetUserType)
        .DeclareMethod("GetUserType", &Node::GetUserType);
    // Each walk has a form for a node and one for a const node.
    const std::pair<const char*, std::pair<NodeGetter<Node*>, ConstNodeGetter<const Node*>>> walks[] = {
        {"GetParent", {&Node::GetParent, &Node::GetParent}},
        {"GetFirstChild", {&Node::GetFirstChild, &Node::GetFirstChild}},
        {"GetNextSibling", {&Node::GetNextSibling, &Node::GetNextSibling}},
        {"GetPrevSibling", {&Node::GetPrevSibling, &Node::GetPrevSibling}},
    };
    for (const auto& [name, getters] : walks)
        cls->DeclareMethod(name, getters.first).DeclareMethod(name, getters.second);
    cls->DeclareMethod("RaiseFlag", &RaiseFlag)
        .DeclareMethod("ReadFlag", &ReadFlag)
        .DeclareMethod("ClearFlag", &ClearFlag);
    return cls;
}

// The selected-node list, a double-ended queue of node pointers, and its four iterator classes in
// the namespace of the same name; both in a root namespace for the caller to merge.
ci::DeclaratedNamespace* DeclareSelectedNodes() {
    using L = CTreeWidget::SelectedNodesT;
    using P = ci::ContainerIterators<L>;
    using W = ci::container_detail::SequenceWrappers<L>;
    auto* iterators = corvid::Namespace("SelectedNodesT")
                          ->AddClass(ci::DeclareRandomIteratorClass<P::Iterator, true>("iterator"))
                          ->AddClass(ci::DeclareRandomIteratorClass<P::ConstIterator, false>("const_iterator"))
                          ->AddClass(ci::DeclareRandomIteratorClass<P::ReverseIterator, true>("reverse_iterator"))
                          ->AddClass(ci::DeclareRandomIteratorClass<P::ConstReverseIterator, false>(
                              "const_reverse_iterator"));
    auto* cls = ci::DeclareContainerClass<L>("SelectedNodesT");
    ci::DeclareSizedConstructorsAndAssign(*cls)
        .DeclareMethod("at", +[](L& list, unsigned int n) -> Node* { return W::At(list, n); })
        .DeclareMethod("at", +[](const L& list, unsigned int n) -> Node* { return W::ConstAt(list, n); })
        .DeclareMethod("back", +[](L& list) -> Node* { return W::Back(list); })
        .DeclareMethod("back", +[](const L& list) -> Node* { return W::ConstBack(list); })
        .DeclareMethod("front", +[](L& list) -> Node* { return W::Front(list); })
        .DeclareMethod("front", +[](const L& list) -> Node* { return W::ConstFront(list); })
        .DeclareMethod("insert", &W::InsertCopies)
        .DeclareMethod("insert", &W::InsertOne)
        .DeclareMethod("max_size", &W::MaxSize)
        .DeclareMethod("pop_back", &W::PopBack)
        .DeclareMethod("push_back", &W::PushBack)
        .DeclareMethod("resize", &W::ResizeWith);
    return corvid::Namespace("")->AddClass(cls)->AddNamespace(iterators);
}

}  // namespace

void DeclareTreeWidget(ci::DeclaratedNamespace& gui) {
    using W = CTreeWidget;
    auto* cls = new ci::CustomClass<W>("CTreeWidget");
    cls->DeclareBase<CWidget>()
        .DeclareConstructor<>()
        .AddEnumConstant("EventNodeAdded", W::EventNodeAdded)
        .AddEnumConstant("EventNodeMoved", W::EventNodeMoved)
        .AddEnumConstant("EventNodeRemoved", W::EventNodeRemoved)
        .AddEnumConstant("EventCheckNodeParent", W::EventCheckNodeParent)
        .AddEnumConstant("EventIconClicked", W::EventIconClicked)
        .AddEnumConstant("EventTextDoubleClick", W::EventTextDoubleClick)
        .AddEnumConstant("EventOnNodeSelection", W::EventOnNodeSelection)
        .DeclareMethod("SetEventHandler", &SetEventHandler)
        .DeclareMethod("AddNode", &AddNodeUnder)
        .DeclareMethod("AddNode", &AddTopNode)
        .DeclareMethod("MoveNode", &W::MoveNode)
        .DeclareMethod("RemoveNode", &W::RemoveNode)
        .DeclareMethod("UpdateNodes", &W::UpdateNodes)
        .DeclareMethod("Clear", &W::Clear)
        .DeclareMethod("ScrollToNode", &W::ScrollToNode)
        .DeclareMethod("FindNodeByPos", &FindNodeByPos)
        .DeclareMethod("FindNodeByUserData", &FindNodeByUserData)
        .DeclareMethod("GetFirstNode", static_cast<Node* (W::*)()>(&W::GetFirstNode))
        .DeclareMethod("GetFirstNode", static_cast<const Node* (W::*)() const>(&W::GetFirstNode))
        .DeclareMethod("GetSelectedNodes", &W::GetSelectedNodes)
        .DeclareMethod("ClearSelection", &W::ClearSelection)
        .DeclareMethod("SetScrollValue", &W::SetScrollValue)
        .DeclareMethod("GetScrollValue", &GetScrollValue);
    DeclareWithPtr(gui, cls);
    gui.AddNamespace(corvid::Namespace("CTreeWidget")->AddClass(DeclareNode())->AddNamespace(DeclareSelectedNodes()));
}

}  // namespace brio::gui::binding
