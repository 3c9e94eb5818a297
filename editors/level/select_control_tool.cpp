#include "editors/level/select_control_tool.h"

#include <algorithm>
#include <cmath>

#include "editors/level/group_control.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/tree_widget.h"
#include "platform/events.h"

namespace tarn::le {

namespace {

using brio::gui::FlagDisabled;
using brio::gui::FlagHidden;
using brio::misc::Vector;
using Tool = CLevelEditorMainWindow::CToolSelectControl;

constexpr int KeyH = 'H';
constexpr int KeyT = 'T';
constexpr int KeyM = 'M';
/// Pi as the mirror turns a control top to bottom.
constexpr float MirrorPi = 3.1415f;
/// How far the keypad's copies land from their originals, in level units.
const Vector<float> KeypadCopyStep(10.0f, 10.0f);

bool Contains(const std::vector<CControl*>& list, const CControl* control) {
    return std::find(list.begin(), list.end(), control) != list.end();
}

void Add(std::vector<CControl*>& list, CControl* control) {
    if (!Contains(list, control)) list.push_back(control);
}

void Remove(std::vector<CControl*>& list, const CControl* control) {
    list.erase(std::remove(list.begin(), list.end(), control), list.end());
}

Vector<float> Turn(const Vector<float>& p, float angle, const Vector<float>& centre) {
    return p.Transform(brio::misc::MatrixRotation(angle, centre.x, centre.y));
}

Vector<float> CentreOf(const brio::misc::Rect<float>& r) {
    return Vector<float>(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
}

/// The vector from the control's position to its centre.
Vector<float> CentreOffset(const CControl& control) {
    return Vector<float>(control.GetSize().x / 2.0f, control.GetSize().y / 2.0f) * control.GetTransform() -
           control.GetPos();
}

/// Divided, or 0 when the divisor vanishes (a frame without width or height).
float Ratio(float value, float divisor) {
    return divisor != 0.0f ? value / divisor : 0.0f;
}

/// The groups of the controls, each once, in the order met.
std::vector<CGroupControl*> GroupsOf(const std::vector<CControl*>& controls) {
    std::vector<CGroupControl*> groups;
    for (const CControl* control : controls)
        if (CGroupControl* group = control->GetParentGroup())
            if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    return groups;
}

/// The members of the group as its tree node lists them.
std::vector<CControl*> MembersOf(const CGroupControl& group) {
    std::vector<CControl*> members;
    if (const TreeNode* node = group.GetNode())
        for (const TreeNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
            if (CControl* member = NodeControl(child)) members.push_back(member);
    return members;
}

}  // namespace

Tool::CToolSelectControl(CLevelEditorMainWindow& window, LayerList& layers, CPathEditorControl& paths)
    : CToolWidget(L"select_control", window, layers, paths, KeyAndPointerBroadcasts),
      m_Frame(new CFreeTransformWidget(L"gui_controls_transformpoint", L"gui_controls_rotation",
                                       L"gui_controls_pivot")) {
    m_Frame->AddFlags(FlagHidden | FlagDisabled);
    AddWidget(m_Frame);
}

Tool::~CToolSelectControl() = default;

// The selection.

void Tool::ClearSelection() {
    for (CControl* control : m_Selection) control->SetSelected(false);
    m_Selection.clear();
    m_BandSet.clear();
}

void Tool::Select(CControl& control) {
    control.SetSelected(true);
    Add(m_Selection, &control);
}

void Tool::Deselect(CControl& control) {
    if (!Contains(m_Selection, &control)) return;
    control.SetSelected(false);
    Remove(m_Selection, &control);
}

void Tool::SelectGroupMembers() {
    for (const CGroupControl* group : GroupsOf(m_Selection))
        for (CControl* member : MembersOf(*group)) Select(*member);
}

void Tool::DeselectGroupsOfMembers() {
    for (CGroupControl* group : GroupsOf(m_Selection)) Deselect(*group);
    for (CGroupControl* group : GroupsOf(m_BandSet)) {
        if (Contains(m_Selection, group)) continue;
        group->SetSelected(false);
        Remove(m_BandSet, group);
    }
}

void Tool::SelectionChanged() {
    UpdateFrame();
    RaiseEvent(L"selection_changed");
}

void Tool::Reset() {
    CToolWidget::Reset();
    m_BandActive = false;
    for (unsigned int i = 0; i < 4; ++i) m_Band.Point(i) = Vector<float>(-1.0f, -1.0f);
    m_Captured.clear();
    ClearSelection();
    SelectionChanged();
}

void Tool::SyncSelection(brio::gui::CTreeWidget& tree, bool toTree) {
    if (toTree) {
        tree.ClearSelection();
        for (const std::vector<CControl*>* list : {&m_Selection, &m_BandSet})
            for (const CControl* control : *list)
                if (TreeNode* node = control->GetNode()) node->RaiseFlag(TreeNode::FlagSelected);
        tree.UpdateNodes();
        return;
    }
    ClearSelection();
    brio::gui::CTreeWidget::SelectedNodesT selected;
    tree.GetSelectedNodes(selected);
    for (const TreeNode* node : selected)
        if (CControl* control = IsControlType(node->GetUserType()) ? NodeControl(node) : nullptr)
            Select(*control);
    UpdateFrame();
}

// The frame.

void Tool::UpdateFrame() {
    if (m_Selection.empty() || m_BandActive) {
        m_Frame->AddFlags(FlagHidden | FlagDisabled);
        return;
    }
    m_Frame->RemFlags(FlagHidden | FlagDisabled);
    if (m_Selection.size() == 1) {
        const CControl& control = *m_Selection.front();
        const Vector<float>& size = control.GetSize();
        const Vector<float> centre = control.GetPos() + CentreOffset(control);
        m_Frame->SetResizable(control.IsResizable());
        m_Frame->SetLocation(centre - size * 0.5f, size, control.GetAngle());
        m_Frame->HideHandles(control.IsProportional());
    } else {
        Vector<float> low = m_Selection.front()->GetPoly().Point(0);
        Vector<float> high = low;
        for (const CControl* control : m_Selection) {
            const brio::misc::Poly<4> poly = control->GetPoly();
            for (unsigned int i = 0; i < 4; ++i) {
                low = Vector<float>(std::min(low.x, poly.Point(i).x), std::min(low.y, poly.Point(i).y));
                high = Vector<float>(std::max(high.x, poly.Point(i).x), std::max(high.y, poly.Point(i).y));
            }
        }
        m_Frame->SetResizable(true);
        m_Frame->SetLocation(low, high - low, 0.0f);
        m_Frame->HideHandles(true);
    }
    CaptureSelection();
}

void Tool::CaptureSelection() {
    m_Captured.clear();
    m_CapturedRect = m_Frame->GetRect();
    m_CapturedAngle = m_Frame->GetAngle();
    const brio::misc::Rect<float>& r = m_CapturedRect;
    for (CControl* control : m_Selection) {
        const Vector<float> p = Turn(control->GetPos(), -m_CapturedAngle, CentreOf(r));
        m_Captured[control] = Record{Ratio(p.x - r.x, r.width), Ratio(p.y - r.y, r.height),
                                     control->GetSize().x, control->GetSize().y, control->GetAngle()};
    }
}

void Tool::ApplyFrameToSelection() {
    const brio::misc::Rect<float> s = m_Frame->GetRect();
    const float angle = m_Frame->GetAngle();
    const float turned = angle - m_CapturedAngle;
    // A captured side of no length keeps the sizes along it.
    const float sx = m_CapturedRect.width != 0.0f ? s.width / m_CapturedRect.width : 1.0f;
    const float sy = m_CapturedRect.height != 0.0f ? s.height / m_CapturedRect.height : 1.0f;
    for (CControl* control : m_Selection) {
        const auto found = m_Captured.find(control);
        if (found == m_Captured.end()) continue;
        const Record& record = found->second;
        control->SetSize(record.width * sx, record.height * sy);
        if (std::fabs(control->GetSize().x) > MaxControlSize ||
            std::fabs(control->GetSize().y) > MaxControlSize)
            return;
        control->SetAngle(record.angle + turned);
        const Vector<float> p =
            Turn(Vector<float>(s.x + record.u * s.width, s.y + record.v * s.height), angle, CentreOf(s));
        control->SetPos(p.x, p.y);
    }
    FitFrameToSingle();
}

void Tool::FitFrameToSingle() {
    if (m_Selection.size() != 1) return;
    const CControl& control = *m_Selection.front();
    const Vector<float> corner = control.GetPos() + CentreOffset(control) - control.GetSize() * 0.5f;
    const brio::misc::Rect<float> s = m_Frame->GetRect();
    m_Frame->SubtractOffset(Vector<float>(s.x - corner.x, s.y - corner.y));
}

void Tool::OnChildAction(const std::wstring& event, brio::gui::CWidget* /*sender*/) {
    if (event != L"moved" && event != L"rotated" && event != L"resized") return;
    ApplyFrameToSelection();
    RaiseEvent(L"controls_modified");
}

// The rectangle.

void Tool::UpdateRubberBand() {
    const Vector<float>& a = m_Band.Point(0);
    const Vector<float>& b = m_Band.Point(3);
    const brio::misc::Rect<float> band(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                                       std::fabs(b.y - a.y));
    for (const LayerPtr& layer : m_Layers.GetLayers()) {
        for (const ControlPtr& control : layer->GetControls()) {
            if (control->IsIntersects(band)) {
                control->SetSelected(true);
                Add(m_BandSet, control.get());
            } else {
                control->SetSelected(Contains(m_Selection, control.get()));
                Remove(m_BandSet, control.get());
            }
        }
    }
    for (const CGroupControl* group : GroupsOf(m_BandSet))
        for (CControl* member : MembersOf(*group)) {
            member->SetSelected(true);
            Add(m_BandSet, member);
        }
    DeselectGroupsOfMembers();
    SelectionChanged();
}

void Tool::EndRubberBand() {
    for (CControl* control : m_BandSet) Add(m_Selection, control);
    m_BandSet.clear();
    m_BandActive = false;
    for (unsigned int i = 0; i < 4; ++i) m_Band.Point(i) = Vector<float>(0.0f, 0.0f);
    UpdateFrame();
}

void Tool::DoDraw(brio::graphics::CRenderer* renderer) {
    CToolWidget::DoDraw(renderer);
    if (!renderer || !m_BandActive) return;
    const brio::graphics::Color white(255, 255, 255, 255);
    renderer->RenderLine(m_Band.Point(0), m_Band.Point(1), white);
    renderer->RenderLine(m_Band.Point(0), m_Band.Point(2), white);
    renderer->RenderLine(m_Band.Point(1), m_Band.Point(3), white);
    renderer->RenderLine(m_Band.Point(2), m_Band.Point(3), white);
}

// The mouse.

bool Tool::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (button != LeftButton) {
        m_DuplicatePending = false;
        return false;
    }
    const Vector<float> p = ToLevel(point);
    if (IsUsable(m_Frame.get()) && m_Frame->OnMouseDown(ToWidget(p), LeftButton, keys, broadcast))
        return true;
    CControl* hit = nullptr;
    for (const LayerPtr& layer : m_Layers.GetLayers()) {
        for (const ControlPtr& control : layer->GetControls()) {
            if (control->GetPoly().IsContains(p.x, p.y)) {
                hit = control.get();
                break;
            }
        }
        if (hit) break;
    }
    const bool adding = (keys & (brio::gui::ShiftPressed | brio::gui::ControlPressed)) != 0;
    if (!hit) {
        if (!adding) Reset();
        for (unsigned int i = 0; i < 4; ++i) m_Band.Point(i) = p;
        m_BandActive = true;
        SelectionChanged();
        return true;
    }
    if (Contains(m_Selection, hit)) {
        if (adding) {
            Deselect(*hit);
            SelectionChanged();
            return true;
        }
    } else {
        if (!adding) ClearSelection();
        Select(*hit);
        if (!adding) SelectGroupMembers();
        DeselectGroupsOfMembers();
        SelectionChanged();
        if (adding) return true;
    }
    if (keys & brio::gui::AltPressed) m_DuplicatePending = true;
    m_PressPosition = p;
    m_Frame->BeginMove(p.x, p.y);
    return true;
}

bool Tool::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    const Vector<float> p = ToLevel(point);
    if (m_BandActive) {
        m_Band.Point(1).x = p.x;
        m_Band.Point(2).y = p.y;
        m_Band.Point(3) = p;
        UpdateRubberBand();
        return true;
    }
    if (!IsUsable(m_Frame.get())) return false;
    if (m_DuplicatePending) DuplicateSelection();
    m_DuplicatePending = false;
    return m_Frame->OnMouseMove(ToWidget(p), keys, broadcast);
}

bool Tool::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    m_DuplicatePending = false;
    if (m_BandActive) {
        EndRubberBand();
        return true;
    }
    if (!IsUsable(m_Frame.get())) return false;
    FitFrameToSingle();
    return m_Frame->OnMouseUp(ToWidget(ToLevel(point)), button, keys, broadcast);
}

