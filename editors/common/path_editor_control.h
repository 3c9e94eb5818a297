// The editable paths of one level or background: the list, the current path and its selected point
// or handle, and the edits the editors' tools make from the mouse (select, create point by point,
// insert, delete, drag points, handles and whole paths, open and close). Not a widget: its owner
// passes positions in level or background coordinates, draws it and receives "on_select_path_point"
// (with a null sender) whenever the selection is set.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

#include "editors/common/path_editor.h"

namespace brio::gui {
class CBaseWidget;
}

namespace tarn {

class CPathEditorControl : public brio::misc::CRefCountedObj {
public:
    using PathPtr = boost::intrusive_ptr<CPathEditor>;

    /// The owner (not counted, may be null) receives "on_select_path_point".
    explicit CPathEditorControl(brio::gui::CBaseWidget* owner);
    ~CPathEditorControl() override;

    // The list.
    /// Empties the list and the selection; a pending new path stays pending; no event.
    void Clear();
    /// A complete copy of the path (same id), appended.
    PathPtr AddPath(const CPath& path);
    /// Each child element of the group read into a new path, in order.
    void LoadPaths(const brio::core::CSettingsGroup& group);
    /// A "paths" element with every path, indented by that many tabs.
    void WritePaths(std::string& file, int indent) const;
    void RemovePath(const PathPtr& path);
    PathPtr FindPath(const std::wstring& name) const;
    PathPtr FindPathById(std::int32_t id) const;
    /// The path at that place becomes current (null for an empty list or a place outside it); the
    /// selected point and handle are cleared when the path changes. No event.
    PathPtr SelectPathByIndex(int index);
    const PathPtr& GetSelectedPath() const { return m_CurrentPath; }
    /// Clears the selection, then makes the path current; no event.
    void SetCurrentPath(const PathPtr& path);
    void ClearSelection();
    const std::vector<PathPtr>& GetPaths() const { return m_Paths; }

    // Selection and editing.
    /// A whole point, a handle of the current path's point, or null (clears the current path);
    /// false only for null. Always sends the event.
    bool SelectPoint(CPath::CPoint* point);
    /// The selected point's handles (with the handles shown), else the points of the paths, the
    /// last path first. A miss clears the selection, with the event.
    bool SelectAt(const brio::misc::Vector<float>& position);
    /// The last path whose curve passes within the tolerance; its point at the end of the segment hit
    /// is selected and the handles are not drawn.
    bool SelectOnCurve(const brio::misc::Vector<float>& position, float tolerance);
    /// Appends a point to the current path, first starting a new path ("Path " and its id) when one
    /// is pending; true when a path was started.
    bool AddPoint(const brio::misc::Vector<float>& position);
    /// A point halfway along the segment arriving at the selected point, then selected.
    void InsertPoint();
    /// Removes the selected point; a path left with fewer than two points is deleted (true).
    bool DeletePoint();
    void DeleteCurrentPath();
    /// Ends the creation of the current path: closed as asked, or deleted (true) below two points.
    bool FinishPath(bool closed);
    bool SetClosed(bool closed);
    /// Straight (true) or curved arriving segment of the selected point; false when nothing changed.
    bool SetLineFlag(bool line);
    unsigned int GetPointCount() const;

    void SetShowHandles(bool show) { m_ShowHandles = show; }
    bool IsShowHandles() const { return m_ShowHandles; }
    CPath::CPathPoint* GetSelectedPoint() const { return m_SelectedPoint; }
    CPath::CPoint* GetSelectedHandle() const { return m_SelectedHandle; }
    bool IsSegmentHit() const { return m_SegmentHit; }
    bool IsNewPathPending() const { return m_NewPathPending; }
    const CPathEditor::MarkerPtr& GetPointMarker() const { return m_PointMarker; }
    const CPathEditor::MarkerPtr& GetHandleMarker() const { return m_HandleMarker; }

    // Dragging.
    void BeginPointDrag(const brio::misc::Vector<float>& position);
    /// Moves the selected handle alone, or the selected point with its handles, by the step.
    void DragPoint(const brio::misc::Vector<float>& position);
    void EndPointDrag() { m_PointDragging = false; }
    bool BeginPathDrag(const brio::misc::Vector<float>& position);
    void DragPath(const brio::misc::Vector<float>& position);
    void EndPathDrag();
    bool IsDragging() const { return m_PathDragging; }
    bool IsPointDragging() const { return m_PointDragging; }

    /// Every path, then the selected point's handles when shown.
    void Draw(brio::graphics::CRenderer* renderer) const;

private:
    /// Whether the point's box, the handle marker's size centred on it, holds the position.
    bool HandleHit(const brio::misc::Vector<float>& handle, const brio::misc::Vector<float>& position) const;
    /// Removes the current path from the list, starts the next path afresh and clears the selection.
    void DropCurrentPath();

    std::vector<PathPtr> m_Paths;
    bool m_NewPathPending = true;
    bool m_ShowHandles = false;
    bool m_PointDragging = false;
    bool m_PathDragging = false;
    brio::misc::Vector<float> m_LastPosition;
    brio::graphics::Color m_HandleLineColor{255, 255, 0, 255};
    brio::gui::CBaseWidget* m_Owner;
    CPathEditor::MarkerPtr m_PointMarker;
    CPathEditor::MarkerPtr m_HandleMarker;
    PathPtr m_CurrentPath;
    CPath::CPathPoint* m_SelectedPoint = nullptr;
    CPath::CPoint* m_SelectedHandle = nullptr;
    bool m_SegmentHit = false;
};

}  // namespace tarn
