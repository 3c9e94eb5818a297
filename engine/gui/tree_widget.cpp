#include "engine/gui/tree_widget.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/log.h"
#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/scroll_widget.h"

namespace brio::gui {

using CNode = CTreeWidget::CNode;

namespace {

/// Rows above a node that ScrollToNode keeps in view.
constexpr float ScrollContextRows = 3.0f;
constexpr int TreeBroadcastBits = BroadcastOnMouseUp;

CNode* NewRoot() {
    CNode* root = new CNode(graphics::CImage(), std::wstring(), 0, 0);
    root->RaiseFlag(CNode::FlagGroup);
    return root;
}

/// Pre-order over the subtree below node (node itself excluded).
template <typename Visit>
bool WalkBelow(CNode& node, Visit visit) {
    for (CNode* child = node.GetFirstChild(); child; child = child->GetNextSibling()) {
        if (visit(*child)) return true;
        if (WalkBelow(*child, visit)) return true;
    }
    return false;
}

}  // namespace

// ---- CNode ----

namespace {

/// Never destroyed: nodes may outlive static destruction.
std::unordered_set<const CNode*>& LiveNodes() {
    static auto* nodes = new std::unordered_set<const CNode*>;
    return *nodes;
}

}  // namespace

CNode::CNode(const graphics::CImage& icon, const std::wstring& text, int userType, std::intptr_t userData)
    : m_Icon(icon), m_Text(text), m_UserData(userData), m_UserType(userType) {
    LiveNodes().insert(this);
}

bool CNode::IsLive(const CNode* node) { return node && LiveNodes().count(node) != 0; }

CNode::~CNode() {
    LiveNodes().erase(this);
    // Children leave one after the other, so a long sibling chain does not unwind recursively.
    Ptr child = std::move(m_FirstChild);
    while (child) {
        Ptr next = std::move(child->m_Next);
        child->m_Parent = nullptr;
        child->m_Prev = nullptr;
        child = std::move(next);
    }
}

CNode* CNode::GetLastChild() {
    CNode* last = m_FirstChild.get();
    while (last && last->m_Next) last = last->m_Next.get();
    return last;
}

void CNode::RaiseFlag(int bits) {
    if (!(m_Flags & bits)) m_Flags |= bits;
}

void CNode::ClearFlag(int bits) {
    if (m_Flags & bits) m_Flags &= ~bits;
}

bool CNode::Contains(const CNode* node) const {
    for (; node; node = node->m_Parent)
        if (node == this) return true;
    return false;
}

void CNode::Detach() {
    if (!m_Parent) return;
    if (m_Next) m_Next->m_Prev = m_Prev;
    if (m_Prev)
        m_Prev->m_Next = std::move(m_Next);
    else
        m_Parent->m_FirstChild = std::move(m_Next);
    m_Next.reset();
    m_Prev = nullptr;
    m_Parent = nullptr;
}

void CNode::AttachAfter(CNode& parent, CNode* sibling) {
    m_Parent = &parent;
    m_Prev = sibling;
    Ptr& link = sibling ? sibling->m_Next : parent.m_FirstChild;
    m_Next = std::move(link);
    if (m_Next) m_Next->m_Prev = this;
    link = this;
}

// ---- CTreeWidget ----

CTreeWidget::CTreeWidget()
    : CWidget(std::wstring(), LayerTop, TreeBroadcastBits), m_Root(NewRoot()), m_Text(new CLabelWidget()) {
    m_Text->SetJustifications(JustifyLeft, JustifyCenterV);
    AddFlags(FlagClipDraw);
}

CTreeWidget::~CTreeWidget() = default;

void CTreeWidget::SetEventHandler(const EventHandler& handler) {
    m_HasHandler = static_cast<bool>(handler);
    m_Handler = m_HasHandler ? handler : EventHandler();
}

bool CTreeWidget::Ask(Events event, CNode& node, CNode* other) {
    if (!m_HasHandler) return event == EventCheckNodeParent || event == EventOnNodeSelection;
    const NodePtr hold(&node);
    const EventHandler handler = m_Handler;  // the handler may replace itself
    return handler(*this, event, node, other);
}

void CTreeWidget::Tell(Events event, CNode& node, CNode* other) {
    if (m_HasHandler) Ask(event, node, other);
}

bool CTreeWidget::IsOwn(const CNode& node) const {
    const CNode* top = &node;
    while (top->GetParent()) top = top->GetParent();
    return top == m_Root.get();
}

CNode* CTreeWidget::AddNode(const graphics::CImage& icon, const std::wstring& text, CNode* parent,
                            int userType, std::intptr_t userData) {
    if (!parent) parent = m_Root.get();
    if (!IsOwn(*parent)) {
        GetLog().LogString(core::Warning,
                           L"tree \"" + m_Id + L"\": a node of another tree as parent, none added");
        return nullptr;
    }
    if (!parent->ReadFlag(CNode::FlagGroup)) return nullptr;
    const misc::CCallHold self(*this);
    const NodePtr node(new CNode(icon, text, userType, userData));
    node->AttachAfter(*parent, parent->GetLastChild());
    LayoutNodes();
    Tell(EventNodeAdded, *node, nullptr);
    // The handler may have removed the node, or let the tree (and so the node) go.
    return IsOwn(*node) && !self.IsLast() ? node.get() : nullptr;
}

bool CTreeWidget::MoveNode(CNode& node, CNode* newParent, CNode* sibling) {
    if (!IsOwn(node) || (newParent && !IsOwn(*newParent)) || (sibling && !IsOwn(*sibling))) {
        GetLog().LogString(core::Warning, L"tree \"" + m_Id + L"\": a node of another tree not moved");
        return false;
    }
    CNode* parent = newParent ? newParent : m_Root.get();
    const misc::CCallHold self(*this);
    const NodePtr hold(&node), heldParent(parent), heldSibling(sibling);
    if (!Ask(EventCheckNodeParent, node, parent == m_Root.get() ? nullptr : parent)) return false;
    // The handler may have removed any of the three (or cleared the tree): what left it is not moved.
    if (!IsOwn(node) || !IsOwn(*parent) || (sibling && !IsOwn(*sibling))) return false;
    if (&node == m_Root.get() || !parent->ReadFlag(CNode::FlagGroup) || node.Contains(parent)) return false;
    if (sibling && (sibling->GetParent() != parent || sibling == &node)) return false;
    if (node.GetParent() == parent && node.GetPrevSibling() == sibling) return false;
    const NodePtr former(node.GetParent());
    node.Detach();
    node.AttachAfter(*parent, sibling);
    LayoutNodes();
    Tell(EventNodeMoved, node, former.get());
    return true;
}

void CTreeWidget::RemoveNode(CNode& node) {
    if (&node == m_Root.get()) return;
    if (!IsOwn(node)) {
        GetLog().LogString(core::Warning, L"tree \"" + m_Id + L"\": a node of another tree not removed");
        return;
    }
    const NodePtr hold(&node);
    if (m_Dragged &&
        (node.Contains(m_Dragged.get()) || node.Contains(m_DropParent) || node.Contains(m_DropSibling)))
        CancelDrag();
    node.Detach();
    LayoutNodes();
    Tell(EventNodeRemoved, node, nullptr);
}

void CTreeWidget::UpdateNodes() {
    WalkBelow(*m_Root, [](CNode& n) {
        if (n.ReadFlag(CNode::FlagSelected))
            for (CNode* up = n.GetParent(); up; up = up->GetParent()) up->RaiseFlag(CNode::FlagExpanded);
        return false;
    });
    LayoutNodes();
}

void CTreeWidget::Clear() {
    CancelDrag();
    m_Rows.clear();
    m_Root = NewRoot();
}

void CTreeWidget::ClearSelection() {
    WalkBelow(*m_Root, [](CNode& n) {
        n.ClearFlag(CNode::FlagSelected);
        return false;
    });
}

void CTreeWidget::ScrollToNode(const CNode& node) {
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        if (m_Rows[i].node != &node) continue;
        SetScrollValue(false, static_cast<float>(m_Rows[i].depth) * m_Indent);
        SetScrollValue(true, std::max(0.0f, (static_cast<float>(i) - ScrollContextRows) * m_RowHeight));
        return;
    }
}

