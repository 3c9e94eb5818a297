#include "editors/level/key_recording.h"

#include <algorithm>
#include <iterator>

#include "editors/level/group_control.h"
#include "editors/level/layer.h"
#include "editors/level/node_types.h"

namespace tarn::le {

namespace {

using Bar = CTimeLineWidget::CAnimationBarWidget;

/// Appends the item unless the list has it.
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

void UpdateGroups(const std::vector<CGroupControl*>& groups) {
    for (CGroupControl* group : groups) group->UpdateMembers();
}

}  // namespace

CLayer* BarLayer(const Bar& bar, const LayerList& layers) {
    const int index = bar.GetUserData();
    const LayerList::Layers& list = layers.GetLayers();
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[index].get() : nullptr;
}

CLayer* ControlLayer(const CControl& control) {
    const TreeNode* node = control.GetNode();
    const TreeNode* parent = node ? node->GetParent() : nullptr;
    if (!parent) return nullptr;
    if (parent->GetUserType() == TreeNodeLayer) return NodeLayer(parent);
    return NodeLayer(parent->GetParent());
}

void InsertKeyFrame(const KeyContext& keys, Bar& bar, int frame) {
    CLayer* layer = BarLayer(bar, keys.layers);
    if (!layer) return;
    CTimeLineWidget::CKeyPointWidget* added = nullptr;
    for (;;) {
        CLayer::KeyPoint* point = layer->InsertKeyPoint(frame, keys.timeLine.FrameToTime(frame));
        added = bar.InsertKeyPoint(frame, point->Mt, point);
        if (!added) return;
        if (added->GetFrame() == 0) added->SetLock(true);
        if (bar.GetKeyPoints().size() != 1 || frame == 0) break;
        frame = 0;
    }
    added->SetInterpolate(keys.motionTween);
    layer->SetMotionTween(added->GetFrame(), keys.motionTween);
    if (CTimeLineWidget::CKeyPointWidget* before = bar.GetNearestKeyPointByFrame(added->GetFrame() - 1)) {
        before->SetInterpolate(keys.motionTween);
        layer->SetMotionTween(before->GetFrame(), keys.motionTween);
    }
    layer->SetTime(static_cast<float>(keys.timeLine.FrameToTime(keys.timeLine.GetCurrentFrame())));
}

int RefreshTimeLine(const KeyContext& keys) {
    keys.timeLine.Clear();
    int behavior = NoLayerShown;
    const LayerList::Layers& layers = keys.layers.GetLayers();
    for (std::size_t index = 0; index < layers.size(); ++index) {
        CLayer& layer = *layers[index];
        const CLayer::Controls& controls = layer.GetControls();
        if (std::none_of(controls.begin(), controls.end(),
                         [](const ControlPtr& control) { return control->IsSelected(); }))
            continue;
        if (behavior == NoLayerShown)
            behavior = layer.GetAnimBehavior();
        else if (layer.GetAnimBehavior() != behavior)
            behavior = -1;
        Bar* bar = keys.timeLine.AddAnimationBar(layer.GetName(), static_cast<int>(index));
        if (!bar) continue;
        for (const CLayer::KeyPoint& point : layer.GetKeyPoints()) {
            CTimeLineWidget::CKeyPointWidget* widget =
                bar->InsertKeyPoint(point.Frame, point.Mt, const_cast<CLayer::KeyPoint*>(&point));
            if (widget && widget->GetFrame() == 0) widget->SetLock(true);
        }
    }
    return behavior;
}

void RecordSelectionKeys(const KeyContext& keys, const brio::gui::CTreeWidget::SelectedNodesT& selected) {
    bool animated = false;
    std::vector<CGroupControl*> groups;
    for (const TreeNode* node : selected) {
        CControl* control = NodeControl(node);
        if (!control) continue;
        animated = animated || control->HasAnimation();
        AddOnce(groups, control->GetParentGroup());
    }
    if (animated) {
        const int frame = keys.timeLine.GetCurrentFrame();
        for (const auto& [bar, label] : keys.timeLine.GetAnimationBars()) {
            if (!bar->GetKeyPointByFrame(frame)) {
                InsertKeyFrame(keys, *bar, frame);
                continue;
            }
            CLayer* layer = BarLayer(*bar, keys.layers);
            if (layer)
                if (const CLayer::KeyPoint* point = layer->FindKeyPoint(frame)) layer->CaptureKeyPoint(point);
        }
    }
    UpdateGroups(groups);
}

int RecordKeys(const KeyContext& keys, std::vector<CControl*> controls) {
    std::vector<CLayer*> layers;
    std::vector<CGroupControl*> groups;
    for (CControl* control : controls) {
        if (control->HasAnimation()) AddOnce(layers, ControlLayer(*control));
        AddOnce(groups, control->GetParentGroup());
    }
    const int frame = keys.timeLine.GetCurrentFrame();
    for (CLayer* layer : layers) {
        if (const CLayer::KeyPoint* point = layer->FindKeyPoint(frame)) {
            layer->CaptureKeyPoint(point);
            continue;
        }
        if (frame != 0 && layer->GetKeyPoints().empty())
            layer->InsertKeyPoint(0, keys.timeLine.FrameToTime(0));
        layer->InsertKeyPoint(frame, keys.timeLine.FrameToTime(frame));
        if (frame == 0) continue;
        layer->SetMotionTween(frame, keys.motionTween);
        const CLayer::KeyPoints& points = layer->GetKeyPoints();
        const auto at = std::find_if(points.begin(), points.end(),
                                     [frame](const CLayer::KeyPoint& point) { return point.Frame == frame; });
        if (at != points.begin() && at != points.end())
            layer->SetMotionTween(std::prev(at)->Frame, keys.motionTween);
    }
    UpdateGroups(groups);
    return RefreshTimeLine(keys);
}

}  // namespace tarn::le
