#include "editors/level/le_panel_widget.h"

#include "engine/core/settings_group.h"
#include "game/common/widget_registration.h"

namespace tarn::le {

using brio::misc::Vector;

namespace {

/// The background picture passes on keys and moves broadcast to it.
constexpr int BackImageBroadcasts = brio::gui::BroadcastOnChar | brio::gui::BroadcastOnKeyDown |
                                    brio::gui::BroadcastOnKeyUp | brio::gui::BroadcastOnMouseMove;

}  // namespace

CPanelWidget::CPanelWidget()
    : CWidget(std::wstring(), 0, brio::gui::BroadcastOnMouseMove | brio::gui::BroadcastOnMouseUp) {}

CPanelWidget::~CPanelWidget() {
    m_BackImage.reset();
}

void CPanelWidget::Follow(const Vector<int>& point) {
    SetOffset(GetOffset().x + static_cast<float>(point.x) - m_GrabPoint.x,
              GetOffset().y + static_cast<float>(point.y) - m_GrabPoint.y);
}

bool CPanelWidget::OnMouseDown(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    const boost::intrusive_ptr<CPanelWidget> hold(this);
    if (CWidget::OnMouseDown(point, button, keys, broadcast)) return true;
    if (broadcast) return false;
    if (m_Dragable) {
        m_Dragging = true;
        m_GrabPoint = Vector<float>(static_cast<float>(point.x), static_cast<float>(point.y));
    }
    return true;
}

bool CPanelWidget::OnMouseMove(const Vector<int>& point, int keys, bool broadcast) {
    if (m_Dragging) Follow(point);
    return CWidget::OnMouseMove(point, keys, broadcast);
}

bool CPanelWidget::OnMouseUp(const Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (m_Dragging) {
        Follow(point);
        m_Dragging = false;
    }
    return CWidget::OnMouseUp(point, button, keys, broadcast);
}

void CPanelWidget::Load(const brio::core::CSettingsGroup& description,
                        const brio::core::CSettingsGroup& templates) {
    if (m_BackImage) RemoveWidget(m_BackImage);
    m_BackImage = new brio::gui::CImageWidget(description.GetValue(L"back_image"), std::wstring(), 0,
                                              BackImageBroadcasts);
    m_BackImage->GetImage().SetFlags(brio::graphics::CImage::FlagBoxImage);
    m_BackImage->SetOffset(0, 0);
    SetSize(m_BackImage->GetSize().x, m_BackImage->GetSize().y);
    AddWidget(m_BackImage);
    if (description.IsValue(L"dragable")) m_Dragable = description.GetValue(L"dragable") == L"true";
    CWidget::Load(description, templates);
    // The element's size may differ from the picture's: the picture covers the panel, no more.
    m_BackImage->SetSize(GetSize().x, GetSize().y);
}

RegisterPanelWidget::RegisterPanelWidget() {
    RegisterWidgetType<CPanelWidget>(L"le_panel_widget");
}

}  // namespace tarn::le