bool Tool::OnDoubleClick(const Vector<int>& point, int /*keys*/, bool /*broadcast*/) {
    const Vector<float> p = ToLevel(point);
    for (const CControl* control : m_Selection) {
        if (!control->GetPoly().IsContains(p.x, p.y)) continue;
        RaiseEvent(L"control_double_click");
        return true;
    }
    return false;
}

void Tool::DuplicateSelection() {
    if (m_Selection.empty()) return;
    std::vector<CControl*> copies;
    for (const LayerPtr& layer : m_Layers.GetLayers()) {
        // The copies go into the layer's list: walk the controls as they were.
        const CLayer::Controls controls = layer->GetControls();
        for (const ControlPtr& control : controls) {
            const TreeNode* node = control->GetNode();
            if (!control->IsSelected() || !node || !IsLeafControlType(node->GetUserType())) continue;
            if (const ControlPtr copy = m_Layers.DuplicateControl(*control)) copies.push_back(copy.get());
            Deselect(*control);
        }
    }
    for (CControl* copy : copies) Select(*copy);
    SelectionChanged();
    if (m_DuplicatePending) m_Frame->BeginMove(m_PressPosition.x, m_PressPosition.y);
    m_DuplicatePending = false;
}

// The keys.

bool Tool::OnKeyDown(int key, int keys, int /*data*/, bool /*broadcast*/) {
    using namespace brio::platform;
    if (key == VK_ADD) {
        DuplicateSelection();
        // The copies step off their originals, so that the designer sees them, as an arrow key moves.
        if (IsUsable(m_Frame.get()) && !m_Selection.empty()) {
            m_Frame->SubtractOffset(Vector<float>(-KeypadCopyStep.x, -KeypadCopyStep.y));
            OnChildAction(L"moved", nullptr);
        }
        return false;
    }
    if (!IsUsable(m_Frame.get())) return false;
    const struct {
        int key;
        Vector<float> offset;
    } arrows[] = {{VK_UP, {0, 1}}, {VK_DOWN, {0, -1}}, {VK_LEFT, {1, 0}}, {VK_RIGHT, {-1, 0}}};
    for (const auto& arrow : arrows) {
        if (arrow.key != key) continue;
        m_Frame->SubtractOffset(arrow.offset);
        OnChildAction(L"moved", nullptr);
        return true;
    }
    if (!(keys & brio::gui::ControlPressed) || m_Selection.size() < 2) return false;
    const bool alt = (keys & brio::gui::AltPressed) != 0;
    if (key == KeyH || key == KeyT) {
        Align(key == KeyH, alt && m_Selection.size() > 2);
    } else if (key == KeyM) {
        Mirror(alt);
    } else {
        return false;
    }
    Recapture();
    return true;
}

