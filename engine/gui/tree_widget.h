// A tree of counted nodes under one hidden group root: each shown row has an expand mark (groups),
// an icon and a text; presses select (Shift and Control add or take away), a plain press starts a
// drag that drops the node into a group or after a sibling. One event handler judges drops, clicks
// and selections and hears of added, moved and removed nodes. Loaded from "tree_widget" elements
// (docs/gui-descriptions.md).
#pragma once

#include <loki/Functor.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/base/rect.h"
#include "engine/graphics/image.h"
#include "engine/gui/widget.h"

namespace brio::gui {

class CLabelWidget;
class CScrollWidget;

class CTreeWidget : public CWidget {
public:
    enum Events {
        EventNodeAdded = 0,
        EventNodeMoved = 1,
        EventNodeRemoved = 2,
        EventCheckNodeParent = 3,
        EventIconClicked = 4,
        EventTextDoubleClick = 5,
        EventOnNodeSelection = 6
    };

    class CNode : public misc::CRefCountedObj {
    public:
        static constexpr int FlagSelected = 1;
        static constexpr int FlagExpanded = 2;
        static constexpr int FlagGroup = 4;

        CNode(const graphics::CImage& icon, const std::wstring& text, int userType, std::intptr_t userData);
        ~CNode() override;
        /// True while a node lives at that address (the address is only looked up). Main thread only.
        static bool IsLive(const CNode* node);

        graphics::CImage& GetIcon() { return m_Icon; }
        const graphics::CImage& GetIcon() const { return m_Icon; }
        /// Raises no event; the tree shows it at its next layout.
        void SetText(const std::wstring& text) { m_Text = text; }
        const std::wstring& GetText() const { return m_Text; }
        int GetUserType() const { return m_UserType; }
        void SetUserType(int type) { m_UserType = type; }
        /// Wide enough for a pointer; scripts see a number.
        std::intptr_t GetUserData() const { return m_UserData; }
        void SetUserData(std::intptr_t data) { m_UserData = data; }

        /// Null for the hidden root; a top-level node's parent is the hidden root.
        CNode* GetParent() { return m_Parent; }
        const CNode* GetParent() const { return m_Parent; }
        CNode* GetFirstChild() { return m_FirstChild.get(); }
        const CNode* GetFirstChild() const { return m_FirstChild.get(); }
        CNode* GetNextSibling() { return m_Next.get(); }
        const CNode* GetNextSibling() const { return m_Next.get(); }
        CNode* GetPrevSibling() { return m_Prev; }
        const CNode* GetPrevSibling() const { return m_Prev; }
        CNode* GetLastChild();

        /// Sets the bits only when none of them is set yet.
        void RaiseFlag(int bits);
        /// Clears all the bits when any of them is set.
        void ClearFlag(int bits);
        /// True when any of the bits is set.
        bool ReadFlag(int bits) const { return (m_Flags & bits) != 0; }
        int GetFlags() const { return m_Flags; }

        /// True when node is this node or lies below it.
        bool Contains(const CNode* node) const;

    private:
        friend class CTreeWidget;
        using Ptr = boost::intrusive_ptr<CNode>;

        /// Leaves the parent's child list (the caller holds a count).
        void Detach();
        /// Becomes parent's child after sibling (null: the first child).
        void AttachAfter(CNode& parent, CNode* sibling);

        graphics::CImage m_Icon;
        std::wstring m_Text;
        std::intptr_t m_UserData;
        int m_UserType;
        CNode* m_Parent = nullptr;
        Ptr m_FirstChild;
        CNode* m_Prev = nullptr;
        Ptr m_Next;
        int m_Flags = 0;
    };

    using NodePtr = boost::intrusive_ptr<CNode>;
    using EventHandler = Loki::Functor<bool, LOKI_TYPELIST_4(CTreeWidget&, const Events, CNode&, CNode*)>;
    using SelectedNodesT = std::deque<CNode*>;

    /// Empty id, layer 0, broadcast mask BroadcastOnMouseUp; no handler.
    CTreeWidget();
    ~CTreeWidget() override;

    /// Keeps a copy (an empty functor: none). Without a handler drops and selections are allowed
    /// and clicks are not consumed.
    void SetEventHandler(const EventHandler& handler);

