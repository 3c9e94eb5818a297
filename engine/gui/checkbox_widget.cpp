#include "engine/gui/checkbox_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/gui/gui_description.h"

namespace brio::gui {

namespace {

constexpr int CheckboxBroadcastBits = BroadcastOnMouseMove;
/// Space between the box and its caption.
constexpr float CaptionGap = 4.0f;

bool Inside(const misc::Vector<int>& point, const misc::Vector<float>& size) {
    return point.x >= 0 && point.y >= 0 && point.x < size.x && point.y < size.y;
}

}  // namespace

CCheckboxWidget::CCheckboxWidget() : CWidget(std::wstring(), LayerTop, CheckboxBroadcastBits) {
    Build();
}

CCheckboxWidget::CCheckboxWidget(const graphics::CImage& boxImage, const graphics::CImage& checkImage,
                                 const graphics::CFont* font, const std::wstring& caption,
                                 const std::wstring& id, unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask | CheckboxBroadcastBits) {
    Build();
    m_Box->SetImage(boxImage);
    m_CheckMark->SetImage(checkImage);
    m_Caption->SetFont(font);
    m_Caption->SetText(caption);
    Arrange();
}

void CCheckboxWidget::Build() {
    // The pictures are drawn by DoDraw, the caption as a child.
    for (auto* image : {&m_Box, &m_CheckMark, &m_GreyBox, &m_GreyCheck})
        *image = new CImageWidget(graphics::CImage(), std::wstring(), LayerTop, 0);
    m_Caption = new CLabelWidget(nullptr, std::wstring(), std::wstring(), LayerTop, 0);
    m_Caption->SetJustifications(JustifyLeft, JustifyCenterV);
    AddWidget(m_Caption);
    ShowImages();
}

void CCheckboxWidget::Arrange() {
    const misc::Vector<float> box = m_Box->GetSize();
    m_Caption->ResizeToFitText(true);
    const misc::Vector<float> text = m_Caption->GetSize();
    const float height = std::max(box.y, text.y);
    m_Caption->SetOffset(box.x + (text.x > 0 ? CaptionGap : 0.0f), 0.0f);
    m_Caption->SetSize(text.x, height);
    for (CImageWidget* image : {m_Box.get(), m_CheckMark.get(), m_GreyBox.get(), m_GreyCheck.get()})
        image->SetOffset((box.x - image->GetSize().x) / 2, (height - image->GetSize().y) / 2);
    SetSize(m_Caption->GetOffset().x + text.x, height);
}

void CCheckboxWidget::ShowImages() {
    const bool grey = m_State == StateUnspecified;
    m_GreyBox->SetFlags(grey ? 0 : FlagHidden);
    m_GreyCheck->SetFlags(grey ? 0 : FlagHidden);
    m_Box->SetFlags(grey ? FlagHidden : 0);
    m_CheckMark->SetFlags(m_State == StateChecked ? 0 : FlagHidden);
}

void CCheckboxWidget::Check(bool checked, bool notify) {
    const int old = m_State;
    m_State = checked ? StateChecked : StateUnchecked;
    if (old != m_State) m_ChangeStart = m_Timer.GetTime();
    ShowImages();
    if (notify) OnCheckChanged();
}

void CCheckboxWidget::SetUnspecifiedState() {
    m_State = StateUnspecified;
    ShowImages();
}

void CCheckboxWidget::OnCheckChanged() {
    RaiseEvent(L"check_changed");
}

bool CCheckboxWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys,
                                  bool broadcast) {
    if (broadcast) return false;
    if (button != LeftButton) return CWidget::OnMouseDown(point, button, keys, false);
    m_Pressed = true;
    return true;
}

bool CCheckboxWidget::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys,
                                bool broadcast) {
    if (broadcast) return false;
    if (button != LeftButton || !m_Pressed) return CWidget::OnMouseUp(point, button, keys, false);
    m_Pressed = false;
    if (Inside(point, m_Size)) {
        const boost::intrusive_ptr<CCheckboxWidget> hold(this);
        Check(m_State != StateChecked, true);
    }
    return true;
}

void CCheckboxWidget::LoadKeys(const core::CSettingsGroup& group) {
    graphics::CImage image;
    if (description::ReadPicture(group, L"box_image", image)) m_Box->SetImage(image);
    if (description::ReadPicture(group, L"check_image", image)) m_CheckMark->SetImage(image);
    if (description::ReadPicture(group, L"grey_box_image", image)) m_GreyBox->SetImage(image);
    if (description::ReadPicture(group, L"grey_check_image", image)) m_GreyCheck->SetImage(image);
    description::ReadFloat(group, L"check_time", m_CheckTime);
    m_Caption->LoadTextKeys(group);
}

void CCheckboxWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    LoadKeys(description::FindTemplate(description, templates, L"checkbox"));
    LoadKeys(description);
    Arrange();
    CWidget::Load(description, templates);
}

void CCheckboxWidget::DoDraw(graphics::CRenderer* renderer) {
    for (CImageWidget* image : {m_Box.get(), m_GreyBox.get(), m_GreyCheck.get()})
        if (!(image->GetFlags() & FlagHidden)) image->Render(renderer);
    // The mark fades towards its state over the check time.
    float shown = m_State == StateChecked ? 1.0f : 0.0f;
    if (m_CheckTime > 0.0f && m_Timer.Get() && m_State != StateUnspecified) {
        const float done = std::clamp((m_Timer.GetTime() - m_ChangeStart) / m_CheckTime, 0.0f, 1.0f);
        shown = m_State == StateChecked ? done : 1.0f - done;
    }
    if (shown > 0.0f) {
        m_CheckMark->SetColor(graphics::Color(255, 255, 255, static_cast<int>(255.0f * shown)));
        m_CheckMark->Render(renderer);
    }
    CWidget::DoDraw(renderer);
}

}  // namespace brio::gui
