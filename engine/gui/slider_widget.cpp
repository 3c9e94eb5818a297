#include "engine/gui/slider_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

namespace {

constexpr int SliderBroadcastBits = BroadcastOnMouseMove | BroadcastOnMouseUp;

}  // namespace

CSliderWidget::CSliderWidget() : CValueWidget(std::wstring(), LayerTop, SliderBroadcastBits) {
    Build(graphics::CImage(), graphics::CImage());
}

CSliderWidget::CSliderWidget(const graphics::CImage& sliderImage, const graphics::CImage& thumbImage,
                             const std::wstring& id, unsigned int layer, int broadcastMask)
    : CValueWidget(id, layer, broadcastMask | SliderBroadcastBits) {
    Build(sliderImage, thumbImage);
}

void CSliderWidget::Build(const graphics::CImage& slider, const graphics::CImage& thumb) {
    m_Slider = new CImageWidget(slider, std::wstring(), LayerTop, 0);
    m_Thumb = new CImageWidget(thumb, std::wstring(), LayerTop, 0);
    SetSize(m_Slider->GetSize().x, m_Slider->GetSize().y);
}

void CSliderWidget::SetSize(float width, float height) {
    CValueWidget::SetSize(width, height);
    if (m_Slider) m_Slider->SetSize(width, height);
    PlaceThumb();
}

void CSliderWidget::PlaceThumb() {
    if (!m_Thumb) return;
    const misc::Vector<float> thumb = m_Thumb->GetSize();
    const float room = m_Size.x - m_Insets.Left - m_Insets.Right - thumb.x;
    m_Thumb->SetOffset(m_Insets.Left + m_Value * room, (m_Size.y - thumb.y) / 2);
}

void CSliderWidget::SetValue(float value, bool notify) {
    m_Value = std::clamp(value, 0.0f, 1.0f);
    if (!(m_Value == m_Value)) m_Value = 0.0f;  // NaN
    PlaceThumb();
    if (notify) OnValueChanged();
}

void CSliderWidget::FollowPointer(const misc::Vector<int>& point) {
    const float room = m_Size.x - m_Insets.Left - m_Insets.Right - m_Thumb->GetSize().x;
    if (room <= 0.0f) return;
    const float value = std::clamp(
        (static_cast<float>(point.x) - m_Insets.Left - m_Thumb->GetSize().x / 2) / room, 0.0f, 1.0f);
    if (value != m_Value) SetValue(value, true);
}

bool CSliderWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys,
                                bool broadcast) {
    if (broadcast) return false;
    if (button != LeftButton) return CValueWidget::OnMouseDown(point, button, keys, false);
    const boost::intrusive_ptr<CSliderWidget> hold(this);
    m_Dragging = true;
    FollowPointer(point);
    return true;
}

bool CSliderWidget::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (!m_Dragging || broadcast) return CValueWidget::OnMouseMove(point, keys, broadcast);
    const boost::intrusive_ptr<CSliderWidget> hold(this);
    FollowPointer(point);
    return true;
}

bool CSliderWidget::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (m_Dragging && !broadcast && button == LeftButton) {
        m_Dragging = false;
        return true;
    }
    return CValueWidget::OnMouseUp(point, button, keys, broadcast);
}

void CSliderWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    for (const core::CSettingsGroup* group :
         {&description::FindTemplate(description, templates, L"slider"), &description}) {
        graphics::CImage image;
        if (description::ReadPicture(*group, L"image", image)) {
            m_Slider->SetImage(image);
            SetSize(m_Slider->GetSize().x, m_Slider->GetSize().y);
        }
        if (description::ReadPicture(*group, L"thumb_image", image)) m_Thumb->SetImage(image);
        if (const core::CSettingsGroup* insets = group->GetChildRef(L"insets"))
            SetInsets(description::ReadInsets(*insets));
    }
    CValueWidget::Load(description, templates);
    PlaceThumb();
}

void CSliderWidget::DoDraw(graphics::CRenderer* renderer) {
    m_Slider->Render(renderer);
    m_Thumb->Render(renderer);
    CValueWidget::DoDraw(renderer);
}

}  // namespace brio::gui
