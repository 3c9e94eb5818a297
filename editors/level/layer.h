// The layers of the level open in the level editor. A layer holds its controls in drawing order (the
// front on top) and its key points: the time-line frames (with their times in milliseconds) at which
// every animated control of the layer has a key state, so that editing a key point edits the matching
// state of every such control. The layer list draws the level, finds controls by name, names and
// makes copies, and follows the object tree: moves of nodes become moves of layers and controls.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "editors/level/control.h"
#include "game/level_data/level.h"

namespace tarn::le {

class CLevelEditorMainWindow;
class CLayer;
using LayerPtr = boost::intrusive_ptr<CLayer>;

/// The control a control node (TreeNodeBrick .. TreeNodeGroup) shows; null for others.
CControl* NodeControl(const TreeNode* node);
/// The layer a layer node shows; null for others.
CLayer* NodeLayer(const TreeNode* node);
/// A control's node datum.
inline std::intptr_t NodeDatum(CControl* control) {
    return reinterpret_cast<std::intptr_t>(control);
}
inline std::intptr_t NodeDatum(CLayer* layer) {
    return reinterpret_cast<std::intptr_t>(layer);
}

class CLayer : public CLayerObject {
public:
    using KeyPoint = le::KeyPoint;
    using KeyPoints = std::list<KeyPoint>;
    using Controls = std::vector<ControlPtr>;

    /// Behaviour and key points from the record (0 and none without one); no controls.
    CLayer(TreeNode* node, const Layer* record);

    /// Given to every control, animated or not.
    void SetAnimBehavior(std::int32_t behavior);
    std::int32_t GetAnimBehavior() const { return m_Behavior; }
    /// Shows every animated control at that time (milliseconds).
    void SetTime(float milliseconds);

    /// The key point of that frame; a new one captures every animated control at time / 1000 s.
    KeyPoint* InsertKeyPoint(std::int32_t frame, std::int32_t time);
    /// Also every animated control's key state at its place.
    void RemoveKeyPoint(const KeyPoint* keyPoint);
    /// The key point and the states at its place take the frame and time; the order stays.
    void MoveKeyPoint(KeyPoint* keyPoint, std::int32_t frame, std::int32_t time);
    /// Every animated control's state at the key point's place takes its present properties.
    void CaptureKeyPoint(const KeyPoint* keyPoint);
    /// The segment from that key point on becomes interpolated (or not); never the last one's.
    void SetMotionTween(std::int32_t frame, bool on);
    KeyPoint* FindKeyPoint(std::int32_t frame);
    const KeyPoints& GetKeyPoints() const { return m_KeyPoints; }

    /// The control's key states made anew: one per key point, captured now, tweens as marked.
    void RebuildKeyStates(CControl& control);
    /// Rebuilds the control's key states unless they match the key points (within 0.1 ms); a control
    /// without animation loses them and stops snapping.
    void SyncKeyStates(CControl& control);

    /// After after (at the front when null or not in the list); a group brings its members after it.
    /// Key states stay only for an animated control already under the layer's node that has some.
    void AddControl(const ControlPtr& control, const CControl* after);
    /// Every entry of the control; a group's members first.
    void RemoveControl(CControl& control);
    const Controls& GetControls() const { return m_Controls; }

    /// "anim" and the key points.
    void WriteRecord(Layer& record) const;

private:
    /// The place of the key point in the list, or -1.
    int IndexOf(const KeyPoint* keyPoint) const;
    /// The controls whose HasAnimation is true.
    std::vector<CControl*> Animated() const;

    std::int32_t m_Behavior = 0;
    KeyPoints m_KeyPoints;
    Controls m_Controls;
};

class LayerList {
public:
    using Layers = std::vector<LayerPtr>;

    /// No layers; window may be null.
    LayerList(CLevelEditorMainWindow* window, brio::gui::CTreeWidget& tree);

    void Clear() { m_Layers.clear(); }
    /// After after (at the front when null or not in the list).
    void InsertLayer(const LayerPtr& layer, const CLayer* after);
    void RemoveLayer(const CLayer& layer);
    const Layers& GetLayers() const { return m_Layers; }

    /// The last layer first and in each its last control first, so the fronts end up on top.
    void Draw(brio::graphics::CRenderer& renderer, const LightControls& lights,
              const CDirectionalLight& directional);
    /// The first control of that name, layers and controls in order.
    CControl* FindControl(const std::wstring& name) const;
    bool IsNameFree(const std::wstring& name) const;
    /// name copy(n) with the first free n above the number a copy name already carries.
    std::wstring MakeCopyName(const std::wstring& name) const;
    /// A copy (not selected) under a new first node beside the control's, first in the layer.
    ControlPtr DuplicateControl(CControl& control);

    /// The object tree's handler: judges drops, follows moves and selections, opens dialogs.
    bool OnTreeEvent(brio::gui::CTreeWidget& tree, const brio::gui::CTreeWidget::Events event, TreeNode& node,
                     TreeNode* other);

private:
    void OnNodeMoved(TreeNode& node, TreeNode* former);
    void OnNodeSelection(brio::gui::CTreeWidget& tree, TreeNode& node);

    Layers m_Layers;
    CLevelEditorMainWindow* m_Window;
    brio::gui::CTreeWidget& m_Tree;
};

/// Re-applies the data of every brick control on the layers, after their templates changed.
void ReapplyBrickControls(const LayerList::Layers& layers);
/// True when a brick control of the layers (group members included) has a template of that id.
bool UsesBrickTemplate(const LayerList::Layers& layers, const std::wstring& id);

}  // namespace tarn::le