void CTreeWidget::FindNodeByPos(const misc::Vector<float>& point, CNode*& node, misc::Rect<float>& row) {
    std::size_t index = 0;
    if (HitTest(point, index) == PartNone) {
        node = nullptr;
        row = misc::Rect<float>();
        return;
    }
    node = m_Rows[index].node;
    row = RowRect(index);
}

CNode* CTreeWidget::FindNodeByUserData(std::intptr_t userData) {
    CNode* found = nullptr;
    WalkBelow(*m_Root, [&](CNode& n) {
        if (n.GetUserData() != userData) return false;
        found = &n;
        return true;
    });
    return found;
}

void CTreeWidget::GetSelectedNodes(SelectedNodesT& nodes) {
    nodes.clear();
    WalkBelow(*m_Root, [&](CNode& n) {
        if (n.ReadFlag(CNode::FlagSelected)) nodes.push_back(&n);
        return false;
    });
}

void CTreeWidget::SetScrollValue(bool vertical, float value) {
    float& scroll = vertical ? m_ScrollY : m_ScrollX;
    if (const boost::intrusive_ptr<CScrollWidget> bar = m_Bars[vertical]) {
        bar->SetValue(value);
        scroll = bar->GetValue();
    } else {
        scroll = std::max(0.0f, value);
    }
    if (m_Dragged) UpdateDropPlace();
}

