// A slider: a track picture and a thumb picture placed by the value in [0, 1] between the left and
// right insets. A left press on the slider moves the thumb under the pointer and drags it until the
// release (the window's capture keeps the moves coming); each change by the user raises
// "value_changed".
#pragma once

#include "engine/graphics/image.h"
#include "engine/gui/image_widget.h"
#include "engine/gui/value_widget.h"

namespace brio::gui {

class CSliderWidget : public CValueWidget {
public:
    /// No pictures (the factory's "slider_widget").
    CSliderWidget();
    /// The slider takes the track picture's size; the mask gains mouse moves and releases.
    CSliderWidget(const graphics::CImage& sliderImage, const graphics::CImage& thumbImage,
                  const std::wstring& id, unsigned int layer, int broadcastMask);

    /// Clamped to [0, 1]; the thumb moves; with notify OnValueChanged.
    void SetValue(float value, bool notify);
    float GetValue() const { return m_Value; }
    CImageWidget* GetThumb() const { return m_Thumb.get(); }

    void SetSize(float width, float height) override;
    bool OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;
    bool OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) override;
    bool OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) override;

    /// From the "slider_template" and then the element: "image" (track), "thumb_image" and the child
    /// "insets"; then the base keys.
    void Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) override;
    void DoDraw(graphics::CRenderer* renderer) override;

private:
    void Build(const graphics::CImage& slider, const graphics::CImage& thumb);
    void PlaceThumb();
    /// The value the thumb takes when centred on the point; notifies when it changes.
    void FollowPointer(const misc::Vector<int>& point);

    float m_Value = 0.0f;
    bool m_Dragging = false;
    boost::intrusive_ptr<CImageWidget> m_Slider;
    boost::intrusive_ptr<CImageWidget> m_Thumb;
};

}  // namespace brio::gui
