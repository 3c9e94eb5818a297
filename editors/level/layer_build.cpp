#include "editors/level/layer_build.h"

#include "editors/level/brick_control.h"
#include "editors/level/group_control.h"
#include "editors/level/image_control.h"
#include "editors/level/light_control.h"
#include "editors/level/node_types.h"
#include "engine/graphics/image.h"
#include "game/world/layer_merge.h"

namespace tarn::le {

namespace {

using Tree = brio::gui::CTreeWidget;

/// A control of that kind under a new last node of parent, which shows its name.
template <class Control, class Record>
boost::intrusive_ptr<Control> MakeControl(const Record& record, TreeNode* parent, Tree& tree, int type,
                                          const CPathEditorControl* paths) {
    TreeNode* node = tree.AddNode(brio::graphics::CImage(), std::wstring(), parent, type, 0);
    boost::intrusive_ptr<Control> control(new Control(node, record, paths));
    if (node) {
        node->SetUserData(NodeDatum(control.get()));
        node->SetText(control->GetName());
    }
    return control;
}

template <class Control, class Record>
ControlPtr LayerControl(const Record& record, CLayer& layer, Tree& tree, int type, const CControl* after,
                        const CPathEditorControl* paths) {
    ControlPtr control = MakeControl<Control>(record, layer.GetNode(), tree, type, paths);
    layer.AddControl(control, after);
    return control;
}

template <class Control, class Record>
ControlPtr GroupMember(const Record& record, CGroupControl& group, Tree& tree, int type,
                       const ControlPtr& after, const CPathEditorControl* paths) {
    ControlPtr control = MakeControl<Control>(record, group.GetNode(), tree, type, paths);
    group.AddMember(*control, after.get());
    return control;
}

}  // namespace

void BuildLayerControls(CLayer& layer, const Layer& record, Tree& tree, const CPathEditorControl* paths) {
    const ObjectLists& objects = record.Objects;
    ControlPtr after;
    for (const LayerObjectRef& ref : MergeByLayer(objects, record.Groups, EditorTieOrder)) {
        switch (ref.kind) {
            case LayerObjectKind::Brick:
                after = CreateLayerControl(objects.Bricks[ref.index], layer, tree, TreeNodeBrick, after.get(),
                                           paths);
                break;
            case LayerObjectKind::Light:
                after = CreateLayerControl(objects.Lights[ref.index], layer, tree, TreeNodeLight, after.get(),
                                           paths);
                break;
            case LayerObjectKind::Image:
                after = CreateLayerControl(objects.Images[ref.index], layer, tree, TreeNodeImage, after.get(),
                                           paths);
                break;
            case LayerObjectKind::SpecialObject:
                after = CreateLayerControl(objects.SpecialObjects[ref.index], layer, tree,
                                           TreeNodeSpecialObject, after.get(), paths);
                break;
            case LayerObjectKind::Group: {
                const ObjectGroup& groupRecord = record.Groups[ref.index];
                const ControlPtr made =
                    CreateLayerControl(groupRecord, layer, tree, TreeNodeGroup, after.get(), paths);
                auto* group = static_cast<CGroupControl*>(made.get());
                TreeNode* node = group->GetNode();
                if (node) node->RaiseFlag(TreeNode::FlagGroup);
                BuildGroupControls(*group, groupRecord.Objects, tree, paths);
                group->AddMembersToLayer(layer);
                TreeNode* last = node ? node->GetLastChild() : nullptr;
                after = last ? ControlPtr(NodeControl(last)) : made;
                break;
            }
        }
    }
}

void BuildGroupControls(CGroupControl& group, const ObjectLists& lists, Tree& tree,
                        const CPathEditorControl* paths) {
    ControlPtr after;
    for (const LayerObjectRef& ref : MergeByLayer(lists, {}, EditorTieOrder)) {
        switch (ref.kind) {
            case LayerObjectKind::Brick:
                after = CreateGroupMember(lists.Bricks[ref.index], group, tree, TreeNodeBrick, after, paths);
                break;
            case LayerObjectKind::Light:
                after = CreateGroupMember(lists.Lights[ref.index], group, tree, TreeNodeLight, after, paths);
                break;
            case LayerObjectKind::Image:
                after = CreateGroupMember(lists.Images[ref.index], group, tree, TreeNodeImage, after, paths);
                break;
            case LayerObjectKind::SpecialObject:
                after = CreateGroupMember(lists.SpecialObjects[ref.index], group, tree, TreeNodeSpecialObject,
                                          after, paths);
                break;
            case LayerObjectKind::Group:  // groups do not nest
                break;
        }
    }
}

ControlPtr CreateLayerControl(const ObjectGroup& record, CLayer& layer, Tree& tree, int type,
                              const CControl* after, const CPathEditorControl* paths) {
    return LayerControl<CGroupControl>(record.Object, layer, tree, type, after, paths);
}

ControlPtr CreateLayerControl(const Brick& record, CLayer& layer, Tree& tree, int type, const CControl* after,
                              const CPathEditorControl* paths) {
    return LayerControl<CBrickControl>(record, layer, tree, type, after, paths);
}

ControlPtr CreateLayerControl(const Image& record, CLayer& layer, Tree& tree, int type, const CControl* after,
                              const CPathEditorControl* paths) {
    return LayerControl<CImageControl>(record, layer, tree, type, after, paths);
}

ControlPtr CreateLayerControl(const CSpecialObject& record, CLayer& layer, Tree& tree, int type,
                              const CControl* after, const CPathEditorControl* paths) {
    return LayerControl<CSpecialObjectControl>(record, layer, tree, type, after, paths);
}

ControlPtr CreateLayerControl(const Light& record, CLayer& layer, Tree& tree, int type, const CControl* after,
                              const CPathEditorControl* paths) {
    return LayerControl<CLightControl>(record, layer, tree, type, after, paths);
}

ControlPtr CreateGroupMember(const Brick& record, CGroupControl& group, Tree& tree, int type,
                             const ControlPtr& after, const CPathEditorControl* paths) {
    if (record.PhysicalState == CBrickTemplate::PhysicalStatic)
        return GroupMember<CBrickControl>(record, group, tree, type, after, paths);
    // A moving brick stays an object of the layer, in front of everything built so far.
    TreeNode* layerNode = group.GetNode() ? group.GetNode()->GetParent() : nullptr;
    const ControlPtr brick = MakeControl<CBrickControl>(record, layerNode, tree, type, paths);
    if (CLayer* layer = NodeLayer(layerNode)) layer->AddControl(brick, after.get());
    return after;
}

ControlPtr CreateGroupMember(const Image& record, CGroupControl& group, Tree& tree, int type,
                             const ControlPtr& after, const CPathEditorControl* paths) {
    return GroupMember<CImageControl>(record, group, tree, type, after, paths);
}

ControlPtr CreateGroupMember(const CSpecialObject& record, CGroupControl& group, Tree& tree, int type,
                             const ControlPtr& after, const CPathEditorControl* paths) {
    return GroupMember<CSpecialObjectControl>(record, group, tree, type, after, paths);
}

ControlPtr CreateGroupMember(const Light& record, CGroupControl& group, Tree& tree, int type,
                             const ControlPtr& after, const CPathEditorControl* paths) {
    return GroupMember<CLightControl>(record, group, tree, type, after, paths);
}

}  // namespace tarn::le