void CTreeWidget::UpdateScrollBars() {
    const boost::intrusive_ptr<CScrollWidget>& across = m_Bars[0];
    const boost::intrusive_ptr<CScrollWidget>& down = m_Bars[1];
    const float right = down ? m_Size.x - down->GetSize().x : m_Size.x;
    const float bottom = across ? m_Size.y - across->GetSize().y : m_Size.y;
    if (down) {
        down->SetOffset(right, 0.0f);
        down->SetSize(down->GetSize().x, bottom);
        down->SetMaxValue(static_cast<float>(m_Rows.size()) * m_RowHeight);
        down->SetPageSize(bottom);
        m_ScrollY = down->GetValue();
    }
    if (across) {
        float widest = 0.0f;
        for (std::size_t i = 0; i < m_Rows.size(); ++i)
            widest = std::max(widest, RowRect(i).x + RowRect(i).width + m_ScrollX);
        across->SetOffset(0.0f, bottom);
        across->SetSize(right, across->GetSize().y);
        across->SetMaxValue(widest);
        across->SetPageSize(right);
        m_ScrollX = across->GetValue();
    }
}

void CTreeWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    for (bool vertical : {false, true})
        if (sender && sender == m_Bars[vertical].get()) {
            if (event == L"value_changed") {
                (vertical ? m_ScrollY : m_ScrollX) = m_Bars[vertical]->GetValue();
                if (m_Dragged) UpdateDropPlace();
            }
            return;
        }
    CWidget::OnChildAction(event, sender);
}

void CTreeWidget::LayoutNodes() {
    m_Rows.clear();
    struct Walker {
        std::vector<Row>& rows;
        void Down(CNode& parent, int depth) {
            for (CNode* child = parent.GetFirstChild(); child; child = child->GetNextSibling()) {
                rows.push_back({child, depth});
                if (child->ReadFlag(CNode::FlagExpanded)) Down(*child, depth + 1);
            }
        }
    };
    Walker{m_Rows}.Down(*m_Root, 0);
    UpdateScrollBars();
    if (m_Dragged) UpdateDropPlace();
}

float CTreeWidget::IconWidth(const CNode& node) const {
    return static_cast<float>(node.GetIcon().GetTexture() ? node.GetIcon().GetTextureSize().x : 0);
}

float CTreeWidget::TextWidth(const CNode& node) const {
    m_Text->SetText(node.GetText());
    return m_Text->GetPreferredSize().x;
}

misc::Rect<float> CTreeWidget::RowRect(std::size_t index) const {
    const Row& row = m_Rows[index];
    return misc::Rect<float>(static_cast<float>(row.depth) * m_Indent - m_ScrollX,
                             static_cast<float>(index) * m_RowHeight - m_ScrollY,
                             m_Indent + IconWidth(*row.node) + TextWidth(*row.node), m_RowHeight);
}

CTreeWidget::Part CTreeWidget::HitTest(const misc::Vector<float>& point, std::size_t& index) const {
    if (m_RowHeight <= 0.0f) return PartNone;
    const float line = std::floor((point.y + m_ScrollY) / m_RowHeight);
    if (line < 0.0f || line >= static_cast<float>(m_Rows.size())) return PartNone;
    index = static_cast<std::size_t>(line);
    const misc::Rect<float> row = RowRect(index);
    const float x = point.x - row.x;
    if (x < 0.0f || x >= row.width) return PartNone;
    if (x < m_Indent) return PartMark;
    if (x < m_Indent + IconWidth(*m_Rows[index].node)) return PartIcon;
    return PartText;
}

