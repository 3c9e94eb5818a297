// A free-transform frame around a location (position, contour, angle): eight resize handles on the
// corners and edge middles, four rotation handles outside the corners and a pivot. Dragging a resize
// handle scales the location from the opposite side, a rotation handle turns it about the pivot, the
// pivot image moves the pivot. A list of further locations follows the transformation. Raises
// "changed" while the location changes, "pivot_moved" while the pivot moves and "transform_ended"
// when a drag that changed the location ends. Loaded from "transformation_widget" elements
// (docs/gui-descriptions.md).
#pragma once

#include <array>
#include <vector>

#include "engine/base/location.h"
#include "engine/gui/image_widget.h"

namespace brio::gui {

class CTransformationWidget : public CWidget {
public:
    static constexpr int FlagCanResize = 1;
    static constexpr int FlagCanRotate = 2;
    /// Stored and shown; distorting drags are not built.
    static constexpr int FlagCanDistort = 4;
    static constexpr int FlagMaintainRatio = 8;
    enum DragTypes { NoDrag = 0, DragResizePoint = 1, DragRotatePoint = 2, DragPivotPoint = 3, DragAll = 4 };
    static constexpr int ResizeHandleCount = 8;
    static constexpr int RotateHandleCount = 4;

    CTransformationWidget();
    explicit CTransformationWidget(const std::wstring& id);
    ~CTransformationWidget() override;

    /// Store and place the handles; no event.
    void SetLocation(const misc::Location& location);
    const misc::Location& GetLocation() const { return m_Location; }
    void SetPivot(const misc::Vector<float>& pivot);
    const misc::Vector<float>& GetPivot() const { return m_Pivot; }
    /// The pivot to the middle of the contour; no event.
    void PivotToCenter();

    /// Stores the flags and shows the handles they allow (with resize and ratio only the corners).
    void SetTransformFlags(int flags);
    int GetTransformFlags() const { return m_TransformFlags; }

    /// Starts a drag of the whole location from the point (truncated to whole pixels).
    void BeginMoving(const misc::Vector<float>& point);
    /// Ends any drag without an event.
    void EndMoving() { m_DragType = NoDrag; }
    DragTypes GetDragType() const { return m_DragType; }
    /// Moves the location and the pivot by the offset, then "changed".
    void Move(const misc::Vector<float>& offset);

    void ResetTransformingLocations();
    /// Appends a copy, expressed relative to the current location.
    void AddTransformingLocation(const misc::Location& location);
    /// The first (next) entry carried through the transformation since it was expressed; false, out
    /// unchanged, when there is none (also before any GetFirstTransformingLocation).
    bool GetFirstTransformingLocation(misc::Location& out);
    bool GetNextTransformingLocation(misc::Location& out);
    /// Expresses every entry, as it stands now, relative to the current location.
    void AdaptTransformingLocations();
    /// With entries: one entry and false, the location becomes it; otherwise the axis-aligned rectangle
    /// around all their corners. Then the entries are expressed anew and the pivot goes to the middle.
    void FitLocation(bool fitToBounds);

    /// Where a handle stands (widget coordinates); the handle widgets for drawing and tests.
    misc::Vector<float> GetResizeHandlePos(int index) const;
    misc::Vector<float> GetRotateHandlePos(int index) const;
    CImageWidget* GetResizeHandle(int index) const { return m_ResizeHandles[index].get(); }
    CImageWidget* GetRotateHandle(int index) const { return m_RotateHandles[index].get(); }
    CImageWidget* GetPivotImage() const { return m_PivotImage.get(); }

    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;

    /// From the "transformation_template" and then the element: "resize_handle", "rotate_handle",
    /// "pivot_image" (pictures), "rotate_distance"; then the base keys.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    /// The contour's outline, then the handles.
    void DoDraw(graphics::CRenderer* renderer) override;

private:
    using ImagePtr = boost::intrusive_ptr<CImageWidget>;
    struct Entry {
        misc::Location location;                     // as last expressed
        std::array<misc::Vector<float>, 4> corners;  // coefficients in the location of that time
        misc::Vector<float> pos;
        float angle = 0.0f;  // the location's angle at that time
        bool valid = false;  // false while the location had no area
    };

    void MakeHandles();
    void PlaceHandles();
    void Express(Entry& entry) const;
    misc::Location Map(const Entry& entry) const;
    bool Hits(const CImageWidget& handle, const misc::Vector<float>& at,
              const misc::Vector<float>& point) const;
    void ResizeTo(const misc::Vector<float>& point);
    void RotateTo(const misc::Vector<float>& point);
    void LoadKeys(const core::CSettingsGroup& group);

    misc::Location m_Location;
    misc::Vector<float> m_Pivot;
    int m_TransformFlags = FlagCanResize | FlagCanRotate | FlagCanDistort;
    DragTypes m_DragType = NoDrag;
    int m_DragHandle = 0;
    misc::Vector<float> m_DragStart;
    misc::Location m_StartLocation;
    misc::Vector<float> m_StartPivot;
    std::vector<Entry> m_Entries;
    std::size_t m_Cursor = 0;
    bool m_HasCursor = false;
    std::array<ImagePtr, ResizeHandleCount> m_ResizeHandles;
    std::array<ImagePtr, RotateHandleCount> m_RotateHandles;
    ImagePtr m_PivotImage;
    float m_RotateDistance = 12.0f;
};

}  // namespace brio::gui
