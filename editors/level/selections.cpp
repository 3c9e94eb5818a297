#include "editors/level/selections.h"

#include <algorithm>

#include "editors/level/group_control.h"
#include "editors/level/layer.h"
#include "editors/level/node_types.h"
#include "engine/core/log.h"
#include "engine/graphics/image.h"
#include "game/common/game_utils.h"
#include "game/level_data/level.h"

namespace tarn::le {

CSelection::CSelection(TreeNode* node, const Controls& controls) : CLayerObject(node), m_Controls(controls) {}

void CSelection::Select() const {
    for (CControl* control : m_Controls) {
        if (TreeNode* node = control->GetNode()) node->RaiseFlag(TreeNode::FlagSelected);
        control->SetSelected(true);
    }
}

void CSelection::Remove(const CControl* control) {
    m_Controls.erase(std::remove(m_Controls.begin(), m_Controls.end(), control), m_Controls.end());
}

void CSelection::WriteRecord(Selection& record) const {
    record.Name = m_SelectionName;
    record.Ids.clear();
    for (const CControl* control : m_Controls) record.Ids.push_back(control->GetName());
}

std::wstring MakeObjectId(Level& level, const std::wstring& prefix, int kind) {
    return prefix + L" " + std::to_wstring(level.NextUid(kind));
}

CSelection* NodeSelection(const TreeNode* node) {
    return node && node->GetUserType() == TreeNodeSelection
               ? reinterpret_cast<CSelection*>(node->GetUserData())
               : nullptr;
}

TreeNode* SelectionsFolder(brio::gui::CTreeWidget& tree) {
    for (TreeNode* node = tree.GetFirstNode(); node; node = node->GetNextSibling())
        if (node->GetUserType() == TreeNodeSelections) return node;
    return nullptr;
}

namespace {

/// A new last selection node under the folder showing the selection, which joins the list.
CSelection* AddSelection(brio::gui::CTreeWidget& tree, TreeNode& folder, const std::wstring& name,
                         const CSelection::Controls& controls, Selections& selections) {
    TreeNode* node = tree.AddNode(brio::graphics::CImage(), name, &folder, TreeNodeSelection, 0);
    if (!node) return nullptr;
    SelectionPtr selection(new CSelection(node, controls));
    selection->SetName(name);
    node->SetUserData(reinterpret_cast<std::intptr_t>(selection.get()));
    selections.push_back(selection);
    return selection.get();
}

}  // namespace

CSelection* SaveSelection(brio::gui::CTreeWidget& tree, Level& level, Selections& selections) {
    brio::gui::CTreeWidget::SelectedNodesT selected;
    tree.GetSelectedNodes(selected);
    CSelection::Controls controls;
    for (const TreeNode* node : selected)
        if (CControl* control = NodeControl(node)) controls.push_back(control);
    if (controls.empty()) return nullptr;
    const std::wstring name = MakeObjectId(level, L"selection ", UidSelection);
    TreeNode* folder = SelectionsFolder(tree);
    if (!folder) return nullptr;
    return AddSelection(tree, *folder, name, controls, selections);
}

void LoadSelections(const std::vector<Selection>& records, const LayerList& layers,
                    brio::gui::CTreeWidget& tree, Selections& selections) {
    TreeNode* folder = SelectionsFolder(tree);
    if (!folder) return;
    for (const Selection& record : records) {
        CSelection::Controls controls;
        for (const std::wstring& id : record.Ids) {
            if (CControl* control = layers.FindControl(id))
                controls.push_back(control);
            else
                GetLuaLogChannel().LogString(
                    brio::core::Warning,
                    L"Selection \"" + record.Name + L"\": no object \"" + id + L"\", dropped");
        }
        AddSelection(tree, *folder, record.Name, controls, selections);
    }
}

void WriteSelections(brio::gui::CTreeWidget& tree, std::vector<Selection>& records) {
    TreeNode* folder = SelectionsFolder(tree);
    if (!folder) return;
    for (TreeNode* node = folder->GetFirstChild(); node; node = node->GetNextSibling()) {
        if (const CSelection* selection = NodeSelection(node)) {
            records.emplace_back();
            selection->WriteRecord(records.back());
        }
    }
}

void RemoveSelection(brio::gui::CTreeWidget& tree, Selections& selections, CSelection& selection) {
    const SelectionPtr hold(&selection);
    selections.erase(std::remove(selections.begin(), selections.end(), hold), selections.end());
    if (TreeNode* node = selection.GetNode()) {
        selection.SetNode(nullptr);
        tree.RemoveNode(*node);
    }
}

void ForgetControls(Selections& selections, const std::vector<const CControl*>& controls) {
    for (const SelectionPtr& selection : selections) {
        for (const CControl* control : controls) {
            selection->Remove(control);
            if (const auto* group = dynamic_cast<const CGroupControl*>(control))
                for (const CGroupControl::Member& member : group->GetMembers())
                    selection->Remove(member.control.get());
        }
    }
}

void ForgetLayer(Selections& selections, const CLayer& layer) {
    std::vector<const CControl*> controls;
    for (const ControlPtr& control : layer.GetControls()) controls.push_back(control.get());
    ForgetControls(selections, controls);
}

}  // namespace tarn::le
