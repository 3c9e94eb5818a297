#include "editors/level/layer.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <iterator>
#include <limits>

#include "editors/level/brick_control.h"
#include "editors/level/group_control.h"
#include "editors/level/le_main_window.h"
#include "editors/level/node_types.h"
#include "editors/level/selections.h"

namespace tarn::le {

namespace {

using Tree = brio::gui::CTreeWidget;

/// Key states this far (milliseconds) from their key point's time are out of step.
constexpr float KeyTimeSlack = 0.1f;
const wchar_t* const CopyMark = L" copy(";

/// Decimal digits (none reads as 0) whose value leaves room for the next copy's number; a longer
/// number is no copy number.
bool ReadCopyNumber(const std::wstring& digits, unsigned long& number) {
    constexpr unsigned long largest = std::numeric_limits<unsigned long>::max() - 1;
    unsigned long value = 0;
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9') return false;
        const unsigned long digit = static_cast<unsigned long>(c - L'0');
        if (value > (largest - digit) / 10) return false;
        value = value * 10 + digit;
    }
    number = value;
    return true;
}

float Seconds(std::int32_t milliseconds) {
    return static_cast<float>(milliseconds) / 1000.0f;
}

/// The segment at that place, or null.
const SimpleAnimation* Segment(const CControl& control, int index) {
    const auto& segments = control.GetSimpleAnimations();
    if (index < 0 || index >= static_cast<int>(segments.size())) return nullptr;
    return &*std::next(segments.begin(), index);
}

CGroupControl* NodeGroup(const TreeNode* node) {
    return node && node->GetUserType() == TreeNodeGroup ? dynamic_cast<CGroupControl*>(NodeControl(node))
                                                        : nullptr;
}

/// The object a moved node goes after: its previous sibling's, or that sibling's last child's.
CControl* Reference(const TreeNode& node) {
    const TreeNode* sibling = node.GetPrevSibling();
    if (!sibling) return nullptr;
    if (const TreeNode* last = const_cast<TreeNode*>(sibling)->GetLastChild()) return NodeControl(last);
    return NodeControl(sibling);
}

}  // namespace

CControl* NodeControl(const TreeNode* node) {
    return node && IsControlType(node->GetUserType()) ? reinterpret_cast<CControl*>(node->GetUserData())
                                                      : nullptr;
}

CLayer* NodeLayer(const TreeNode* node) {
    return node && node->GetUserType() == TreeNodeLayer ? reinterpret_cast<CLayer*>(node->GetUserData())
                                                        : nullptr;
}

// --- layer ---

CLayer::CLayer(TreeNode* node, const Layer* record) : CLayerObject(node) {
    if (!record) return;
    m_Behavior = record->Anim;
    m_KeyPoints.assign(record->KeyPoints.begin(), record->KeyPoints.end());
}

std::vector<CControl*> CLayer::Animated() const {
    std::vector<CControl*> animated;
    for (const ControlPtr& control : m_Controls)
        if (control->HasAnimation()) animated.push_back(control.get());
    return animated;
}

int CLayer::IndexOf(const KeyPoint* keyPoint) const {
    int index = 0;
    for (const KeyPoint& point : m_KeyPoints) {
        if (&point == keyPoint) return index;
        ++index;
    }
    return -1;
}

void CLayer::SetAnimBehavior(std::int32_t behavior) {
    m_Behavior = behavior;
    for (const ControlPtr& control : m_Controls) control->SetAnimationBehavior(behavior);
}

void CLayer::SetTime(float milliseconds) {
    for (CControl* control : Animated()) {
        control->ResetAppliedTime();
        control->ApplyAnimationTime(milliseconds / 1000.0f);
    }
}

CLayer::KeyPoint* CLayer::InsertKeyPoint(std::int32_t frame, std::int32_t time) {
    if (KeyPoint* existing = FindKeyPoint(frame)) return existing;
    for (CControl* control : Animated()) control->AddKeyState(Seconds(time));
    auto place = std::find_if(m_KeyPoints.begin(), m_KeyPoints.end(),
                              [frame](const KeyPoint& point) { return point.Frame > frame; });
    return &*m_KeyPoints.insert(place, KeyPoint{frame, time, false});
}

