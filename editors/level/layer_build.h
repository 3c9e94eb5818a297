// Building the level editor's controls and object-tree nodes of one layer from its level record. The
// records' layer numbers give the order (equal numbers: groups, bricks, lights, images, special
// objects), so a layer written in tree order and built again comes out the same: each group node
// followed by its members, and in the layer's list each group followed by its members.
//
//   LayerPtr layer(new CLayer(layerNode, &record));
//   BuildLayerControls(*layer, record, tree, paths);
#pragma once

#include "editors/level/layer.h"

namespace tarn::le {

class CGroupControl;

/// The layer's node exists and carries FlagGroup; the layer is empty. paths may be null.
void BuildLayerControls(CLayer& layer, const Layer& record, brio::gui::CTreeWidget& tree,
                        const CPathEditorControl* paths);
/// The members of a group just made.
void BuildGroupControls(CGroupControl& group, const ObjectLists& lists, brio::gui::CTreeWidget& tree,
                        const CPathEditorControl* paths);

/// A new last node under the layer's node and its control, put after after (first when null) in
/// the layer's list.
ControlPtr CreateLayerControl(const ObjectGroup& record, CLayer& layer, brio::gui::CTreeWidget& tree,
                              int type, const CControl* after, const CPathEditorControl* paths);
ControlPtr CreateLayerControl(const Brick& record, CLayer& layer, brio::gui::CTreeWidget& tree, int type,
                              const CControl* after, const CPathEditorControl* paths);
ControlPtr CreateLayerControl(const Image& record, CLayer& layer, brio::gui::CTreeWidget& tree, int type,
                              const CControl* after, const CPathEditorControl* paths);
ControlPtr CreateLayerControl(const CSpecialObject& record, CLayer& layer, brio::gui::CTreeWidget& tree,
                              int type, const CControl* after, const CPathEditorControl* paths);
ControlPtr CreateLayerControl(const Light& record, CLayer& layer, brio::gui::CTreeWidget& tree, int type,
                              const CControl* after, const CPathEditorControl* paths);

/// A new member after after under the group's node; the member the next one follows. A brick that
/// is not static cannot be a member: it becomes an object of the layer, at its front, and after is
/// returned unchanged.
ControlPtr CreateGroupMember(const Brick& record, CGroupControl& group, brio::gui::CTreeWidget& tree,
                             int type, const ControlPtr& after, const CPathEditorControl* paths);
ControlPtr CreateGroupMember(const Image& record, CGroupControl& group, brio::gui::CTreeWidget& tree,
                             int type, const ControlPtr& after, const CPathEditorControl* paths);
ControlPtr CreateGroupMember(const CSpecialObject& record, CGroupControl& group, brio::gui::CTreeWidget& tree,
                             int type, const ControlPtr& after, const CPathEditorControl* paths);
ControlPtr CreateGroupMember(const Light& record, CGroupControl& group, brio::gui::CTreeWidget& tree,
                             int type, const ControlPtr& after, const CPathEditorControl* paths);

}  // namespace tarn::le
