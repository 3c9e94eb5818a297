// The level editor's default tool: selects controls by click and by a dragged rectangle (with their
// groups), keeps the selection in step with the object tree and moves, scales and turns it with the
// transform frame. Keys nudge the selection by one unit, align, distribute and mirror it (Control with
// H, T, M; Alt as well for the second form) and clone it (keypad plus); an Alt drag drags copies.
//
//   Ptr<CToolSelectControl> tool(new CToolSelectControl(window, layers, paths));
//   view->AddWidget(tool);   // raises "selection_changed", "controls_modified", "control_double_click"
#pragma once

#include <map>
#include <vector>

#include "editors/common/free_transform_widget.h"
#include "editors/level/le_main_window.h"
#include "engine/base/poly.h"

namespace tarn::le {

class CLevelEditorMainWindow::CToolSelectControl : public CLevelEditorMainWindow::CToolWidget {
public:
    /// Above this width or height a scaling of the selection stops at the control.
    static constexpr float MaxControlSize = 1000.0f;

    CToolSelectControl(CLevelEditorMainWindow& window, LayerList& layers, CPathEditorControl& paths);
    ~CToolSelectControl() override;

    /// Ends the rectangle and empties the selection; "selection_changed".
    void Reset() override;
    void SyncSelection(brio::gui::CTreeWidget& tree, bool toTree) override;

    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                     bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys,
                   bool broadcast) override;
    bool OnDoubleClick(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnKeyDown(int key, int keys, int data, bool broadcast) override;
    /// The frame's "moved", "rotated" and "resized" (or the tool's own after a key) transform the
    /// selection; every other event stops here.
    void OnChildAction(const std::wstring& event, brio::gui::CWidget* sender) override;
    void DoDraw(brio::graphics::CRenderer* renderer) override;

    /// Clones every selected leaf control within its layer; the copies become the selection.
    void DuplicateSelection();

    /// In selection order: the order the controls joined it.
    const std::vector<CControl*>& GetSelection() const { return m_Selection; }
    /// The controls the rectangle being dragged touches, not yet in the selection.
    const std::vector<CControl*>& GetBandSet() const { return m_BandSet; }
    bool IsBandActive() const { return m_BandActive; }
    CFreeTransformWidget& GetFrame() const { return *m_Frame; }

private:
    /// A control as captured: position normalised to the frame's rectangle, size and angle.
    struct Record {
        float u, v, width, height, angle;
    };

    void ClearSelection();
    void Select(CControl& control);
    void Deselect(CControl& control);
    void SelectGroupMembers();
    /// Drops from the list the group controls whose members are selected or in the rectangle.
    void DeselectGroupsOfMembers();
    void SelectionChanged();
    void UpdateFrame();
    void CaptureSelection();
    void ApplyFrameToSelection();
    /// With one control selected the frame's rectangle starts at its unturned corner again.
    void FitFrameToSingle();
    void UpdateRubberBand();
    void EndRubberBand();
    /// Ctrl+H (horizontal) and Ctrl+T: onto the frame's centre line, then, when distribute, spaced.
    void Align(bool horizontal, bool distribute);
    void Mirror(bool topToBottom);
    /// The key step after align and mirror: captured anew, then "moved" as from the frame.
    void Recapture();

    std::vector<CControl*> m_Selection;
    std::vector<CControl*> m_BandSet;
    boost::intrusive_ptr<CFreeTransformWidget> m_Frame;
    bool m_BandActive = false;
    brio::misc::Poly<4> m_Band;
    std::map<CControl*, Record> m_Captured;
    brio::misc::Rect<float> m_CapturedRect{0.0f, 0.0f, 0.0f, 0.0f};
    float m_CapturedAngle = 0.0f;
    brio::misc::Vector<float> m_PressPosition{0.0f, 0.0f};
    bool m_DuplicatePending = false;
};

}  // namespace tarn::le
