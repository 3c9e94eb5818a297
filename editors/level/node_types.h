// The user types of the level editor's object-tree nodes. Every node carries one, and its user datum
// points to the object it shows: a layer (TreeNodeLayer), a control (TreeNodeBrick to TreeNodeGroup),
// a path editor (TreeNodePath) or a named selection (TreeNodeSelection); folders carry none.
#pragma once

namespace tarn::le {

enum TreeNodeType : int {
    TreeNodeLayers = 1,
    TreeNodeLayer = 2,
    TreeNodeBrick = 3,
    TreeNodeImage = 4,
    TreeNodeSpecialObject = 5,
    TreeNodeLight = 6,
    TreeNodeGroup = 7,
    TreeNodePaths = 8,
    TreeNodePath = 9,
    TreeNodeSelections = 10,
    TreeNodeSelection = 11
};

/// Bricks, images, special objects and lights: the controls that hold no others.
constexpr bool IsLeafControlType(int type) {
    return type >= TreeNodeBrick && type <= TreeNodeLight;
}

/// The leaf controls and groups.
constexpr bool IsControlType(int type) {
    return type >= TreeNodeBrick && type <= TreeNodeGroup;
}

}  // namespace tarn::le