    /// A new last child of parent (null: the top level); null when the parent is no group. Raises
    /// EventNodeAdded after the layout.
    CNode* AddNode(const graphics::CImage& icon, const std::wstring& text, CNode* parent, int userType,
                   std::intptr_t userData);
    /// Asks EventCheckNodeParent (null for the top level), then puts the node after sibling (null:
    /// first) under newParent (null: the top level). False for the root, a node of another tree, a
    /// parent that is no group or lies inside the node, a sibling that is not the parent's child, or
    /// the same place. Raises EventNodeMoved with the former parent.
    bool MoveNode(CNode& node, CNode* newParent, CNode* sibling);
    /// Takes the node and its subtree out (the root and other trees' nodes: nothing), cancels a drag
    /// that involves the subtree, lays out, raises EventNodeRemoved, then releases the node.
    void RemoveNode(CNode& node);
    /// Expands every ancestor of every selected node and lays out.
    void UpdateNodes();
    /// A new empty root; cancels a drag; no event, no layout.
    void Clear();
    /// Clears FlagSelected everywhere; no event.
    void ClearSelection();
    /// Horizontal scroll to the node's indentation, vertical to three rows above it (at least 0).
    void ScrollToNode(const CNode& node);
    /// The shown node whose row (indentation step, icon and text) holds the point, and that row in
    /// widget coordinates; null and an empty rectangle when none.
    void FindNodeByPos(const misc::Vector<float>& point, CNode*& node, misc::Rect<float>& row);
    /// The first node in pre-order over the whole tree (collapsed ones included) with that datum.
    CNode* FindNodeByUserData(std::intptr_t userData);
    CNode* GetFirstNode() { return m_Root->GetFirstChild(); }
    const CNode* GetFirstNode() const { return m_Root->GetFirstChild(); }
    /// Empties the list, then appends every selected node in pre-order over the whole tree.
    void GetSelectedNodes(SelectedNodesT& nodes);
    /// The scroll offsets in pixels (vertical or horizontal): the scroll bar's value when the tree has
    /// that bar (within its range), else any value not below 0.
    void SetScrollValue(bool vertical, float value);
    float GetScrollValue(bool vertical) const { return vertical ? m_ScrollY : m_ScrollX; }

    /// The rows shown, top first, recomputed on every change of the tree.
    void LayoutNodes();
    std::size_t GetShownCount() const { return m_Rows.size(); }
    float GetRowHeight() const { return m_RowHeight; }
    float GetIndent() const { return m_Indent; }
    /// Whether a drag is running and where it would drop (parent null: no drop place).
    const CNode* GetDraggedNode() const { return m_Dragged.get(); }
    const CNode* GetDropParent() const { return m_DropParent; }

    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) override;

    /// The scroll bar (null: none).
    CScrollWidget* GetScrollBar(bool vertical) const { return m_Bars[vertical].get(); }

    /// A scroll bar's "value_changed" scrolls the rows; other events go on to the parent.
    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    /// From the "tree_template" and then the element: "row_height", "indent", "mark_expanded",
    /// "mark_collapsed", "selection_image" and the label keys of the texts ("font", "font_scale");
    /// then the base keys, and the scroll bars from the child elements "vertical_scroll" and
    /// "horizontal_scroll" (scroll bar descriptions) of the element or else of the template.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    void DoDraw(graphics::CRenderer* renderer) override;
    /// The scroll bars follow along the right and bottom edges.
    void SetSize(float width, float height) override;

private:
    struct Row {
        CNode* node;
        int depth;
    };
    enum Part { PartNone, PartMark, PartIcon, PartText };

    bool Ask(Events event, CNode& node, CNode* other);
    void Tell(Events event, CNode& node, CNode* other);
    bool IsOwn(const CNode& node) const;
    /// The row geometry of a shown row in widget coordinates.
    misc::Rect<float> RowRect(std::size_t index) const;
    float IconWidth(const CNode& node) const;
    float TextWidth(const CNode& node) const;
    /// The shown row under the point and the part of it hit.
    Part HitTest(const misc::Vector<float>& point, std::size_t& index) const;
    void ToggleExpanded(CNode& node);
    void CancelDrag();
    /// The drop place under the point for the dragged node, asked of the handler when its parent changed.
    void UpdateDropPlace();
    void Drop();
    void LoadKeys(const core::CSettingsGroup& group);
    void LoadScrollBar(bool vertical, const core::CSettingsGroup& shared, const core::CSettingsGroup& description,
                       const core::CSettingsGroup& templates);
    /// The bars' ranges to the content and their places along the edges.
    void UpdateScrollBars();

    NodePtr m_Root;
    /// Horizontal [0] and vertical [1] scroll bars, children of the tree.
    boost::intrusive_ptr<CScrollWidget> m_Bars[2];
    EventHandler m_Handler;
    bool m_HasHandler = false;
    std::vector<Row> m_Rows;
    float m_ScrollX = 0.0f;
    float m_ScrollY = 0.0f;
    float m_RowHeight = 16.0f;
    float m_Indent = 16.0f;
    /// Measures and draws the node texts.
    boost::intrusive_ptr<CLabelWidget> m_Text;
    graphics::CImage m_MarkExpanded;
    graphics::CImage m_MarkCollapsed;
    graphics::CImage m_SelectionImage;

    NodePtr m_Dragged;
    misc::Vector<float> m_DragPoint;
    CNode* m_DropParent = nullptr;  // null: no drop place
    CNode* m_DropSibling = nullptr;
};

}  // namespace brio::gui
