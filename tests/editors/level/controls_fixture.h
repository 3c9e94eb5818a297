// Shared by the level editor's control, layer and building tests: an application with the log
// service, brick templates from XML, an object tree, a path list with one straight path, and records
// made in a line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/common/path_editor_control.h"
#include "editors/level/brick_control.h"
#include "editors/level/group_control.h"
#include "editors/level/image_control.h"
#include "editors/level/layer.h"
#include "editors/level/light_control.h"
#include "editors/level/node_types.h"
#include "engine/graphics/image.h"
#include "engine/gui/tree_widget.h"
#include "tests/game/level_data/level_data_fixture.h"

namespace tarn::le::test {

class ControlsTest : public tarn::test::LevelDataTest {
protected:
    ControlsTest() : m_Paths(new CPathEditorControl(nullptr)), m_Tree(new brio::gui::CTreeWidget) {
        CPath path;
        path.SetName(L"line");
        path.AddPoint({0, 0});
        path.AddPoint({100, 0})->SetLine(true);
        path.UpdateLength();
        m_Line = m_Paths->AddPath(path);
    }

    /// A node of the tree's top level, or below parent; groups and layers take children.
    TreeNode* AddNode(int type, TreeNode* parent = nullptr) {
        TreeNode* node = m_Tree->AddNode(brio::graphics::CImage(), std::wstring(), parent, type, 0);
        if (node && (type == TreeNodeLayer || type == TreeNodeGroup || type == TreeNodeLayers))
            node->RaiseFlag(TreeNode::FlagGroup);
        return node;
    }
    /// A layer with its node under the Layers folder.
    LayerPtr AddLayer(const Layer* record = nullptr) {
        if (!m_Folder) m_Folder = AddNode(TreeNodeLayers);
        TreeNode* node = AddNode(TreeNodeLayer, m_Folder);
        LayerPtr layer(new CLayer(node, record));
        node->SetUserData(NodeDatum(layer.get()));
        return layer;
    }
    /// A control of that kind under a new node below parent (top level when null).
    template <class Control, class Record>
    boost::intrusive_ptr<Control> Make(const Record& record, int type, TreeNode* parent = nullptr) {
        TreeNode* node = AddNode(type, parent);
        boost::intrusive_ptr<Control> control(new Control(node, record, m_Paths.get()));
        node->SetUserData(NodeDatum(control.get()));
        node->SetText(control->GetName());
        return control;
    }

    static Brick StaticBrick(const std::wstring& id, float x = 0, float y = 0) {
        Brick brick;
        brick.Id = id;
        brick.Pos = {x, y};
        brick.Size = {50, 26};
        brick.PhysicalState = CBrickTemplate::PhysicalStatic;
        return brick;
    }
    template <class Record>
    static Record Named(const std::wstring& id, std::int32_t layer = 0) {
        Record record;
        record.Id = id;
        record.Layer = layer;
        return record;
    }

    boost::intrusive_ptr<CPathEditorControl> m_Paths;
    CPathEditorControl::PathPtr m_Line;
    boost::intrusive_ptr<brio::gui::CTreeWidget> m_Tree;
    TreeNode* m_Folder = nullptr;
};

/// The names of the controls, in order.
inline std::vector<std::wstring> Names(const CLayer::Controls& controls) {
    std::vector<std::wstring> names;
    for (const ControlPtr& control : controls) names.push_back(control->GetName());
    return names;
}

/// The texts of the node's children, in order.
inline std::vector<std::wstring> ChildTexts(const TreeNode* node) {
    std::vector<std::wstring> texts;
    for (const TreeNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
        texts.push_back(child->GetText());
    return texts;
}

}  // namespace tarn::le::test