void CLayer::RemoveKeyPoint(const KeyPoint* keyPoint) {
    const int index = IndexOf(keyPoint);
    if (index < 0) return;
    for (CControl* control : Animated())
        if (CControlState* state = control->GetKeyState(index)) control->RemoveKeyState(state);
    m_KeyPoints.erase(std::next(m_KeyPoints.begin(), index));
}

void CLayer::MoveKeyPoint(KeyPoint* keyPoint, std::int32_t frame, std::int32_t time) {
    const int index = IndexOf(keyPoint);
    if (index < 0) return;
    keyPoint->Frame = frame;
    keyPoint->Time = time;
    for (CControl* control : Animated())
        if (CControlState* state = control->GetKeyState(index)) state->SetTime(Seconds(time));
}

void CLayer::CaptureKeyPoint(const KeyPoint* keyPoint) {
    const int index = IndexOf(keyPoint);
    if (index < 0) return;
    for (CControl* control : Animated())
        if (CControlState* state = control->GetKeyState(index)) control->CaptureState(state);
}

void CLayer::SetMotionTween(std::int32_t frame, bool on) {
    if (m_KeyPoints.empty()) return;
    int index = 0;
    for (auto it = m_KeyPoints.begin(); std::next(it) != m_KeyPoints.end(); ++it, ++index) {
        if (it->Frame != frame) continue;
        it->Mt = on;
        for (CControl* control : Animated()) {
            const SimpleAnimation* segment = Segment(*control, index);
            if (!segment) continue;
            if (on)
                control->GetAnimation().EnableSimpleAnimation(*segment);
            else
                control->GetAnimation().DisableSimpleAnimation(*segment);
        }
        return;
    }
}

CLayer::KeyPoint* CLayer::FindKeyPoint(std::int32_t frame) {
    auto found = std::find_if(m_KeyPoints.begin(), m_KeyPoints.end(),
                              [frame](const KeyPoint& point) { return point.Frame == frame; });
    return found == m_KeyPoints.end() ? nullptr : &*found;
}

void CLayer::RebuildKeyStates(CControl& control) {
    control.ClearKeyStates();
    control.SetAnimationBehavior(m_Behavior);
    for (const KeyPoint& point : m_KeyPoints) control.AddKeyState(Seconds(point.Time));
    int index = 0;
    for (auto it = m_KeyPoints.begin(); it != m_KeyPoints.end() && std::next(it) != m_KeyPoints.end();
         ++it, ++index)
        if (it->Mt)
            if (const SimpleAnimation* segment = Segment(control, index))
                control.GetAnimation().EnableSimpleAnimation(*segment);
}

void CLayer::SyncKeyStates(CControl& control) {
    if (!control.HasAnimation()) {
        control.ClearKeyStates();
        control.SetSnap(false);
        return;
    }
    const auto& states = control.GetKeyStates();
    bool inStep = states.size() == m_KeyPoints.size();
    auto point = m_KeyPoints.begin();
    for (std::size_t i = 0; inStep && i < states.size(); ++i, ++point)
        inStep = std::fabs(static_cast<float>(point->Time) - states[i]->GetTime() * 1000.0f) <= KeyTimeSlack;
    if (!inStep) RebuildKeyStates(control);
}

void CLayer::AddControl(const ControlPtr& control, const CControl* after) {
    if (!control) return;
    if (control->HasAnimation()) {
        const TreeNode* node = control->GetNode();
        const bool underLayer = node && GetNode() && node->GetParent() == GetNode();
        if (!underLayer || control->GetKeyStates().empty()) RebuildKeyStates(*control);
    }
    auto place = m_Controls.begin();
    if (after) {
        auto found = std::find(m_Controls.begin(), m_Controls.end(), after);
        if (found != m_Controls.end()) place = found + 1;
    }
    m_Controls.insert(place, control);
    if (auto* group = dynamic_cast<CGroupControl*>(control.get())) group->AddMembersToLayer(*this);
}

