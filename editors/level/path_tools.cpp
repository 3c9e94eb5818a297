#include "editors/level/path_tools.h"

#include <vector>

#include "editors/common/free_transform_widget.h"
#include "editors/common/path_editor_control.h"
#include "editors/level/node_types.h"
#include "editors/level/path_distribution.h"
#include "engine/gui/context_menu.h"
#include "engine/gui/tree_widget.h"
#include "game/common/game_utils.h"
#include "platform/events.h"

namespace tarn::le {

namespace {

using brio::gui::CContextMenu;
using brio::gui::CTreeWidget;
using brio::gui::CWidget;
using brio::gui::FlagDisabled;
using brio::gui::FlagHidden;
using brio::misc::Vector;

/// How near a segment a press must fall to hit it.
constexpr float CurveTolerance = 7.0f;

}  // namespace

Vector<float> ToolLevelPosition(const CLevelEditorMainWindow& window, const Vector<int>& point) {
    return Vector<float>(point) - window.GetViewScrollOffset();
}

void PlaceSnappedControls(const CPathEditor* path, const LayerList& layers) {
    if (!path) return;
    for (const LayerPtr& layer : layers.GetLayers()) {
        for (const ControlPtr& control : layer->GetControls()) {
            if (control->GetPathEditor().get() != path || !control->IsSnap() || !control->GetPath()) continue;
            const Vector<float> point = control->GetPath()->GetPoint(control->GetPathPosition());
            control->SetPos(point.x, point.y);
        }
    }
}

int CountPathFollowers(const CPathEditor& path, const LayerList& layers) {
    int count = 0;
    for (const LayerPtr& layer : layers.GetLayers())
        for (const ControlPtr& control : layer->GetControls())
            if (control->GetPathEditor().get() == &path && control->IsSnap()) ++count;
    return count;
}

void DetachFromPath(const CPathEditor& path, const LayerList& layers) {
    for (const LayerPtr& layer : layers.GetLayers()) {
        for (const ControlPtr& control : layer->GetControls()) {
            if (control->GetPathEditor().get() != &path) continue;
            control->SetPathEditor(nullptr);
            control->SetSnap(false);
        }
    }
}

void RemovePathNode(CTreeWidget& tree, const CPathEditor& path) {
    if (TreeNode* node = tree.FindNodeByUserData(reinterpret_cast<std::intptr_t>(&path)))
        if (node->GetUserType() == TreeNodePath) tree.RemoveNode(*node);
}

// Selecting paths.

CLevelEditorMainWindow::CToolSelectPath::CToolSelectPath(CLevelEditorMainWindow& window, LayerList& layers,
                                                         CPathEditorControl& paths)
    : CToolWidget(L"select_path", window, layers, paths, KeyAndPointerBroadcasts),
      m_Frame(new CFreeTransformWidget(L"gui_controls_transformpoint", L"gui_controls_rotation",
                                       L"gui_controls_pivot")) {
    m_Frame->AddFlags(FlagHidden | FlagDisabled);
    AddWidget(m_Frame);
}

CLevelEditorMainWindow::CToolSelectPath::~CToolSelectPath() = default;

bool CLevelEditorMainWindow::CToolSelectPath::IsFrameUsable() const {
    return m_Frame && !(m_Frame->GetFlags() & (FlagHidden | FlagDisabled));
}

void CLevelEditorMainWindow::CToolSelectPath::UpdateFrame() {
    const CPathEditorControl::PathPtr& path = m_Paths.GetSelectedPath();
    if (!path) {
        m_Frame->AddFlags(FlagHidden | FlagDisabled);
        return;
    }
    m_Frame->RemFlags(FlagHidden | FlagDisabled);
    const brio::misc::Rect<float> bounds = path->GetBoundingRect();
    m_Frame->SetLocation({bounds.x, bounds.y}, {bounds.width, bounds.height}, 0.0f);
    m_Frame->HideHandles(false);
    m_CapturedRect = m_Frame->GetRect();
    m_CapturedAngle = m_Frame->GetAngle();
    path->CaptureTransform(m_CapturedRect);
}

void CLevelEditorMainWindow::CToolSelectPath::SelectionChanged() {
    UpdateFrame();
    RaiseEvent(L"selection_changed");
}

void CLevelEditorMainWindow::CToolSelectPath::ApplyFrameToPath() {
    const CPathEditorControl::PathPtr& path = m_Paths.GetSelectedPath();
    if (!path) return;
    // Every event of one drag transforms the shape captured when the frame was placed.
    path->ApplyTransform(m_Frame->GetRect(), m_Frame->GetAngle() - m_CapturedAngle);
    PlaceSnappedControls(path.get(), m_Layers);
}

void CLevelEditorMainWindow::CToolSelectPath::Reset() {
    CToolWidget::Reset();
    m_Paths.ClearSelection();
    SelectionChanged();
}

void CLevelEditorMainWindow::CToolSelectPath::SyncSelection(CTreeWidget& tree, bool toTree) {
    if (toTree) {
        tree.ClearSelection();
        // Folders carry datum 0: without a current path no node is chosen.
        if (const CPathEditorControl::PathPtr& path = m_Paths.GetSelectedPath())
            if (TreeNode* node = tree.FindNodeByUserData(reinterpret_cast<std::intptr_t>(path.get())))
                node->RaiseFlag(TreeNode::FlagSelected);
        tree.UpdateNodes();
        return;
    }
    m_Paths.SelectPathByIndex(0);
    CTreeWidget::SelectedNodesT selected;
    tree.GetSelectedNodes(selected);
    for (TreeNode* node : selected) {
        if (node->GetUserType() != TreeNodePath) continue;
        for (const CPathEditorControl::PathPtr& path : m_Paths.GetPaths())
            if (reinterpret_cast<std::intptr_t>(path.get()) == node->GetUserData())
                m_Paths.SetCurrentPath(path);
    }
    UpdateFrame();
}

bool CLevelEditorMainWindow::CToolSelectPath::OnMouseDown(const Vector<int>& point, MouseButtons button,
                                                          int keys, bool broadcast) {
    if (button != LeftButton) return button == RightButton;
    const Vector<float> p = ToolLevelPosition(m_Window, point);
    if (IsFrameUsable() && m_Frame->OnMouseDown(Vector<int>(p), LeftButton, keys, broadcast)) return true;
    const CPathEditorControl::PathPtr before = m_Paths.GetSelectedPath();
    if (!m_Paths.SelectAt(p) && !m_Paths.SelectOnCurve(p, CurveTolerance)) {
        UpdateFrame();
        return true;
    }
    if (!before || before != m_Paths.GetSelectedPath()) SelectionChanged();
    // Pressing on a path and dragging moves it at once.
    m_Frame->BeginMove(p.x, p.y);
    return true;
}

bool CLevelEditorMainWindow::CToolSelectPath::OnMouseMove(const Vector<int>& point, int keys,
                                                          bool broadcast) {
    if (!IsFrameUsable()) return false;
    return m_Frame->OnMouseMove(Vector<int>(ToolLevelPosition(m_Window, point)), keys, broadcast);
}

bool CLevelEditorMainWindow::CToolSelectPath::OnMouseUp(const Vector<int>& point, MouseButtons button,
                                                        int keys, bool broadcast) {
    if (!IsFrameUsable()) return false;
    return m_Frame->OnMouseUp(Vector<int>(ToolLevelPosition(m_Window, point)), button, keys, broadcast);
}

bool CLevelEditorMainWindow::CToolSelectPath::OnDoubleClick(const Vector<int>& point, int /*keys*/,
                                                            bool /*broadcast*/) {
    const Vector<float> p = ToolLevelPosition(m_Window, point);
    if (!m_Paths.SelectAt(p) && !m_Paths.SelectOnCurve(p, CurveTolerance)) return false;
    RaiseEvent(L"path_double_click");
    return true;
}

bool CLevelEditorMainWindow::CToolSelectPath::OnKeyDown(int key, int /*keys*/, int /*data*/,
                                                        bool /*broadcast*/) {
    if (!IsFrameUsable()) return false;
    Vector<float> step;
    switch (key) {
        case brio::platform::VK_UP:
            step = {0.0f, 1.0f};
            break;
        case brio::platform::VK_DOWN:
            step = {0.0f, -1.0f};
            break;
        case brio::platform::VK_LEFT:
            step = {1.0f, 0.0f};
            break;
        case brio::platform::VK_RIGHT:
            step = {-1.0f, 0.0f};
            break;
        default:
            return false;
    }
    m_Frame->SubtractOffset(step);
    OnChildAction(L"moved", nullptr);
    return true;
}

void CLevelEditorMainWindow::CToolSelectPath::OnChildAction(const std::wstring& event, CWidget* /*sender*/) {
    if (event == L"moved" || event == L"rotated" || event == L"resized") ApplyFrameToPath();
}

// Creating paths.

CLevelEditorMainWindow::CToolCreatePath::CToolCreatePath(CLevelEditorMainWindow& window, LayerList& layers,
                                                         CPathEditorControl& paths)
    : CToolWidget(L"create_path", window, layers, paths, PointerBroadcasts) {}

CLevelEditorMainWindow::CToolCreatePath::~CToolCreatePath() = default;

void CLevelEditorMainWindow::CToolCreatePath::Reset() {
    CToolWidget::Reset();
    FinishPath();
    m_Paths.ClearSelection();
}

void CLevelEditorMainWindow::CToolCreatePath::FinishPath() {
    const CPathEditorControl::PathPtr path = m_Paths.GetSelectedPath();
    if (!path) return;
    if (path->GetPath().GetPointCount() < 2) {
        DetachFromPath(*path, m_Layers);
        RaiseEvent(L"delete_path");
    }
    m_Paths.FinishPath(false);
}

bool CLevelEditorMainWindow::CToolCreatePath::OnMouseDown(const Vector<int>& point, MouseButtons button,
                                                          int /*keys*/, bool /*broadcast*/) {
    if (button == RightButton) {
        FinishPath();
        return true;
    }
    if (button != LeftButton || !m_Paths.AddPoint(ToolLevelPosition(m_Window, point))) return false;
    RaiseEvent(L"add_path");
    return true;
}

bool CLevelEditorMainWindow::CToolCreatePath::OnMouseMove(const Vector<int>& /*point*/, int /*keys*/,
                                                          bool /*broadcast*/) {
    return false;
}

bool CLevelEditorMainWindow::CToolCreatePath::OnMouseUp(const Vector<int>& /*point*/, MouseButtons /*button*/,
                                                        int /*keys*/, bool /*broadcast*/) {
    return false;
}

// Editing paths.

CLevelEditorMainWindow::CToolEditPath::CToolEditPath(CLevelEditorMainWindow& window, LayerList& layers,
                                                     CPathEditorControl& paths)
    : CToolWidget(L"edit_path", window, layers, paths, PointerBroadcasts) {}

CLevelEditorMainWindow::CToolEditPath::~CToolEditPath() = default;

void CLevelEditorMainWindow::CToolEditPath::OnDisabledChanged(bool disabled) {
    if (disabled) m_Paths.ClearSelection();
    m_Paths.SetShowHandles(!disabled);
}

bool CLevelEditorMainWindow::CToolEditPath::OnMouseDown(const Vector<int>& point, MouseButtons button,
                                                        int keys, bool broadcast) {
    const Vector<float> p = ToolLevelPosition(m_Window, point);
    if (CWidget::OnMouseDown(Vector<int>(p), button, keys, broadcast)) return true;
    if (broadcast) return false;
    switch (button) {
        case LeftButton:
            m_Paths.SelectAt(p);
            m_Paths.BeginPointDrag(p);
            return true;
        case RightButton:
            OpenMenu(p);
            return true;
        default:
            return false;
    }
}

bool CLevelEditorMainWindow::CToolEditPath::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    const Vector<float> p = ToolLevelPosition(m_Window, point);
    CWidget::OnMouseMove(Vector<int>(p), keys, broadcast);
    if (m_Paths.IsPointDragging()) {
        m_Paths.DragPoint(p);
        PlaceSnappedControls(m_Paths.GetSelectedPath().get(), m_Layers);
    }
    return true;
}

