#include "engine/gui/scroll_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

namespace {

constexpr int ScrollBroadcastBits = BroadcastOnMouseMove | BroadcastOnMouseUp;

}  // namespace

CScrollWidget::CScrollWidget() : CValueWidget(std::wstring(), LayerTop, ScrollBroadcastBits) {
    Build(graphics::CImage(), graphics::CImage(), graphics::CImage(), graphics::CImage());
}

CScrollWidget::CScrollWidget(const graphics::CImage& backImage, const graphics::CImage& thumbImage,
                             const graphics::CImage& topImage, const graphics::CImage& bottomImage,
                             bool vertical, const std::wstring& id, unsigned int layer, int broadcastMask)
    : CValueWidget(id, layer, broadcastMask | ScrollBroadcastBits), m_Vertical(vertical) {
    Build(backImage, thumbImage, topImage, bottomImage);
}

void CScrollWidget::Build(const graphics::CImage& back, const graphics::CImage& thumb,
                          const graphics::CImage& top, const graphics::CImage& bottom) {
    m_Back = new CImageWidget(back, std::wstring(), LayerTop, 0);
    m_Thumb = new CImageWidget(thumb, std::wstring(), LayerTop, 0);
    m_Top = new CButtonWidget(top, nullptr, std::wstring(), LayerTop, 0);
    m_Bottom = new CButtonWidget(bottom, nullptr, std::wstring(), LayerTop, 0);
    AddWidget(m_Top);
    AddWidget(m_Bottom);
    const misc::Vector<float> length = m_Back->GetSize();
    SetSize(m_Vertical ? NaturalThickness() : length.x, m_Vertical ? length.y : NaturalThickness());
}

float CScrollWidget::NaturalThickness() const {
    float thickness = 0.0f;
    const CWidget* parts[] = {m_Back.get(), m_Thumb.get(), m_Top.get(), m_Bottom.get()};
    for (const CWidget* part : parts)
        thickness = std::max(thickness, m_Vertical ? part->GetSize().x : part->GetSize().y);
    return thickness;
}

void CScrollWidget::SetSize(float width, float height) {
    if (m_Vertical && width == 0.0f) width = m_Size.x;
    if (!m_Vertical && height == 0.0f) height = m_Size.y;
    CValueWidget::SetSize(width, height);
    Arrange();
}

float CScrollWidget::TrackStart() const {
    return m_Vertical ? m_Top->GetSize().y : m_Top->GetSize().x;
}

float CScrollWidget::TrackLength() const {
    const float length = m_Vertical ? m_Size.y : m_Size.x;
    const float ends =
        m_Vertical ? m_Top->GetSize().y + m_Bottom->GetSize().y : m_Top->GetSize().x + m_Bottom->GetSize().x;
    return std::max(0.0f, length - ends);
}

float CScrollWidget::ThumbLength() const {
    const float track = TrackLength();
    const misc::Vector<float> natural = m_Thumb->GetPreferredSize();
    const float least = std::min(track, m_Vertical ? natural.y : natural.x);
    return std::max(least, track * std::min(1.0f, m_PageSize / m_MaxValue));
}

void CScrollWidget::Arrange() {
    if (!m_Back || !m_Top) return;  // during construction
    m_Back->SetSize(m_Size.x, m_Size.y);
    const float track = TrackLength(), thumb = ThumbLength();
    const float range = m_MaxValue - m_PageSize;
    const float at = TrackStart() + (range > 0.0f ? (track - thumb) * m_Value / range : 0.0f);
    if (m_Vertical) {
        m_Top->SetOffset(0.0f, 0.0f);
        m_Bottom->SetOffset(0.0f, m_Size.y - m_Bottom->GetSize().y);
        m_Thumb->SetOffset(0.0f, at);
        m_Thumb->SetSize(m_Size.x, thumb);
    } else {
        m_Top->SetOffset(0.0f, 0.0f);
        m_Bottom->SetOffset(m_Size.x - m_Bottom->GetSize().x, 0.0f);
        m_Thumb->SetOffset(at, 0.0f);
        m_Thumb->SetSize(thumb, m_Size.y);
    }
}