void CLayer::RemoveControl(CControl& control) {
    const ControlPtr hold(&control);
    if (auto* group = dynamic_cast<CGroupControl*>(&control)) group->RemoveMembersFromLayer(*this);
    m_Controls.erase(std::remove(m_Controls.begin(), m_Controls.end(), hold), m_Controls.end());
}

void CLayer::WriteRecord(Layer& record) const {
    record.Anim = m_Behavior;
    record.KeyPoints.assign(m_KeyPoints.begin(), m_KeyPoints.end());
}

// --- layer list ---

LayerList::LayerList(CLevelEditorMainWindow* window, brio::gui::CTreeWidget& tree)
    : m_Window(window), m_Tree(tree) {}

void LayerList::InsertLayer(const LayerPtr& layer, const CLayer* after) {
    auto place = m_Layers.begin();
    if (after) {
        auto found = std::find(m_Layers.begin(), m_Layers.end(), after);
        if (found != m_Layers.end()) place = found + 1;
    }
    m_Layers.insert(place, layer);
}

void LayerList::RemoveLayer(const CLayer& layer) {
    m_Layers.erase(std::remove(m_Layers.begin(), m_Layers.end(), &layer), m_Layers.end());
}

void LayerList::Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
                     const CDirectionalLight& directional) {
    for (auto layer = m_Layers.rbegin(); layer != m_Layers.rend(); ++layer) {
        const CLayer::Controls& controls = (*layer)->GetControls();
        for (auto control = controls.rbegin(); control != controls.rend(); ++control)
            (*control)->Draw(renderer, lights, directional);
    }
}

CControl* LayerList::FindControl(const std::wstring& name) const {
    for (const LayerPtr& layer : m_Layers)
        for (const ControlPtr& control : layer->GetControls())
            if (control->GetName() == name) return control.get();
    return nullptr;
}

bool LayerList::IsNameFree(const std::wstring& name) const {
    return FindControl(name) == nullptr;
}

std::wstring LayerList::MakeCopyName(const std::wstring& name) const {
    if (name.empty()) return std::wstring();
    std::wstring stem = name;
    unsigned long number = 0;
    const std::wstring mark = CopyMark;
    const std::size_t at = name.rfind(mark);
    if (name.back() == L')' && at != std::wstring::npos) {
        const std::wstring digits = name.substr(at + mark.size(), name.size() - 1 - at - mark.size());
        if (ReadCopyNumber(digits, number)) stem = name.substr(0, at);
    }
    std::wstring candidate;
    do candidate = stem + mark + std::to_wstring(++number) + L")";
    while (!IsNameFree(candidate));
    return candidate;
}

ControlPtr LayerList::DuplicateControl(CControl& control) {
    TreeNode* node = control.GetNode();
    TreeNode* parent = node ? node->GetParent() : nullptr;
    if (!parent) return nullptr;
    const std::wstring name = MakeCopyName(control.GetName());
    TreeNode* copyNode = m_Tree.AddNode(brio::graphics::CImage(), name, parent, node->GetUserType(), 0);
    if (!copyNode) return nullptr;
    ControlPtr copy = control.Clone(copyNode);
    copy->SetSelected(false);
    copy->SetName(name);
    CLayer* layer = NodeLayer(parent);
    if (CGroupControl* group = NodeGroup(parent)) {
        group->AddMember(*copy, nullptr);
        layer = NodeLayer(parent->GetParent());
    }
    if (layer) layer->AddControl(copy, nullptr);
    m_Tree.MoveNode(*copyNode, parent, nullptr);
    return copy;
}

bool LayerList::OnTreeEvent(brio::gui::CTreeWidget& tree, const brio::gui::CTreeWidget::Events event,
                            TreeNode& node, TreeNode* other) {
    const int type = node.GetUserType();
    switch (event) {
        case Tree::EventCheckNodeParent: {
            if (!other) return false;
            const int parent = other->GetUserType();
            if (type == TreeNodeLayer) return parent == TreeNodeLayers;
            if (IsLeafControlType(type)) return parent == TreeNodeLayer || parent == TreeNodeGroup;
            if (type == TreeNodeGroup) return parent == TreeNodeLayer;
            return false;
        }
        case Tree::EventNodeMoved:
            OnNodeMoved(node, other);
            return false;
        case Tree::EventOnNodeSelection:
            OnNodeSelection(tree, node);
            return true;
        case Tree::EventTextDoubleClick:
            // The property dialogs of bricks, special objects, lights, groups, paths and named
            // selections.
            if (m_Window) m_Window->OpenNodeDialog(node);
            return type == TreeNodeBrick || type == TreeNodeSpecialObject || type == TreeNodeLight ||
                   type == TreeNodeGroup || type == TreeNodePath || type == TreeNodeSelection;
        default:
            return false;
    }
}