bool CLevelEditorMainWindow::CToolEditPath::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys,
                                                      bool broadcast) {
    CWidget::OnMouseUp(Vector<int>(ToolLevelPosition(m_Window, point)), button, keys, broadcast);
    m_Paths.EndPointDrag();
    return true;
}

void CLevelEditorMainWindow::CToolEditPath::OpenMenu(const Vector<float>& p) {
    std::vector<CContextMenu::Item> items;
    if (m_Paths.SelectAt(p)) {
        items = {{L"$202", ItemDeletePoint}, {L"$210", ItemCancel}};
    } else if (m_Paths.SelectOnCurve(p, CurveTolerance)) {
        const CPath::CPathPoint* end = m_Paths.GetSelectedPoint();
        if (end && end->IsLine())
            items = {{L"$578", ItemCurve}};
        else
            items = {{L"$576", ItemStraight}};
        items.push_back({L"$577", ItemInsertPoint});
        items.push_back({L"$210", ItemCancel});
    } else {
        m_Paths.ClearSelection();
        return;
    }
    // One menu at a time: an earlier one still open closes.
    if (m_Menu) GetMenu()->Close();
    auto* menu = new CContextMenu(m_Window.GetContextMenuButtonTemplate(), GetGUITemplatesSettings(),
                                  std::wstring(), 0);
    m_Menu = menu;
    menu->SetLayer(brio::gui::LayerAlwaysOnTop);
    menu->SetItems(items);
    AddWidget(m_Menu);
    menu->Show(p + Vector<float>(1.0f, 1.0f));
}