void CScrollWidget::SetValue(float value) {
    if (value != value) value = 0.0f;  // NaN
    m_Value = std::clamp(value, 0.0f, std::max(0.0f, m_MaxValue - m_PageSize));
    Arrange();
    OnValueChanged();
}

void CScrollWidget::SetMaxValue(float maximum) {
    if (!(maximum >= 1.0f)) maximum = 1.0f;  // also NaN
    m_Value = m_Value * maximum / m_MaxValue;
    m_MaxValue = maximum;
    if (maximum < m_PageSize) SetPageSize(maximum);
    Arrange();
}

void CScrollWidget::SetPageSize(float page) {
    m_PageSize = std::clamp(page, 1.0f, m_MaxValue);
    Arrange();
}

void CScrollWidget::OnChildAction(const std::wstring& event, CWidget* sender) {
    if (event == L"pressed" && (sender == m_Top.get() || sender == m_Bottom.get())) {
        SetValue(m_Value + (sender == m_Top.get() ? -m_ButtonValue : m_ButtonValue));
        return;
    }
    CValueWidget::OnChildAction(event, sender);
}

bool CScrollWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys,
                                bool broadcast) {
    if (CValueWidget::OnMouseDown(point, button, keys, broadcast)) return true;
    if (broadcast || button != LeftButton) return false;
    const boost::intrusive_ptr<CScrollWidget> hold(this);
    const float along = Along(point);
    const float thumbStart = m_Vertical ? m_Thumb->GetOffset().y : m_Thumb->GetOffset().x;
    if (along >= thumbStart && along < thumbStart + ThumbLength()) {
        m_Dragging = true;
        m_DragOffset = along - thumbStart;
    } else {
        SetValue(m_Value + (along < thumbStart ? -m_PageSize : m_PageSize));
    }
    return true;
}

bool CScrollWidget::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (!m_Dragging || broadcast) return CValueWidget::OnMouseMove(point, keys, broadcast);
    const float room = TrackLength() - ThumbLength();
    if (room > 0.0f) {
        const boost::intrusive_ptr<CScrollWidget> hold(this);
        SetValue((Along(point) - m_DragOffset - TrackStart()) / room * (m_MaxValue - m_PageSize));
    }
    return true;
}

bool CScrollWidget::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (m_Dragging && !broadcast && button == LeftButton) {
        m_Dragging = false;
        return true;
    }
    return CValueWidget::OnMouseUp(point, button, keys, broadcast);
}

bool CScrollWidget::OnMouseWheel(const misc::Vector<int>& point, int delta, int keys, bool broadcast) {
    if (CValueWidget::OnMouseWheel(point, delta, keys, broadcast)) return true;
    if (broadcast) return false;
    SetValue(m_Value - m_MouseWheelK * static_cast<float>(delta));
    return true;
}

void CScrollWidget::LoadKeys(const core::CSettingsGroup& group) {
    graphics::CImage image;
    if (description::ReadPicture(group, L"back_image", image)) m_Back->SetImage(image);
    if (description::ReadPicture(group, L"thumb_image", image)) m_Thumb->SetImage(image);
    if (description::ReadPicture(group, L"top_image", image)) m_Top->SetImage(image);
    if (description::ReadPicture(group, L"bottom_image", image)) m_Bottom->SetImage(image);
    description::ReadBool(group, L"vertical", m_Vertical);
    description::ReadFloat(group, L"mouse_wheel_k", m_MouseWheelK);
    description::ReadFloat(group, L"button_value", m_ButtonValue);
}

void CScrollWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    LoadKeys(description::FindTemplate(description, templates, L"scroll"));
    LoadKeys(description);
    // The pictures give the size; a described width or height wins.
    const misc::Vector<float> length = m_Back->GetSize();
    const float thickness = NaturalThickness();
    CValueWidget::SetSize(m_Vertical ? thickness : length.x, m_Vertical ? length.y : thickness);
    CValueWidget::Load(description, templates);
    Arrange();
}

void CScrollWidget::DoDraw(graphics::CRenderer* renderer) {
    m_Back->Render(renderer);
    m_Thumb->Render(renderer);
    CValueWidget::DoDraw(renderer);
}

}  // namespace brio::gui
