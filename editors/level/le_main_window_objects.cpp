// The level editor window's commands that change which objects the level has (creation from the
// palette, layers, groups, deletion, named selections), the openers of the property dialogs and the
// key frames and time line that follow the edits.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "editors/common/label_text_window.h"
#include "editors/common/path_editor_control.h"
#include "editors/level/brick_control.h"
#include "editors/level/group_control.h"
#include "editors/level/image_control.h"
#include "editors/level/key_recording.h"
#include "editors/level/le_main_window.h"
#include "editors/level/le_panel_widget.h"
#include "editors/level/le_time_line_widget.h"
#include "editors/level/le_view_widget.h"
#include "editors/level/light_control.h"
#include "editors/level/object_dialogs.h"
#include "editors/level/path_dialog.h"
#include "editors/level/path_distribution.h"
#include "editors/level/path_tools.h"
#include "editors/level/simple_dialogs.h"
#include "editors/level/special_object_dialogs.h"
#include "editors/level/special_object_widget.h"
#include "engine/core/log.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/checkbox_widget.h"
#include "engine/gui/combo_box_widget.h"
#include "engine/gui/edit_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/label_widget.h"
#include "engine/gui/tree_widget.h"
#include "game/common/game_utils.h"
#include "game/gui/fixed_table_widget.h"
#include "game/level_data/brick_template_sets.h"
#include "game/render/info_panel.h"
#include "game/world/brick_template_renderer_widget.h"