CContextMenu* CLevelEditorMainWindow::CToolEditPath::GetMenu() const {
    return static_cast<CContextMenu*>(m_Menu.get());
}

void CLevelEditorMainWindow::CToolEditPath::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (event != L"menu_item_selected" || !m_Menu || sender != m_Menu.get()) return;
    const int chosen = GetMenu()->GetChosenId();
    switch (chosen) {
        case ItemStraight:
            m_Paths.SetLineFlag(true);
            break;
        case ItemCurve:
            m_Paths.SetLineFlag(false);
            break;
        case ItemInsertPoint:
            m_Paths.InsertPoint();
            break;
        case ItemDeletePoint:
            DeletePoint();
            break;
        default:
            break;
    }
    if (chosen >= ItemStraight && chosen <= ItemDeletePoint)
        PlaceSnappedControls(m_Paths.GetSelectedPath().get(), m_Layers);
    m_Menu.reset();
}

void CLevelEditorMainWindow::CToolEditPath::DeletePoint() {
    const CPathEditorControl::PathPtr path = m_Paths.GetSelectedPath();
    if (path && path->GetPath().GetPointCount() <= 2) {
        if (!m_Window.ConfirmPathDeletion({path.get()})) return;
        // The path goes with the point: its record, its objects' links and its tree node go first.
        if (Level* level = m_Window.GetCurrentLevel())
            DeletePathRecord(*level, m_Layers, path->GetPath().GetId());
        DetachFromPath(*path, m_Layers);
        RemovePathNode(*m_Window.GetObjectTree(), *path);
    }
    m_Paths.DeletePoint();
}

}  // namespace tarn::le