void Tool::Align(bool horizontal, bool distribute) {
    const float angle = m_Frame->GetAngle();
    const Vector<float> c = CentreOf(m_Frame->GetRect());
    struct Placed {
        CControl* control;
        Vector<float> reference;
        Vector<float> offset;
    };
    std::vector<Placed> placed;
    for (CControl* control : m_Selection) {
        const Vector<float> offset = CentreOffset(*control);
        const Vector<float> reference = Turn(control->GetPos(), -angle, c) + offset;
        placed.push_back({control,
                          horizontal ? Vector<float>(reference.x, c.y) : Vector<float>(c.x, reference.y),
                          offset});
    }
    if (distribute) {
        std::stable_sort(placed.begin(), placed.end(), [horizontal](const Placed& a, const Placed& b) {
            return horizontal ? a.reference.x < b.reference.x : a.reference.y < b.reference.y;
        });
        const Vector<float> first = placed.front().reference;
        const Vector<float> last = placed.back().reference;
        const float step =
            (horizontal ? last.x - first.x : last.y - first.y) / static_cast<float>(placed.size() - 1);
        for (std::size_t i = 1; i + 1 < placed.size(); ++i) {
            const float along = static_cast<float>(i) * step;
            placed[i].reference = horizontal ? Vector<float>(first.x + along, first.y)
                                             : Vector<float>(first.x, first.y + along);
        }
    }
    for (const Placed& entry : placed) {
        const Vector<float> p = Turn(entry.reference - entry.offset, angle, c);
        entry.control->SetPos(p.x, p.y);
    }
}

void Tool::Mirror(bool topToBottom) {
    const float angle = m_Frame->GetAngle();
    const Vector<float> c = CentreOf(m_Frame->GetRect());
    for (CControl* control : m_Selection) {
        const Vector<float> p = Turn(control->GetPos(), -angle, c);
        const float relative = control->GetAngle() - angle;
        const Vector<float> mirrored =
            topToBottom ? Vector<float>(p.x, 2.0f * c.y - p.y) : Vector<float>(2.0f * c.x - p.x, p.y);
        const Vector<float> position = Turn(mirrored, angle, c);
        control->SetPos(position.x, position.y);
        control->SetAngle(topToBottom ? angle + (MirrorPi - relative) : angle - relative);
    }
}

void Tool::Recapture() {
    CaptureSelection();
    OnChildAction(L"moved", nullptr);
}

}  // namespace tarn::le