namespace tarn::le {

namespace {

using brio::gui::CTreeWidget;
using brio::gui::CWidget;
using brio::gui::FlagDisabled;
using brio::gui::FlagHidden;
using brio::misc::Vector;
using Nodes = CTreeWidget::SelectedNodesT;
using ControlList = CLevelEditorMainWindow::ControlList;

Nodes SelectedNodes(CTreeWidget& tree) {
    Nodes nodes;
    tree.GetSelectedNodes(nodes);
    return nodes;
}

/// The widget placed in the table's selected cell, or null (no cell, or an empty one).
CWidget* SelectedCellWidget(CFixedTableWidget* table) {
    if (!table) return nullptr;
    const Vector<int> cell = table->GetSelectedCell();  // (column, row)
    CWidget* container = table->GetCell(cell.y, cell.x);
    if (!container || container->GetChildren().empty()) return nullptr;
    return container->GetChildren().front().get();
}

const std::wstring& SelectedCellHint(const CFixedTableWidget& table) {
    const Vector<int> cell = table.GetSelectedCell();
    return table.GetHintOfCell(cell.y, cell.x);
}

/// The text on the label, cut with "..." where it would run past the label's width.
void SetFittedText(brio::gui::CLabelWidget& label, const std::wstring& text) {
    label.SetText(text);
    for (std::size_t keep = text.size(); keep > 0 && label.GetPreferredSize().x > label.GetSize().x; --keep)
        label.SetText(text.substr(0, keep - 1) + L"...");
}

/// The controls of kind T among the list, in order.
template <class T>
std::vector<T*> OfKind(const ControlList& controls) {
    std::vector<T*> result;
    for (CControl* control : controls)
        if (auto* kind = dynamic_cast<T*>(control)) result.push_back(kind);
    return result;
}

void LogCannot(const std::wstring& what) {
    GetLuaLogChannel().LogString(brio::core::Warning, L"Level editor: " + what);
}

/// Keeps removed objects alive until every reference to them is gone.
using KeepList = std::vector<boost::intrusive_ptr<CLayerObject>>;

}  // namespace

// The dispatcher's rows.

void CLevelEditorMainWindow::OnObjectAction(const std::wstring& event, CWidget* sender) {
    if (event == L"cell_selected") {
        for (CFixedTableWidget* table :
             {m_BrickTemplatesTable.get(), m_ImageTable.get(), m_SpecialObjectTable.get()})
            if (table && sender == table) ChoosePaletteCell(*table);
        return;
    }
    if (event == L"controls_modified") {
        RecordSelectionKeys();
        return;
    }
    if (event == L"timeline_close") {
        boost::intrusive_ptr<brio::gui::CCheckboxWidget> box;
        GetChildWidget(box, *this, L"show_timeline", true);
        if (box) box->Check(false, true);
        return;
    }
    if (!sender) return;
    const std::wstring& id = sender->GetId();
    if (event == L"check_changed" && id == L"show_timeline") {
        if (const auto* box = dynamic_cast<brio::gui::CCheckboxWidget*>(sender))
            ShowTimeLine(box->IsChecked());
    } else if (event == L"selection_changed" &&
               (id == L"object_tree" || id == L"select_control" || id == L"select_path")) {
        // After the tools and the tree have taken the selection.
        RefreshTimeLine();
    } else if (event == L"path_double_click" && id == L"select_path") {
        EditPath();
    } else if (event == L"control_double_click" && id == L"select_control") {
        EditSelectedControls();
    } else if (event == L"pressed") {
        if (sender == m_CreateLightButton.get())
            ChooseLight();
        else if (id == L"save_selection")
            SaveSelection();
        else if (id == L"add_layer")
            AddLayer();
        else if (id == L"add_object_group")
            AddObjectGroup();
        else if (id == L"ungroup")
            Ungroup();
    }
}

void CLevelEditorMainWindow::ChoosePaletteCell(CFixedTableWidget& table) {
    CWidget* widget = SelectedCellWidget(&table);
    if (widget) {
        if (m_CreateLightButton) m_CreateLightButton->DisableButton(false);
        for (CFixedTableWidget* other :
             {m_BrickTemplatesTable.get(), m_ImageTable.get(), m_SpecialObjectTable.get()})
            if (other && other != &table) other->SetSelectedCell(-1, -1, true);
    }
    boost::intrusive_ptr<brio::gui::CLabelWidget> label;
    if (m_Panel)
        label = boost::dynamic_pointer_cast<brio::gui::CLabelWidget>(
            m_Panel->GetWidget(L"brick_id_prevew", true));
    if (!label) return;
    if (!widget) {
        // A chosen cell that holds nothing (its template went) leaves no caption behind.
        if (table.GetSelectedCell().x >= 0) label->SetText(std::wstring());
        return;
    }
    if (&table == m_BrickTemplatesTable.get()) {
        const auto* picture = dynamic_cast<const CBrickTemplateRendererWidget*>(widget);
        if (picture && picture->GetRenderer() && picture->GetRenderer()->GetTemplate())
            SetFittedText(*label, picture->GetRenderer()->GetTemplate()->GetId());
    } else if ((&table == m_ImageTable.get() && dynamic_cast<const brio::gui::CImageWidget*>(widget)) ||
               (&table == m_SpecialObjectTable.get() && dynamic_cast<const CSpecialObjectWidget*>(widget))) {
        SetFittedText(*label, SelectedCellHint(table));
    }
}

void CLevelEditorMainWindow::ChooseLight() {
    if (m_CreateLightButton) m_CreateLightButton->DisableButton(true);
    for (CFixedTableWidget* table :
         {m_BrickTemplatesTable.get(), m_ImageTable.get(), m_SpecialObjectTable.get()})
        if (table) table->SetSelectedCell(-1, -1, true);
}

// Creation.

TreeNode* CLevelEditorMainWindow::TargetLayerNode() const {
    for (TreeNode* node : SelectedNodes(*m_ObjectTree))
        if (node->GetUserType() == TreeNodeLayer) return node;
    return m_Layers->GetLayers().empty() ? nullptr : m_Layers->GetLayers().front()->GetNode();
}

template <class Control, class Record>
CControl* CLevelEditorMainWindow::AddNewControl(const Record& record, int type,
                                                const Vector<float>& position) {
    if (!m_CurrentCampaign || !m_CurrentLevel) return nullptr;
    TreeNode* parent = TargetLayerNode();
    CLayer* layer = NodeLayer(parent);
    if (!layer) {
        LogCannot(L"no layer to put \"" + record.Id + L"\" into");
        return nullptr;
    }
    TreeNode* node = m_ObjectTree->AddNode(brio::graphics::CImage(), record.Id, parent, type, 0);
    if (!node) return nullptr;
    const boost::intrusive_ptr<Control> control(new Control(node, record, m_PathEditorControl.get()));
    control->SetPos(position.x, position.y);
    node->SetUserData(NodeDatum(control.get()));
    const CLayer::Controls& controls = layer->GetControls();
    layer->AddControl(control, controls.empty() ? nullptr : controls.back().get());
    m_ObjectTree->MoveNode(*node, parent, nullptr);
    return control.get();
}

CControl* CLevelEditorMainWindow::CreateBrick(const CBrickTemplate& brickTemplate,
                                              const Vector<float>& position) {
    if (!m_CurrentLevel) return nullptr;
    // A palette made before the template left the sets still shows it.
    if (GetSettingIdList().FindTemplate(brickTemplate.GetId()).get() != &brickTemplate) {
        LogCannot(L"the brick template \"" + brickTemplate.GetId() + L"\" is in no template set");
        return nullptr;
    }
    Brick record;
    record.Id = MakeObjectId(*m_CurrentLevel, L"brick", UidBrick);
    record.SetTemplate(brickTemplate);
    return AddNewControl<CBrickControl>(record, TreeNodeBrick, position);
}

CControl* CLevelEditorMainWindow::CreateImage(const std::wstring& imageId, const Vector<float>& position) {
    if (!m_CurrentLevel) return nullptr;
    Image record;
    record.Id = MakeObjectId(*m_CurrentLevel, L"image", UidImage);
    record.image.SetImage(imageId);
    const brio::misc::Rect<float>& rect = record.image.GetImage().GetRect();
    record.Size = {rect.width, rect.height};
    return AddNewControl<CImageControl>(record, TreeNodeImage, position);
}

CControl* CLevelEditorMainWindow::CreateLight(const Vector<float>& position) {
    if (!m_CurrentLevel) return nullptr;
    Light record;
    record.Id = MakeObjectId(*m_CurrentLevel, L"light", UidPointLight);
    return AddNewControl<CLightControl>(record, TreeNodeLight, position);
}

CControl* CLevelEditorMainWindow::CreateSpecialObject(const CSpecialObject& record,
                                                      const Vector<float>& position) {
    if (!m_CurrentLevel) return nullptr;
    CSpecialObject copy(record);
    // Special objects share the images' counter.
    copy.Id = MakeObjectId(*m_CurrentLevel, copy.Template, UidImage);
    return AddNewControl<CSpecialObjectControl>(copy, TreeNodeSpecialObject, position);
}

bool CLevelEditorMainWindow::OnMouseDown(const Vector<int>& point, brio::gui::CBaseWidget::MouseButtons button, int keys,
                                         bool broadcast) {
    if (CWindow::OnMouseDown(point, button, keys, broadcast)) return true;
    if (broadcast) return false;
    if (button != brio::gui::CBaseWidget::LeftButton || m_CurrentTool != ToolCreateObject) return true;
    if (!m_ViewWidget || !m_ViewWidget->GetPoly().IsContains(point) || !m_CurrentCampaign || !m_CurrentLevel)
        return true;
    // The view's coordinates, then the level's: the canvas draws the level shifted by the scroll.
    const Vector<float> scroll = GetViewScrollOffset();
    const Vector<float> at(static_cast<float>(point.x) - m_ViewWidget->GetOffset().x - std::trunc(scroll.x),
                           static_cast<float>(point.y) - m_ViewWidget->GetOffset().y - std::trunc(scroll.y));
    if (CWidget* cell = SelectedCellWidget(m_BrickTemplatesTable.get())) {
        const auto* picture = dynamic_cast<const CBrickTemplateRendererWidget*>(cell);
        if (picture && picture->GetRenderer() && picture->GetRenderer()->GetTemplate())
            CreateBrick(*picture->GetRenderer()->GetTemplate(), at);
    } else if (CWidget* image = SelectedCellWidget(m_ImageTable.get())) {
        if (dynamic_cast<const brio::gui::CImageWidget*>(image))
            CreateImage(SelectedCellHint(*m_ImageTable), at);
    } else if (CWidget* special = SelectedCellWidget(m_SpecialObjectTable.get())) {
        if (const auto* preview = dynamic_cast<const CSpecialObjectWidget*>(special))
            CreateSpecialObject(preview->GetRecord(), at);
    } else if (m_CreateLightButton &&
               m_CreateLightButton->GetButtonState() == brio::gui::CButtonWidget::StateDisabled) {
        CreateLight(at);
    }
    return true;
}

// Groups.

void CLevelEditorMainWindow::AddObjectGroup() {
    if (!m_CurrentCampaign || !m_CurrentLevel) return;
    if (m_Layers->GetLayers().empty()) {
        LogCannot(L"no layer to put a group into");
        return;
    }
    const Nodes selected = SelectedNodes(*m_ObjectTree);
    TreeNode* parent = nullptr;
    std::vector<TreeNode*> members;
    // A member chosen with its group counts once.
    const auto AddMember = [&members](TreeNode* node) {
        if (std::find(members.begin(), members.end(), node) == members.end()) members.push_back(node);
    };
    if (selected.size() == 1 && selected.front()->GetUserType() == TreeNodeLayer) {
        parent = selected.front();
    } else {
        for (TreeNode* node : selected) {
            if (IsLeafControlType(node->GetUserType())) {
                AddMember(node);
            } else if (node->GetUserType() == TreeNodeGroup) {
                for (TreeNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
                    AddMember(child);
            }
        }
        if (!members.empty()) {
            parent = members.front()->GetParent();
            if (parent && parent->GetUserType() != TreeNodeLayer) parent = parent->GetParent();
        }
    }
    if (!parent) parent = m_Layers->GetLayers().front()->GetNode();
    CLayer* layer = NodeLayer(parent);
    if (!layer) return;
    const std::wstring name = MakeObjectId(*m_CurrentLevel, L"group", UidObjectGroup);
    TreeNode* node = m_ObjectTree->AddNode(brio::graphics::CImage(), name, parent, TreeNodeGroup, 0);
    if (!node) return;
    node->RaiseFlag(TreeNode::FlagGroup);
    const boost::intrusive_ptr<CGroupControl> group(
        new CGroupControl(node, LevelObjectRecord(), m_PathEditorControl.get()));
    group->SetName(name);
    node->SetUserData(NodeDatum(group.get()));
    if (members.empty()) {
        const Vector<float> size = m_ViewWidget ? m_ViewWidget->GetSize() : Vector<float>(0, 0);
        group->SetPos(size.x * 0.5f, size.y * 0.5f);
    } else {
        Vector<float> sum(0, 0);
        for (TreeNode* member : members) sum = sum + NodeControl(member)->GetPos();
        const float count = static_cast<float>(members.size());
        group->SetPos(sum.x / count, sum.y / count);
    }
    const CLayer::Controls& controls = layer->GetControls();
    layer->AddControl(group, controls.empty() ? nullptr : controls.back().get());
    m_ObjectTree->MoveNode(*node, parent, nullptr);
    if (members.empty()) return;
    node->RaiseFlag(TreeNode::FlagExpanded);
    for (auto member = members.rbegin(); member != members.rend(); ++member)
        m_ObjectTree->MoveNode(**member, node, nullptr);
}

void CLevelEditorMainWindow::Ungroup() {
    if (!m_CurrentCampaign || !m_CurrentLevel) return;
    KeepList keep;
    for (TreeNode* node : SelectedNodes(*m_ObjectTree)) {
        if (node->GetUserType() != TreeNodeGroup) continue;
        auto* group = dynamic_cast<CGroupControl*>(NodeControl(node));
        if (!group) continue;
        keep.emplace_back(group);
        // The tools lose it: it leaves the selection they take from the tree below.
        group->SetSelected(false);
        node->ClearFlag(TreeNode::FlagSelected);
        TreeNode* parent = node->GetParent();
        TreeNode* after = node->GetPrevSibling();
        while (TreeNode* child = node->GetFirstChild()) {
            m_ObjectTree->MoveNode(*child, parent, after);
            if (child->GetParent() == node) break;  // refused: the rest stays in the group
            after = child;
        }
        ForgetControls(m_Selections, {group});
        if (CLayer* layer = NodeLayer(parent)) layer->RemoveControl(*group);
        group->SetNode(nullptr);
        m_ObjectTree->RemoveNode(*node);
    }
    SyncAfterStructureChange();
}

// Deletion.

bool CLevelEditorMainWindow::ConfirmPathDeletion(const std::vector<const CPathEditor*>& paths) {
    int followers = 0;
    for (const CPathEditor* path : paths)
        if (path) followers += CountPathFollowers(*path, *m_Layers);
    if (followers == 0) return true;
    return RunLabelTextWindow(L"dialog_delete_followed_path", std::to_wstring(followers), this) != 0;
}

void CLevelEditorMainWindow::DeleteSelected() {
    if (!m_CurrentCampaign || !m_CurrentLevel) return;
    Nodes nodes = SelectedNodes(*m_ObjectTree);
    std::vector<const CPathEditor*> paths;
    for (const TreeNode* node : nodes)
        if (node->GetUserType() == TreeNodePath)
            paths.push_back(reinterpret_cast<const CPathEditor*>(node->GetUserData()));
    if (!ConfirmPathDeletion(paths)) return;
    // The question ran scripts: the selection is taken again.
    if (!m_CurrentCampaign || !m_CurrentLevel) return;
    nodes = SelectedNodes(*m_ObjectTree);
    // Whatever goes stays alive until the tools, the selections and the time line have let it go.
    KeepList keep;
    std::vector<boost::intrusive_ptr<CPathEditor>> removedPaths;
    const auto pass = [&nodes](auto&& takes, auto&& remove) {
        Nodes rest;
        for (TreeNode* node : nodes) {
            if (takes(node->GetUserType()))
                remove(*node);
            else
                rest.push_back(node);
        }
        nodes.swap(rest);
    };
    const auto removeNode = [this](TreeNode& node) {
        if (CLayerObject* object = NodeControl(&node)) object->SetNode(nullptr);
        m_ObjectTree->RemoveNode(node);
    };

    pass([](int type) { return type == TreeNodeSelection; },
         [&](TreeNode& node) {
             if (CSelection* selection = NodeSelection(&node)) {
                 keep.emplace_back(selection);
                 RemoveSelection(*m_ObjectTree, m_Selections, *selection);
             }
         });
    pass([](int type) { return IsLeafControlType(type); },
         [&](TreeNode& node) {
             CControl* control = NodeControl(&node);
             if (!control) return;
             keep.emplace_back(control);
             CLayer* layer = ControlLayer(*control);
             const boost::intrusive_ptr<CPathEditor> path =
                 control->IsSnap() ? control->GetPathEditor() : nullptr;
             control->SetSelected(false);
             ForgetControls(m_Selections, {control});
             if (CGroupControl* group = control->GetParentGroup()) group->RemoveMember(*control);
             if (layer) layer->RemoveControl(*control);
             removeNode(node);
             if (path) DistributeEvenly(*m_Layers, *m_PathEditorControl, path.get());
         });
    pass([](int type) { return type == TreeNodeGroup; },
         [&](TreeNode& node) {
             CControl* group = NodeControl(&node);
             if (!group) return;
             keep.emplace_back(group);
             ForgetControls(m_Selections, {group});
             group->SetSelected(false);
             if (CLayer* layer = NodeLayer(node.GetParent())) layer->RemoveControl(*group);
             removeNode(node);
         });
    pass([](int type) { return type == TreeNodeLayer; },
         [&](TreeNode& node) {
             CLayer* layer = NodeLayer(&node);
             if (!layer) return;
             keep.emplace_back(layer);
             ForgetLayer(m_Selections, *layer);
             m_Layers->RemoveLayer(*layer);
             layer->SetNode(nullptr);
             m_ObjectTree->RemoveNode(node);
         });
    pass([](int type) { return type == TreeNodePath; },
         [&](TreeNode& node) {
             auto* editor = reinterpret_cast<CPathEditor*>(node.GetUserData());
             if (!editor) return;
             const boost::intrusive_ptr<CPathEditor> path(editor);
             removedPaths.push_back(path);
             for (const LayerPtr& layer : m_Layers->GetLayers()) {
                 for (const ControlPtr& control : layer->GetControls()) {
                     if (control->GetPathEditor() != path) continue;
                     control->SetPathEditor(nullptr);
                     control->SetSnap(false);
                 }
             }
             m_PathEditorControl->SetCurrentPath(path);
             m_PathEditorControl->DeleteCurrentPath();
             m_ObjectTree->RemoveNode(node);
         });
    SyncAfterStructureChange();
}

// Named selections.

void CLevelEditorMainWindow::SaveSelection() {
    if (!m_CurrentCampaign || !m_CurrentLevel) return;
    le::SaveSelection(*m_ObjectTree, *m_CurrentLevel, m_Selections);
}

// The property dialogs.

int CLevelEditorMainWindow::ShowDialog(CObjectDialogBase& dialog, const std::wstring& id,
                                       brio::gui::CBaseWindow& parent) {
    LoadObjectDialog(dialog, id);
    return RunObjectDialog(dialog, parent);
}

void CLevelEditorMainWindow::EditSelectedControls() {
    ControlList controls;
    int reference = -1;
    bool mixed = false;
    bool groups = false;
    for (const TreeNode* node : SelectedNodes(*m_ObjectTree)) {
        const int type = node->GetUserType();
        if (reference == -1) reference = type;
        if (!IsControlType(type)) continue;
        mixed = mixed || type != reference;
        groups = groups || type == TreeNodeGroup;
        if (CControl* control = NodeControl(node)) controls.push_back(control);
    }
    if (controls.empty()) return;
    if (mixed) {
        if (!groups) EditObjects(controls);
        return;
    }
    switch (reference) {
        case TreeNodeBrick:
            EditBricks(controls);
            break;
        case TreeNodeImage:
            EditImages(controls);
            break;
        case TreeNodeSpecialObject:
            EditSpecialObjects(controls);
            break;
        case TreeNodeLight:
            EditLights(controls);
            break;
        case TreeNodeGroup:
            EditGroups(controls);
            break;
        default:
            break;
    }
}

namespace {

/// Runs a dialog of the family over the window's own controls of kind T; true after OK.
template <class Dialog, class T>
bool RunFamilyDialog(CLevelEditorMainWindow& window, const ControlList& controls, const wchar_t* id,
                     LayerList& layers, const CObjectDialogBase::PathsPtr& paths) {
    const std::vector<T*> selection = OfKind<T>(controls);
    if (selection.empty()) return false;
    const boost::intrusive_ptr<Dialog> dialog(new Dialog(&window, selection, &layers, paths));
    return window.ShowDialog(*dialog, id, window) == 1;
}

}  // namespace

void CLevelEditorMainWindow::EditObjects(const ControlList& controls) {
    if (RunFamilyDialog<CObjectsChangeDialog<CControl>, CControl>(*this, controls, L"dialog_object_edit",
                                                                  *m_Layers, m_PathEditorControl))
        AfterEdit(controls);
}

void CLevelEditorMainWindow::EditGroups(const ControlList& controls) {
    if (RunFamilyDialog<CObjectsChangeDialog<CGroupControl>, CGroupControl>(
            *this, controls, L"dialog_group_edit", *m_Layers, m_PathEditorControl))
        AfterEdit(controls);
}

void CLevelEditorMainWindow::EditImages(const ControlList& controls) {
    if (RunFamilyDialog<CDialogImageEdit, CImageControl>(*this, controls, L"dialog_image_edit", *m_Layers,
                                                         m_PathEditorControl))
        AfterEdit(controls);
}

void CLevelEditorMainWindow::EditLights(const ControlList& controls) {
    if (RunFamilyDialog<CDialogLightEdit, CLightControl>(*this, controls, L"dialog_light_edit", *m_Layers,
                                                         m_PathEditorControl))
        AfterEdit(controls);
}

void CLevelEditorMainWindow::EditSpecialObjects(const ControlList& controls) {
    const SpecialObjectControls selection = OfKind<CSpecialObjectControl>(controls);
    if (selection.empty()) return;
    const boost::intrusive_ptr<CObjectDialogBase> dialog =
        MakeSpecialObjectDialog(this, selection, m_Layers.get(), m_PathEditorControl);
    if (dialog && RunObjectDialog(*dialog, *this) == 1) AfterEdit(controls);
}

void CLevelEditorMainWindow::EditSelection(CSelection& selection) {
    const SelectionPtr hold(&selection);
    const boost::intrusive_ptr<CDialogSelectionEdit> dialog(new CDialogSelectionEdit(hold));
    if (RunModalWindowFromGUI(*dialog, L"dialog_selection_edit", this) == 0) return;
    if (TreeNode* node = selection.GetNode()) node->SetText(selection.GetName());
    m_ObjectTree->UpdateNodes();
}

void CLevelEditorMainWindow::EditPath() {
    if (!m_CurrentCampaign || !m_CurrentLevel) return;
    if (le::EditPath(m_PathEditorControl, *m_ObjectTree, *m_Layers, this)) RefitSelectionFrame();
    m_ObjectTree->UpdateNodes();
}

void CLevelEditorMainWindow::OpenNodeDialog(TreeNode& node) {
    switch (node.GetUserType()) {
        case TreeNodeBrick:
            EditBricks({NodeControl(&node)});
            break;
        case TreeNodeSpecialObject:
            EditSpecialObjects({NodeControl(&node)});
            break;
        case TreeNodeLight:
            EditLights({NodeControl(&node)});
            break;
        case TreeNodeGroup:
            EditGroups({NodeControl(&node)});
            break;
        case TreeNodePath: {
            // The dialog edits the path whose text was double-clicked.
            auto* editor = reinterpret_cast<CPathEditor*>(node.GetUserData());
            if (editor && m_PathEditorControl->GetSelectedPath().get() != editor)
                m_PathEditorControl->SetCurrentPath(CPathEditorControl::PathPtr(editor));
            EditPath();
            break;
        }
        case TreeNodeSelection:
            if (CSelection* selection = NodeSelection(&node)) EditSelection(*selection);
            break;
        default:
            break;
    }
}

void CLevelEditorMainWindow::AfterEdit(const ControlList& controls) {
    for (CControl* control : controls) {
        if (!control) continue;
        if (CLayer* layer = ControlLayer(*control)) layer->SyncKeyStates(*control);
        if (TreeNode* node = control->GetNode()) node->SetText(control->GetName());
    }
    m_ObjectTree->UpdateNodes();
    if (controls.empty() || !controls.front()) return;
    if (DistributeEvenly(*m_Layers, *m_PathEditorControl, controls.front()->GetPathEditor().get()))
        RefitSelectionFrame();
    ControlList present;
    std::copy_if(controls.begin(), controls.end(), std::back_inserter(present),
                 [](const CControl* control) { return control != nullptr; });
    RecordKeys(std::move(present));
}

// Key frames and the time line.

KeyContext CLevelEditorMainWindow::GetKeyContext() const {
    return KeyContext{*m_TimeLine, *m_Layers, m_MotionTweenCheckbox && m_MotionTweenCheckbox->GetState() == 1};
}

void CLevelEditorMainWindow::RecordSelectionKeys() {
    le::RecordSelectionKeys(GetKeyContext(),
                            SelectedNodes(*m_ObjectTree));
}

void CLevelEditorMainWindow::RecordKeys(ControlList controls) {
    const int behavior =
        le::RecordKeys(GetKeyContext(), std::move(controls));
    if (behavior != NoLayerShown && m_AnimBehaviorCombo) m_AnimBehaviorCombo->SelectLine(behavior, false);
}

void CLevelEditorMainWindow::RefreshTimeLine() {
    const int behavior = le::RefreshTimeLine(GetKeyContext());
    if (behavior != NoLayerShown && m_AnimBehaviorCombo) m_AnimBehaviorCombo->SelectLine(behavior, false);
}

void CLevelEditorMainWindow::ShowTimeLine(bool show) {
    if (!show) {
        m_TimeLine->SetCurrentFrame(0, true);
        m_TimeLine->AddFlags(FlagHidden | FlagDisabled);
        if (m_AnimBehaviorCombo) {
            m_AnimBehaviorCombo->SelectLine(-1, true);
            m_AnimBehaviorCombo->AddFlags(FlagDisabled);
        }
        return;
    }
    m_TimeLine->RemFlags(FlagHidden | FlagDisabled);
    if (m_AnimBehaviorCombo) m_AnimBehaviorCombo->RemFlags(FlagDisabled);
    RefreshTimeLine();
}

// After a change of the tree's structure.

void CLevelEditorMainWindow::RefitSelectionFrame() {
    if (m_CurrentTool != ToolSelectControl) return;
    if (CToolWidget* tool = GetTool(ToolSelectControl)) tool->SyncSelection(*m_ObjectTree, false);
}

void CLevelEditorMainWindow::SyncAfterStructureChange() {
    // The tool drops what it held and takes what the tree still selects; the bars, which point
    // into the layers, are made anew.
    if (CToolWidget* tool = GetTool(m_CurrentTool)) tool->SyncSelection(*m_ObjectTree, false);
    RefreshTimeLine();
    m_ObjectTree->UpdateNodes();
}

}  // namespace tarn::le
