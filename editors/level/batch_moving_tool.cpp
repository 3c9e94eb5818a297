#include "editors/level/batch_moving_tool.h"

#include <cmath>

#include "editors/level/key_recording.h"
#include "editors/level/path_tools.h"
#include "engine/gui/checkbox_widget.h"

namespace tarn::le {

namespace {

using brio::misc::Vector;

/// Distance along the path from its start.
float DistanceFromStart(const CPath& path, const PathPosition& position) {
    return path.GetDistance(PathPosition(), position);
}

}  // namespace

float WrapPathDistance(const CPath& path, float distance) {
    float course = path.GetLength();
    if (!path.IsClosed() && path.GetPointCount() > 0) course -= path.GetPathPoint(0)->GetLength();
    if (!(course > 0.0f)) return 0.0f;
    distance = std::fmod(distance, course);
    return distance < 0.0f ? distance + course : distance;
}

CLevelEditorMainWindow::CToolBatchMoving::CToolBatchMoving(CLevelEditorMainWindow& window, LayerList& layers,
                                                           CPathEditorControl& paths)
    : CToolWidget(L"batch_moving", window, layers, paths, PointerBroadcasts) {}

CLevelEditorMainWindow::CToolBatchMoving::~CToolBatchMoving() = default;

void CLevelEditorMainWindow::CToolBatchMoving::Reset() {
    CToolWidget::Reset();
    // The controls may go with the canvas: nothing of them is kept past a reset.
    m_Moving = false;
    m_MovedControls.clear();
    m_DistanceOffsets.clear();
    m_LeadControl = nullptr;
}

bool CLevelEditorMainWindow::CToolBatchMoving::OnMouseDown(const Vector<int>& point, MouseButtons button,
                                                           int /*keys*/, bool /*broadcast*/) {
    if (button != LeftButton) return false;
    Reset();
    const Vector<float> p = ToolLevelPosition(m_Window, point);
    m_PressPosition = Vector<int>(p);
    for (const LayerPtr& layer : m_Layers.GetLayers()) {
        for (const ControlPtr& control : layer->GetControls()) {
            if (control->GetPathEditor() && control->GetPath() && control->IsSnap() &&
                control->GetPoly().IsContains(p.x, p.y)) {
                m_LeadControl = control.get();
                break;
            }
        }
        if (m_LeadControl) break;
    }
    if (!m_LeadControl) return false;
    const CPath& path = *m_LeadControl->GetPath();
    m_LeadDistance = DistanceFromStart(path, m_LeadControl->GetPathPosition());
    m_GrabOffset = Vector<int>(path.GetPoint(m_LeadControl->GetPathPosition()) - p);
    for (const LayerPtr& layer : m_Layers.GetLayers()) {
        for (const ControlPtr& control : layer->GetControls()) {
            if (control->GetPathEditor() != m_LeadControl->GetPathEditor() || !control->IsSnap()) continue;
            m_MovedControls.push_back(control.get());
            m_DistanceOffsets.push_back(DistanceFromStart(path, control->GetPathPosition()) - m_LeadDistance);
        }
    }
    m_Moving = true;
    return false;
}

bool CLevelEditorMainWindow::CToolBatchMoving::OnMouseMove(const Vector<int>& point, int /*keys*/,
                                                           bool /*broadcast*/) {
    if (!m_Moving) return false;
    const CPath& path = *m_LeadControl->GetPath();
    const Vector<float> target = ToolLevelPosition(m_Window, point) + m_GrabOffset;
    const float distance = DistanceFromStart(path, path.FindNearestPosition(target));
    for (std::size_t k = 0; k < m_MovedControls.size(); ++k) {
        CControl& control = *m_MovedControls[k];
        control.SetPathPosition(
            path.GetPositionAtDistance(WrapPathDistance(path, distance + m_DistanceOffsets[k])));
        const Vector<float> at = path.GetPoint(control.GetPathPosition());
        control.SetPos(at.x, at.y);
    }
    return false;
}

bool CLevelEditorMainWindow::CToolBatchMoving::OnMouseUp(const Vector<int>& /*point*/,
                                                         MouseButtons /*button*/, int /*keys*/,
                                                         bool /*broadcast*/) {
    if (!m_Moving) return false;
    m_Moving = false;
    m_Window.RecordKeys(m_MovedControls);
    return false;
}

}  // namespace tarn::le
