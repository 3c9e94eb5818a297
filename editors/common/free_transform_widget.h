// The move, resize and rotate frame the editors lay over a selection: eight transform handles on the
// corners and edge midpoints of a rectangle, four rotation handles on the corners and a pivot, the
// centre of rotation. The owner places it with SetLocation, calls its mouse handlers with positions
// in the frame parent's coordinates (the frame keeps no size of its own, so the toolkit's routing does
// not reach it), and reads GetRect and GetAngle back on "moved", "resized" and "rotated", which the
// frame sends to its parent during a drag. The frame never touches the objects itself.
#pragma once

#include <map>
#include <string>

#include "engine/base/rect.h"
#include "engine/gui/widget.h"

namespace brio::gui {
class CImageWidget;
}

namespace tarn {

/// The foot of the perpendicular from p on the line through a and b; lines within 0.001 of vertical
/// or horizontal are taken as exactly so.
brio::misc::Vector<float> PerpendicularFoot(const brio::misc::Vector<float>& a, const brio::misc::Vector<float>& b,
                                            const brio::misc::Vector<float>& p);
/// Whether f, a point of the line through a and b, lies strictly between them.
bool IsInsideSegment(const brio::misc::Vector<float>& a, const brio::misc::Vector<float>& b,
                     const brio::misc::Vector<float>& f);

class CFreeTransformWidget : public brio::gui::CWidget {
public:
    /// Handle keys: the edge midpoints left, right, top, bottom, then the corners top-left,
    /// top-right, bottom-left, bottom-right; 8 and 9 name the saved pivot and frame offset.
    static constexpr int LeftMiddle = 0, RightMiddle = 1, TopMiddle = 2, BottomMiddle = 3;
    static constexpr int TopLeft = 4, TopRight = 5, BottomLeft = 6, BottomRight = 7;
    static constexpr int SavedPivot = 8, SavedOffset = 9;
    /// Snapping step of a rotation with Control held: 15 degrees with pi taken as 3.1415.
    static constexpr float DefaultRotationStep = 0.2617917f;

    CFreeTransformWidget(const std::wstring& transformImage, const std::wstring& rotationImage,
                         const std::wstring& pivotImage);
    ~CFreeTransformWidget() override;

    /// Places the frame (parent coordinates, size, radians), rebuilds its children, ends every drag.
    void SetLocation(const brio::misc::Vector<float>& position, const brio::misc::Vector<float>& size, float angle);
    /// The frame's rectangle at angle 0 about the same centre, in the parent's coordinates.
    brio::misc::Rect<float> GetRect() const;
    float GetAngle() const { return m_Angle; }
    /// Hides and disables the four edge handles (or shows and enables them).
    void HideHandles(bool hide);
    bool AreEdgeHandlesHidden() const { return m_EdgeHandlesHidden; }
    /// False: only the pivot and the rotation handles can be grabbed.
    void SetResizable(bool resizable) { m_Resizable = resizable; }
    bool IsResizable() const { return m_Resizable; }
    /// Starts a move drag as if the inside had been pressed at (x, y).
    void BeginMove(float x, float y);
    /// Moves the frame by minus the offset (the keyboard nudges).
    void SubtractOffset(const brio::misc::Vector<float>& offset);

    bool IsMoving() const { return m_Moving; }
    bool IsResizing() const { return m_Resizing; }
    bool IsRotating() const { return m_Rotating; }
    bool IsPivotDragging() const { return m_PivotDragging; }
    void SetRotationStep(float step) { m_RotationStep = step; }
    const boost::intrusive_ptr<brio::gui::CWidget>& GetTransformHandle(int key) const;
    const boost::intrusive_ptr<brio::gui::CWidget>& GetRotationHandle(int key) const;
    const boost::intrusive_ptr<brio::gui::CImageWidget>& GetPivot() const { return m_Pivot; }
    /// The centre of a child in the frame's own coordinates.
    static brio::misc::Vector<float> CentreOf(const brio::gui::CBaseWidget& widget);

    // Positions in the parent's coordinates; only the left button starts a drag.
    bool OnMouseDown(const brio::misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseMove(const brio::misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const brio::misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    /// The children, then the white outline through the corner handles.
    void DoDraw(brio::graphics::CRenderer* renderer) override;

private:
    using HandleMap = std::map<int, boost::intrusive_ptr<brio::gui::CWidget>>;

    void SaveDragState();
    void DragHandle(const brio::misc::Vector<float>& delta, int key);
    void RotateBy(float theta);
    /// The rotation of the drag so far, or false when its distances vanish.
    bool RotationAngle(const brio::misc::Vector<float>& delta, int keys, float& theta) const;
    bool IsInsideFrame(float x, float y) const;
    /// Whether a visible, enabled child's outline holds the point (frame coordinates).
    static bool Hits(const brio::gui::CBaseWidget& widget, const brio::misc::Vector<float>& p);
    static void CentreOn(brio::gui::CBaseWidget& widget, const brio::misc::Vector<float>& centre);
    brio::misc::Vector<float> Centre(int key) const { return CentreOf(*m_TransformHandles.at(key)); }
    /// The rotation handles centred on the corner handles again.
    void CentreRotationHandles();
    void StartDrag(const brio::misc::Vector<int>& point);

    HandleMap m_TransformHandles;
    HandleMap m_RotationHandles;
    boost::intrusive_ptr<brio::gui::CImageWidget> m_Pivot;
    bool m_Moving = false;
    bool m_Resizing = false;
    bool m_Rotating = false;
    bool m_PivotDragging = false;
    int m_ActiveHandle = -1;
    float m_Angle = 0.0f;
    float m_AngleAtDragStart = 0.0f;
    brio::misc::Vector<float> m_RotationGrabPoint;
    brio::misc::Vector<float> m_DragStart;
    std::map<int, brio::misc::Vector<float>> m_Saved;
    bool m_EdgeHandlesHidden = false;
    bool m_Resizable = true;
    brio::misc::Vector<float> m_LastMousePosition;
    float m_RotationStep = DefaultRotationStep;
};

}  // namespace tarn
