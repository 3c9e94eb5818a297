// The level editor window's answers to the path tools: the object tree follows the path selection
// and the paths made and dropped on the canvas.
#include "editors/common/path_editor_control.h"
#include "editors/level/le_main_window.h"
#include "editors/level/path_tools.h"
#include "engine/graphics/image.h"
#include "engine/gui/tree_widget.h"

namespace tarn::le {

void CLevelEditorMainWindow::OnPathToolEvent(const std::wstring& event, CToolWidget& tool) {
    const CPathEditorControl::PathPtr& path = m_PathEditorControl->GetSelectedPath();
    if (event == L"selection_changed") {
        tool.SyncSelection(*m_ObjectTree, true);
    } else if (event == L"add_path" && path) {
        TreeNode* folder = nullptr;
        for (TreeNode* node = m_ObjectTree->GetFirstNode(); node && !folder; node = node->GetNextSibling())
            if (node->GetUserType() == TreeNodePaths) folder = node;
        if (folder)
            m_ObjectTree->AddNode(brio::graphics::CImage(), path->GetPath().GetName(), folder, TreeNodePath,
                                  reinterpret_cast<std::intptr_t>(path.get()));
    } else if (event == L"delete_path" && path) {
        RemovePathNode(*m_ObjectTree, *path);
    }
}

}  // namespace tarn::le
