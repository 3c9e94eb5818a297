// Tool 5 of the level editor: slides every object snapped to one path along it together. A press on
// a snapped object (the lead) starts the move; the lead follows the pointer along its path and the
// others keep their distances along the path from it, counting round the path's ends; the release
// records the moved objects' states at the time line's current frame.
#pragma once

#include <vector>

#include "editors/level/le_main_window.h"

namespace tarn::le {

/// The distance brought into the path's course (the closing segment only on a closed path): one
/// before the start counts back from the end, one beyond the end wraps; 0 on a course of no length.
float WrapPathDistance(const CPath& path, float distance);

class CLevelEditorMainWindow::CToolBatchMoving : public CLevelEditorMainWindow::CToolWidget {
public:
    CToolBatchMoving(CLevelEditorMainWindow& window, LayerList& layers, CPathEditorControl& paths);
    ~CToolBatchMoving() override;

    /// Ends a move in progress without recording it.
    void Reset() override;

    /// A left press on a snapped control starts a move; always false.
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    /// Hands the moved controls to the key recording.
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;

    bool IsMoving() const { return m_Moving; }
    CControl* GetLeadControl() const { return m_LeadControl; }
    const std::vector<CControl*>& GetMovedControls() const { return m_MovedControls; }

private:
    bool m_Moving = false;
    brio::misc::Vector<int> m_PressPosition{0, 0};
    brio::misc::Vector<int> m_GrabOffset{0, 0};
    float m_LeadDistance = 0.0f;
    std::vector<float> m_DistanceOffsets;
    std::vector<CControl*> m_MovedControls;
    CControl* m_LeadControl = nullptr;
};

}  // namespace tarn::le
