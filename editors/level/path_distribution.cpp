#include "editors/level/path_distribution.h"

#include <algorithm>
#include <vector>

#include "editors/common/path_editor.h"
#include "editors/common/path_editor_control.h"
#include "editors/level/layer.h"
#include "game/level_data/level.h"

namespace tarn::le {

namespace {

/// The controls snapped to the editor's path, layers and controls in order.
std::vector<CControl*> SnappedControls(const LayerList& layers, const CPathEditor& editor) {
    std::vector<CControl*> snapped;
    for (const LayerPtr& layer : layers.GetLayers())
        for (const ControlPtr& control : layer->GetControls())
            if (control->IsSnap() && control->GetPath() && control->GetPathEditor().get() == &editor)
                snapped.push_back(control.get());
    return snapped;
}

/// The course the objects spread over: without the closing segment on an open path.
float SpreadLength(const CPath& path) {
    if (path.IsClosed() || path.GetPointCount() == 0) return path.GetLength();
    return path.GetLength() - path.GetPathPoint(0)->GetLength();
}

}  // namespace

bool DistributeEvenly(const LayerList& layers, const CPathEditorControl& paths, const CPathEditor* editor) {
    if (!editor) editor = paths.GetSelectedPath().get();
    if (!editor || !editor->GetPath().IsEvenDistribution()) return false;
    const std::vector<CControl*> snapped = SnappedControls(layers, *editor);
    if (snapped.empty()) return false;
    const float count = static_cast<float>(snapped.size());
    for (std::size_t k = 0; k < snapped.size(); ++k) {
        CControl& control = *snapped[k];
        const CPath& path = *control.GetPath();
        const float distance = static_cast<float>(k) * SpreadLength(path) / count;
        control.PlaceOnPath(path.GetPositionAtDistance(distance));
    }
    return true;
}

void DistributeAllPaths(const LayerList& layers, const CPathEditorControl& paths) {
    for (const CPathEditorControl::PathPtr& editor : paths.GetPaths())
        DistributeEvenly(layers, paths, editor.get());
}

bool DeletePathRecord(Level& level, const LayerList& layers, std::int32_t id) {
    std::vector<CPath>& records = level.GetContent().Paths;
    const auto record =
        std::find_if(records.begin(), records.end(), [id](const CPath& path) { return path.GetId() == id; });
    if (record == records.end()) return false;
    for (const LayerPtr& layer : layers.GetLayers()) {
        for (const ControlPtr& control : layer->GetControls()) {
            if (control->GetPath() && control->GetPath()->GetId() == id) {
                control->SetPath(nullptr);
                control->SetSnap(false);
            }
        }
    }
    records.erase(record);
    return true;
}

}  // namespace tarn::le
