// A scroll bar: a back picture over its whole length, a thumb whose length shows the page size and
// whose place shows the value, and a step button at each end (four-state button pictures). The value
// lies in [0, maximum - page size]; the thumb is dragged with the left button (the window's capture
// keeps the moves coming), a press on the track beside the thumb moves by a page, the end buttons step
// by the button value and the wheel by the wheel factor per notch. Vertical bars run top to bottom,
// horizontal ones left to right. Each SetValue raises "value_changed".
#pragma once

#include "engine/graphics/image.h"
#include "engine/gui/button_widget.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/value_widget.h"

namespace brio::gui {

class CScrollWidget : public CValueWidget {
public:
    /// Vertical, without pictures (the factory's "scroll_widget").
    CScrollWidget();
    /// The mask gains mouse moves and releases. Value 0, maximum 1, page size 1.
    CScrollWidget(const graphics::CImage& backImage, const graphics::CImage& thumbImage,
                  const graphics::CImage& topImage, const graphics::CImage& bottomImage, bool vertical,
                  const std::wstring& id, unsigned int layer, int broadcastMask);

    /// Clamped to [0, maximum - page size]; the thumb moves; raises "value_changed" always.
    void SetValue(float value);
    float GetValue() const { return m_Value; }
    /// At least 1; the value keeps its proportion; the page size shrinks to it when larger.
    void SetMaxValue(float maximum);
    float GetMaxValue() const { return m_MaxValue; }
    /// Clamped to [1, maximum].
    void SetPageSize(float page);
    float GetPageSize() const { return m_PageSize; }
    bool IsVertical() const { return m_Vertical; }
    void SetMouseWheelK(float k) { m_MouseWheelK = k; }
    float GetMouseWheelK() const { return m_MouseWheelK; }
    void SetButtonValue(float step) { m_ButtonValue = step; }
    float GetButtonValue() const { return m_ButtonValue; }
    CImageWidget* GetThumb() const { return m_Thumb.get(); }
    CButtonWidget* GetTopButton() const { return m_Top.get(); }
    CButtonWidget* GetBottomButton() const { return m_Bottom.get(); }

    /// A thickness of 0 (the width of a vertical bar, the height of a horizontal one) keeps the
    /// current one.
    void SetSize(float width, float height) override;

    /// The end buttons step; other events go on to the parent.
    void OnChildAction(const std::wstring& event, CWidget* sender) override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    /// Unless a child takes it: SetValue(value - wheel factor * delta), handled.
    bool OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) override;

    /// From the "scroll_template" and then the element: "back_image", "thumb_image", "top_image",
    /// "bottom_image", "vertical", "mouse_wheel_k", "button_value"; then the base keys.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    void DoDraw(graphics::CRenderer* renderer) override;

private:
    void Build(const graphics::CImage& back, const graphics::CImage& thumb, const graphics::CImage& top,
               const graphics::CImage& bottom);
    void LoadKeys(const core::CSettingsGroup& group);
    /// The thickness the pictures give (their largest extent across the bar).
    float NaturalThickness() const;
    /// Places the buttons at the ends, the back over the whole bar and the thumb on the track.
    void Arrange();
    /// Start and length of the track between the buttons, along the bar.
    float TrackStart() const;
    float TrackLength() const;
    float ThumbLength() const;
    /// The coordinate along the bar.
    float Along(const misc::Vector<int>& point) const {
        return static_cast<float>(m_Vertical ? point.y : point.x);
    }

    float m_Value = 0.0f;
    float m_MaxValue = 1.0f;
    float m_PageSize = 1.0f;
    float m_MouseWheelK = 1.0f;
    float m_ButtonValue = 1.0f;
    bool m_Vertical = true;
    bool m_Dragging = false;
    /// Where along the thumb the drag took it.
    float m_DragOffset = 0.0f;
    boost::intrusive_ptr<CImageWidget> m_Back;
    boost::intrusive_ptr<CImageWidget> m_Thumb;
    boost::intrusive_ptr<CButtonWidget> m_Top;
    boost::intrusive_ptr<CButtonWidget> m_Bottom;
};

}  // namespace brio::gui