void CTreeWidget::ToggleExpanded(CNode& node) {
    if (node.ReadFlag(CNode::FlagExpanded))
        node.ClearFlag(CNode::FlagExpanded);
    else
        node.RaiseFlag(CNode::FlagExpanded);
    LayoutNodes();
}

void CTreeWidget::CancelDrag() {
    m_Dragged.reset();
    m_DropParent = nullptr;
    m_DropSibling = nullptr;
}

void CTreeWidget::UpdateDropPlace() {
    if (!m_Dragged) return;
    CNode* parent = m_Root.get();
    CNode* sibling = m_Root->GetLastChild();
    std::size_t index = 0;
    const float line = m_RowHeight > 0.0f ? std::floor((m_DragPoint.y + m_ScrollY) / m_RowHeight) : -1.0f;
    if (line >= 0.0f && line < static_cast<float>(m_Rows.size())) {
        index = static_cast<std::size_t>(line);
        CNode* target = m_Rows[index].node;
        if (m_Dragged->Contains(target)) {
            m_DropParent = m_DropSibling = nullptr;
            return;
        }
        if (target->ReadFlag(CNode::FlagGroup)) {
            parent = target;
            sibling = target->GetLastChild();
        } else {
            parent = target->GetParent();
            sibling = target;
        }
    } else if (line < 0.0f) {
        sibling = nullptr;
    }
    if (sibling == m_Dragged.get()) sibling = sibling->GetPrevSibling();
    if (parent != m_DropParent) {
        const NodePtr dragged = m_Dragged;
        m_DropParent = nullptr;
        if (!Ask(EventCheckNodeParent, *dragged, parent == m_Root.get() ? nullptr : parent)) {
            m_DropSibling = nullptr;
            return;
        }
        if (m_Dragged != dragged) return;  // the handler ended the drag
    }
    m_DropParent = parent;
    m_DropSibling = sibling;
}

void CTreeWidget::Drop() {
    const NodePtr node = m_Dragged;
    CNode* parent = m_DropParent;
    CNode* sibling = m_DropSibling;
    CancelDrag();
    if (!node || !parent) return;
    if (node->GetParent() == parent && node->GetPrevSibling() == sibling) return;
    const NodePtr former(node->GetParent());
    node->Detach();
    node->AttachAfter(*parent, sibling);
    node->ClearFlag(CNode::FlagSelected);
    WalkBelow(*node, [](CNode& n) {
        n.ClearFlag(CNode::FlagSelected);
        return false;
    });
    LayoutNodes();
    Tell(EventNodeMoved, *node, former.get());
    RaiseEvent(L"selection_changed");
}

bool CTreeWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (broadcast) return false;
    if (button != LeftButton || ChildAt(point)) return CWidget::OnMouseDown(point, button, keys, false);
    const boost::intrusive_ptr<CTreeWidget> self(this);
    std::size_t index = 0;
    const Part part = HitTest(misc::Vector<float>(point), index);
    if (part == PartNone) return true;
    const NodePtr node(m_Rows[index].node);
    if (part == PartIcon && Ask(EventIconClicked, *node, nullptr)) return true;
    if (part == PartMark && node->ReadFlag(CNode::FlagGroup)) {
        ToggleExpanded(*node);
        return true;
    }
    if (keys & (ShiftPressed | ControlPressed)) {
        if (node->ReadFlag(CNode::FlagSelected)) {
            node->ClearFlag(CNode::FlagSelected);
        } else {
            if (!Ask(EventOnNodeSelection, *node, nullptr)) return true;
            node->RaiseFlag(CNode::FlagSelected);
        }
    } else {
        CancelDrag();
        ClearSelection();
        if (Ask(EventOnNodeSelection, *node, nullptr) && IsOwn(*node)) {
            node->RaiseFlag(CNode::FlagSelected);
            m_Dragged = node;
            m_DragPoint = misc::Vector<float>(point);
        }
    }
    RaiseEvent(L"selection_changed");
    return true;
}

bool CTreeWidget::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (!m_Dragged || broadcast) return CWidget::OnMouseMove(point, keys, broadcast);
    m_DragPoint = misc::Vector<float>(point);
    UpdateDropPlace();
    return true;
}

bool CTreeWidget::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (button != LeftButton || !m_Dragged)
        return broadcast ? false : CWidget::OnMouseUp(point, button, keys, false);
    if (broadcast) {
        // The release went elsewhere: the drag ends without a drop.
        CancelDrag();
        return false;
    }
    const boost::intrusive_ptr<CTreeWidget> self(this);
    m_DragPoint = misc::Vector<float>(point);
    UpdateDropPlace();
    Drop();
    return true;
}