void LayerList::OnNodeMoved(TreeNode& node, TreeNode* former) {
    const int type = node.GetUserType();
    if (type == TreeNodeLayer) {
        CLayer* layer = NodeLayer(&node);
        if (!layer) return;
        const LayerPtr hold(layer);
        RemoveLayer(*layer);
        InsertLayer(hold, NodeLayer(node.GetPrevSibling()));
        return;
    }
    CControl* moved = NodeControl(&node);
    if (!moved || !former) return;
    const ControlPtr control(moved);
    TreeNode* formerLayerNode = former;
    if (type == TreeNodeGroup) {
        if (CLayer* layer = NodeLayer(formerLayerNode)) layer->RemoveControl(*control);
        TreeNode* layerNode = node.GetParent();
        if (layerNode != formerLayerNode) control->ClearKeyStates();
        if (CLayer* layer = NodeLayer(layerNode)) layer->AddControl(control, Reference(node));
        return;
    }
    if (CGroupControl* group = NodeGroup(former)) {
        group->RemoveMember(*control);
        formerLayerNode = former->GetParent();
    }
    if (CLayer* layer = NodeLayer(formerLayerNode)) layer->RemoveControl(*control);
    const CControl* reference = Reference(node);
    TreeNode* layerNode = node.GetParent();
    if (CGroupControl* group = NodeGroup(layerNode)) {
        group->AddMember(*control, reference);
        if (!reference) reference = group;
        layerNode = layerNode->GetParent();
    }
    if (layerNode != formerLayerNode) control->ClearKeyStates();
    if (CLayer* layer = NodeLayer(layerNode)) layer->AddControl(control, reference);
}

void LayerList::OnNodeSelection(brio::gui::CTreeWidget& tree, TreeNode& node) {
    const int type = node.GetUserType();
    if (!IsControlType(type)) {
        tree.ClearSelection();
        if (type == TreeNodeSelection) {
            if (const CSelection* selection = NodeSelection(&node)) selection->Select();
            tree.UpdateNodes();
        }
        return;
    }
    Tree::SelectedNodesT selected;
    tree.GetSelectedNodes(selected);
    TreeNode* parent = node.GetParent();
    for (TreeNode* other : selected) {
        const bool memberOfNode = type == TreeNodeGroup && other->GetParent() == &node;
        const bool groupOfNode = other == parent && other->GetUserType() == TreeNodeGroup;
        if (!IsControlType(other->GetUserType()) || memberOfNode || groupOfNode)
            other->ClearFlag(TreeNode::FlagSelected);
    }
    if (IsLeafControlType(type) && parent && parent->GetUserType() == TreeNodeGroup)
        for (TreeNode* member = parent->GetFirstChild(); member; member = member->GetNextSibling())
            member->RaiseFlag(TreeNode::FlagSelected);
}

void ReapplyBrickControls(const LayerList::Layers& layers) {
    for (const LayerPtr& layer : layers)
        for (const ControlPtr& control : layer->GetControls())
            if (auto* brick = dynamic_cast<CBrickControl*>(control.get())) brick->ApplyData();
}

bool UsesBrickTemplate(const LayerList::Layers& layers, const std::wstring& id) {
    for (const LayerPtr& layer : layers)
        for (const ControlPtr& control : layer->GetControls())
            if (const auto* brick = dynamic_cast<const CBrickControl*>(control.get()))
                if (brick->GetTemplate() && brick->GetTemplate()->GetId() == id) return true;
    return false;
}

}  // namespace tarn::le
