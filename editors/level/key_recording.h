// Keeping the layers' key frames and the level editor's time line in step with edits on the canvas.
// The time line shows one bar per layer that holds a selected control; a bar's user datum is its
// layer's place in the layer list, and each key-point widget carries the layer's key point. An edit
// at the current frame becomes a key there: captured into an existing key, or inserted (the first
// key of a layer always comes with one at frame 0, which is locked), with the segment leading to it
// tweened as "motion_tween" says.
//
//   const KeyContext keys{*timeLine, layers, motionTweenCheckbox->GetState() == 1};
//   RecordKeys(keys, {control});  // after a property dialog
#pragma once

#include <vector>

#include "editors/level/le_time_line_widget.h"
#include "engine/gui/tree_widget.h"

namespace tarn::le {

class CControl;
class CLayer;
class LayerList;

/// What the key operations work on.
struct KeyContext {
    CTimeLineWidget& timeLine;
    const LayerList& layers;
    /// New keys are tweened ("motion_tween" is on).
    bool motionTween;
};

/// RefreshTimeLine's answer when no layer is shown: the behaviour combo box keeps its line.
constexpr int NoLayerShown = -2;

/// The layer a bar stands for, or null.
CLayer* BarLayer(const CTimeLineWidget::CAnimationBarWidget& bar, const LayerList& layers);
/// The layer of the control's node (the node's parent, or the parent's parent for a group member).
CLayer* ControlLayer(const CControl& control);

/// A key frame at frame in the bar's layer and on the bar (and one at 0 for a layer without keys);
/// the new key and the one before it are tweened as the context says; the layer then shows the
/// time line's current frame.
void InsertKeyFrame(const KeyContext& keys, CTimeLineWidget::CAnimationBarWidget& bar, int frame);
/// The bars made anew, one per layer holding a selected control. The behaviour line to show: the
/// layers' shared behaviour, -1 when they differ, NoLayerShown without layers.
int RefreshTimeLine(const KeyContext& keys);
/// After a tool moved, turned or resized the selected controls (the tree's selected nodes): a key at
/// the current frame on every bar when one of them animates; their groups update either way.
void RecordSelectionKeys(const KeyContext& keys, const brio::gui::CTreeWidget::SelectedNodesT& selected);
/// After a dialog or a batch move changed these controls: a key at the current frame in each of
/// their animated layers, their groups updated, then RefreshTimeLine, whose answer it returns.
int RecordKeys(const KeyContext& keys, std::vector<CControl*> controls);

}  // namespace tarn::le