bool CTreeWidget::OnDoubleClick(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (broadcast) return false;
    if (ChildAt(point)) return CWidget::OnDoubleClick(point, keys, false);
    const boost::intrusive_ptr<CTreeWidget> self(this);
    std::size_t index = 0;
    const Part part = HitTest(misc::Vector<float>(point), index);
    if (part == PartNone) return CWidget::OnDoubleClick(point, keys, false);
    const NodePtr node(m_Rows[index].node);
    if (part == PartIcon) return Ask(EventIconClicked, *node, nullptr) || true;
    if (part != PartText || Ask(EventTextDoubleClick, *node, nullptr)) return true;
    ToggleExpanded(*node);
    return true;
}

bool CTreeWidget::OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) {
    if (broadcast) return false;
    (void)point;
    (void)keys;
    SetScrollValue(true, m_ScrollY - static_cast<float>(delta) * m_RowHeight);
    return true;
}

void CTreeWidget::LoadKeys(const core::CSettingsGroup& group) {
    description::ReadFloat(group, L"row_height", m_RowHeight);
    description::ReadFloat(group, L"indent", m_Indent);
    description::ReadPicture(group, L"mark_expanded", m_MarkExpanded);
    description::ReadPicture(group, L"mark_collapsed", m_MarkCollapsed);
    description::ReadPicture(group, L"selection_image", m_SelectionImage);
    m_Text->LoadTextKeys(group);
}

void CTreeWidget::LoadScrollBar(bool vertical, const core::CSettingsGroup& shared,
                                const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    const wchar_t* name = vertical ? L"vertical_scroll" : L"horizontal_scroll";
    const core::CSettingsGroup* element = description.GetChildRef(name);
    if (!element) element = shared.GetChildRef(name);
    if (!element) return;
    if (m_Bars[vertical]) RemoveWidget(m_Bars[vertical]);
    m_Bars[vertical] = new CScrollWidget();
    m_Bars[vertical]->Load(*element, templates);
    m_Bars[vertical]->SetLayer(LayerAlwaysOnTop);
    AddWidget(m_Bars[vertical]);
}

void CTreeWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    const core::CSettingsGroup& shared = description::FindTemplate(description, templates, L"tree");
    LoadKeys(shared);
    LoadKeys(description);
    CWidget::Load(description, templates);
    for (bool vertical : {false, true}) LoadScrollBar(vertical, shared, description, templates);
    LayoutNodes();
}

void CTreeWidget::SetSize(float width, float height) {
    CWidget::SetSize(width, height);
    UpdateScrollBars();
}

void CTreeWidget::DoDraw(graphics::CRenderer* renderer) {
    if (renderer) {
        for (std::size_t i = 0; i < m_Rows.size(); ++i) {
            const misc::Rect<float> row = RowRect(i);
            if (row.y + row.height <= 0.0f || row.y >= m_Size.y) continue;
            CNode& node = *m_Rows[i].node;
            if (node.ReadFlag(CNode::FlagSelected) && m_SelectionImage.GetTexture())
                m_SelectionImage.Draw(
                    renderer, misc::Rect<float>(row.x + m_Indent, row.y, row.width - m_Indent, row.height));
            const graphics::CImage& mark =
                node.ReadFlag(CNode::FlagExpanded) ? m_MarkExpanded : m_MarkCollapsed;
            if (node.ReadFlag(CNode::FlagGroup) && mark.GetTexture()) {
                const misc::Vector<int> size = mark.GetTextureSize();
                mark.Draw(renderer, misc::Rect<float>(
                                        row.x + (m_Indent - size.x) / 2, row.y + (m_RowHeight - size.y) / 2,
                                        static_cast<float>(size.x), static_cast<float>(size.y)));
            }
            const float icon = IconWidth(node);
            if (icon > 0.0f) {
                const float height = static_cast<float>(node.GetIcon().GetTextureSize().y);
                node.GetIcon().Draw(
                    renderer,
                    misc::Rect<float>(row.x + m_Indent, row.y + (m_RowHeight - height) / 2, icon, height));
            }
            m_Text->SetText(node.GetText());
            m_Text->SetOffset(row.x + m_Indent + icon, row.y);
            m_Text->SetSize(row.width - m_Indent - icon, m_RowHeight);
            m_Text->Render(renderer);
        }
    }
    CWidget::DoDraw(renderer);
}

}  // namespace brio::gui
