#include "editors/common/path_editor_control.h"

#include <algorithm>
#include <cmath>

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/image_widget.h"

namespace tarn {

using brio::misc::Vector;

namespace {

const wchar_t* const PointMarkerImage = L"gui_controls_bezierbase";
const wchar_t* const HandleMarkerImage = L"gui_controls_bezieredit";
const wchar_t* const SelectEvent = L"on_select_path_point";

CPathEditor::MarkerPtr MakeMarker(const wchar_t* image) {
    return CPathEditor::MarkerPtr(new brio::gui::CImageWidget(image, std::wstring(), 0, 0));
}

}  // namespace

CPathEditorControl::CPathEditorControl(brio::gui::CBaseWidget* owner)
    : m_Owner(owner), m_PointMarker(MakeMarker(PointMarkerImage)), m_HandleMarker(MakeMarker(HandleMarkerImage)) {}

CPathEditorControl::~CPathEditorControl() = default;

void CPathEditorControl::Clear() {
    m_Paths.clear();
    ClearSelection();
}

CPathEditorControl::PathPtr CPathEditorControl::AddPath(const CPath& path) {
    PathPtr editor(new CPathEditor(m_PointMarker, path));
    m_Paths.push_back(editor);
    return editor;
}

void CPathEditorControl::LoadPaths(const brio::core::CSettingsGroup& group) {
    for (const auto& child : group.GetChildren()) {
        PathPtr editor(new CPathEditor(m_PointMarker));
        m_Paths.push_back(editor);
        editor->Load(*child);
    }
}

void CPathEditorControl::WritePaths(std::string& file, int indent) const {
    file.append(static_cast<std::size_t>(std::max(0, indent)), '\t');
    file += "<paths>\n";
    for (const PathPtr& path : m_Paths) path->Write(file, indent + 1);
    file.append(static_cast<std::size_t>(std::max(0, indent)), '\t');
    file += "</paths>\n";
}

void CPathEditorControl::RemovePath(const PathPtr& path) {
    m_Paths.erase(std::remove(m_Paths.begin(), m_Paths.end(), path), m_Paths.end());
}

CPathEditorControl::PathPtr CPathEditorControl::FindPath(const std::wstring& name) const {
    for (const PathPtr& path : m_Paths)
        if (path->GetPath().GetName() == name) return path;
    return nullptr;
}

CPathEditorControl::PathPtr CPathEditorControl::FindPathById(std::int32_t id) const {
    for (const PathPtr& path : m_Paths)
        if (path->GetPath().GetId() == id) return path;
    return nullptr;
}

CPathEditorControl::PathPtr CPathEditorControl::SelectPathByIndex(int index) {
    const PathPtr path =
        index >= 0 && index < static_cast<int>(m_Paths.size()) ? m_Paths[static_cast<std::size_t>(index)] : nullptr;
    if (path != m_CurrentPath) {
        // A point of the previous path must not stay selected on the new one.
        m_SelectedPoint = nullptr;
        m_SelectedHandle = nullptr;
    }
    m_CurrentPath = path;
    return m_CurrentPath;
}

void CPathEditorControl::SetCurrentPath(const PathPtr& path) {
    ClearSelection();
    m_CurrentPath = path;
}

void CPathEditorControl::ClearSelection() {
    m_CurrentPath = nullptr;
    m_SelectedPoint = nullptr;
    m_SelectedHandle = nullptr;
    m_SegmentHit = false;
}

bool CPathEditorControl::SelectPoint(CPath::CPoint* point) {
    bool result = true;
    if (auto* whole = dynamic_cast<CPath::CPathPoint*>(point)) {
        m_SelectedPoint = whole;
        m_SelectedHandle = nullptr;
    } else if (point) {
        m_SelectedHandle = point;
        m_SelectedPoint = m_CurrentPath ? m_CurrentPath->FindPointByControl(point) : nullptr;
    } else {
        ClearSelection();
        result = false;
    }
    if (m_Owner) m_Owner->OnChildAction(SelectEvent, nullptr);
    return result;
}

bool CPathEditorControl::HandleHit(const Vector<float>& handle, const Vector<float>& position) const {
    const Vector<float> half = m_HandleMarker->GetSize() * 0.5f;
    return position.x >= handle.x - half.x && position.x <= handle.x + half.x && position.y >= handle.y - half.y &&
           position.y <= handle.y + half.y;
}

bool CPathEditorControl::SelectAt(const Vector<float>& position) {
    if (m_SelectedPoint && m_ShowHandles) {
        CPath::CPoint* hit = nullptr;
        if (HandleHit(m_SelectedPoint->GetFirst().GetPos(), position)) hit = &m_SelectedPoint->GetFirst();
        if (HandleHit(m_SelectedPoint->GetSecond().GetPos(), position)) hit = &m_SelectedPoint->GetSecond();
        if (hit) return SelectPoint(hit);
    }
    CPath::CPathPoint* found = nullptr;
    for (auto it = m_Paths.rbegin(); it != m_Paths.rend() && !found; ++it) {
        found = (*it)->FindPointAt(position);
        if (found) {
            m_CurrentPath = *it;
            m_SegmentHit = false;
        }
    }
    return SelectPoint(found);
}

bool CPathEditorControl::SelectOnCurve(const Vector<float>& position, float tolerance) {
    ClearSelection();
    for (auto it = m_Paths.rbegin(); it != m_Paths.rend(); ++it) {
        const CPath& path = (*it)->GetPath();
        if (path.GetPointCount() == 0) continue;
        const PathPosition nearest = (*it)->FindNearestPosition(position);
        const Vector<float> at = path.GetPoint(nearest);
        if (std::hypot(at.x - position.x, at.y - position.y) > tolerance) continue;
        m_CurrentPath = *it;
        m_SegmentHit = true;
        const int index = nearest.point < path.GetPointCount() ? nearest.point : 0;
        return SelectPoint((*it)->FindPointAt(path.GetPathPoint(index)->GetPos()));
    }
    return false;
}

bool CPathEditorControl::AddPoint(const Vector<float>& position) {
    bool started = false;
    if (m_NewPathPending) {
        PathPtr path(new CPathEditor(m_PointMarker));
        path->GetPath().SetDefaultName();
        m_Paths.push_back(path);
        m_CurrentPath = path;
        m_SelectedPoint = nullptr;
        m_SelectedHandle = nullptr;
        m_NewPathPending = false;
        started = true;
    }
    if (m_CurrentPath) SelectPoint(m_CurrentPath->AddPoint(position));
    return started;
}

void CPathEditorControl::InsertPoint() {
    if (!m_CurrentPath || !m_SelectedPoint) return;
    SelectPoint(m_CurrentPath->InsertPoint(m_SelectedPoint, 0.5f));
}

void CPathEditorControl::DropCurrentPath() {
    m_NewPathPending = true;
    RemovePath(m_CurrentPath);
    SelectPoint(nullptr);
}

bool CPathEditorControl::DeletePoint() {
    if (!m_CurrentPath || !m_SelectedPoint) return false;
    const PathPtr path = m_CurrentPath;
    SelectPoint(path->RemovePoint(m_SelectedPoint));
    if (path->GetPath().GetPointCount() >= 2) return false;
    m_CurrentPath = path;
    DropCurrentPath();
    return true;
}

void CPathEditorControl::DeleteCurrentPath() {
    if (m_CurrentPath) DropCurrentPath();
}

bool CPathEditorControl::FinishPath(bool closed) {
    m_NewPathPending = true;
    if (!m_CurrentPath) return false;
    if (m_CurrentPath->GetPath().GetPointCount() >= 2) {
        m_CurrentPath->SetClosed(closed);
        return false;
    }
    DropCurrentPath();
    return true;
}

bool CPathEditorControl::SetClosed(bool closed) {
    return m_CurrentPath && m_CurrentPath->SetClosed(closed);
}

bool CPathEditorControl::SetLineFlag(bool line) {
    if (!m_SelectedPoint || m_SelectedPoint->IsLine() == line) return false;
    m_SelectedPoint->SetLine(line);
    if (m_CurrentPath) m_CurrentPath->UpdateSegmentLength(m_CurrentPath->GetPath().IndexOf(m_SelectedPoint));
    return true;
}

unsigned int CPathEditorControl::GetPointCount() const {
    return m_CurrentPath ? static_cast<unsigned int>(m_CurrentPath->GetPath().GetPointCount()) : 0u;
}

void CPathEditorControl::BeginPointDrag(const Vector<float>& position) {
    if (!SelectAt(position)) return;
    m_PointDragging = true;
    m_LastPosition = position;
}

void CPathEditorControl::DragPoint(const Vector<float>& position) {
    if (!m_PointDragging) return;
    const Vector<float> delta = position - m_LastPosition;
    if (m_SelectedHandle) {
        m_SelectedHandle->SetPos(m_SelectedHandle->GetPos() + delta);
    } else if (m_SelectedPoint) {
        m_SelectedPoint->SetPos(m_SelectedPoint->GetPos() + delta);
    }
    if (m_SelectedPoint && m_CurrentPath) {
        const int n = m_CurrentPath->GetPath().GetPointCount();
        const int i = m_CurrentPath->GetPath().IndexOf(m_SelectedPoint);
        if (i >= 0) {
            m_CurrentPath->UpdateSegmentLength(i);
            m_CurrentPath->UpdateSegmentLength(i + 1 < n ? i + 1 : 0);
        }
    }
    m_LastPosition = position;
}

bool CPathEditorControl::BeginPathDrag(const Vector<float>& position) {
    if (!SelectAt(position)) return false;
    m_PathDragging = true;
    m_LastPosition = position;
    if (m_CurrentPath) m_CurrentPath->SetHighlighted(true);
    return true;
}

void CPathEditorControl::DragPath(const Vector<float>& position) {
    if (!m_PathDragging || !m_CurrentPath) return;
    m_CurrentPath->Move(position - m_LastPosition);
    m_LastPosition = position;
}

void CPathEditorControl::EndPathDrag() {
    m_PathDragging = false;
    if (m_CurrentPath) m_CurrentPath->SetHighlighted(false);
}

void CPathEditorControl::Draw(brio::graphics::CRenderer* renderer) const {
    for (const PathPtr& path : m_Paths) path->Draw(renderer);
    if (!renderer || !m_SelectedPoint || m_SegmentHit || !m_ShowHandles || !m_CurrentPath) return;
    const CPath& path = m_CurrentPath->GetPath();
    const int i = path.IndexOf(m_SelectedPoint);
    if (i < 0) return;
    const bool open = !path.IsClosed();
    const Vector<float> half = m_HandleMarker->GetSize() * 0.5f;
    auto drawHandle = [&](const Vector<float>& handle) {
        renderer->RenderLine(handle, m_SelectedPoint->GetPos(), m_HandleLineColor);
        m_HandleMarker->SetOffset(handle.x - half.x, handle.y - half.y);
        m_HandleMarker->Render(renderer);
    };
    if (!(open && i == 0)) drawHandle(m_SelectedPoint->GetFirst().GetPos());
    if (!(open && i == path.GetPointCount() - 1)) drawHandle(m_SelectedPoint->GetSecond().GetPos());
}

}  // namespace tarn
