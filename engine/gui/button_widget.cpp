#include "engine/gui/button_widget.h"

#include <algorithm>

#include "engine/core/settings_group.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/gui_description.h"
#include "engine/gui/gui_sound.h"

namespace brio::gui {

namespace {

constexpr int ButtonBroadcastBits = BroadcastOnMouseMove | BroadcastOnMouseUp;
constexpr const wchar_t* StateColorKeys[CButtonWidget::StateCount] = {L"color_normal", L"color_over",
                                                                      L"color_pressed", L"color_disabled"};

}  // namespace

CButtonWidget::CButtonWidget() : CWidget(std::wstring(), LayerTop, ButtonBroadcastBits) {
    SetImage(graphics::CImage());
}

CButtonWidget::CButtonWidget(const graphics::CImage& image, const LabelPtr& label, const std::wstring& id,
                             unsigned int layer, int broadcastMask)
    : CWidget(id, layer, broadcastMask | ButtonBroadcastBits) {
    TakeLabel(label);
    SetImage(image);
}

void CButtonWidget::TakeLabel(const LabelPtr& label) {
    m_Label = label;
    if (!m_Label) return;
    m_Label->SetJustifications(JustifyCenterH, JustifyCenterV);
    m_Label->SetAnchors(AnchorLeft | AnchorRight | AnchorTop | AnchorBottom);
    AddWidget(m_Label);
}

void CButtonWidget::SetImage(const graphics::CImage& image) {
    const misc::Vector<int> size = image.GetTextureSize();
    const int quarter = size.x / StateCount;
    for (int i = 0; i < StateCount; ++i) {
        graphics::CImage part(image);
        if (part.GetTexture()) {
            part.SetSourceRect(misc::Rect<int>(i * quarter, 0, quarter, size.y));
            part.SetRect(
                misc::Rect<float>(0.0f, 0.0f, static_cast<float>(quarter), static_cast<float>(size.y)));
        }
        if (!m_Images[i])
            m_Images[i] = new CImageWidget(part, std::wstring(), LayerTop, 0);
        else
            m_Images[i]->GetImage() = part;
        m_Images[i]->SetSize(static_cast<float>(quarter), static_cast<float>(size.y));
    }
    FitSize();
}

void CButtonWidget::FitSize() {
    misc::Vector<float> size = m_Images[0]->GetSize();
    if (m_Label) {
        const misc::Vector<float> text = m_Label->GetPreferredSize();
        size = {std::max(size.x, text.x), std::max(size.y, text.y)};
    }
    SetSize(size.x, size.y);
    if (m_Label) {
        m_Label->SetOffset(0.0f, 0.0f);
        m_Label->SetSize(size.x, size.y);
        m_Label->SetColor(m_LabelColors[m_State]);
    }
}

CImageWidget* CButtonWidget::GetStateImage(int state) const {
    return state >= 0 && state < StateCount ? m_Images[state].get() : nullptr;
}

void CButtonWidget::SetText(const std::wstring& text) {
    if (m_Label) m_Label->SetText(text);
}

void CButtonWidget::SetLabelColor(States state, const graphics::Color& color) {
    if (state < 0 || state >= StateCount) return;
    m_LabelColors[state] = color;
    if (m_Label && state == m_State) m_Label->SetColor(color);
}

void CButtonWidget::DisableButton(bool disable) {
    if (disable == (m_State == StateDisabled)) return;
    m_Pressed = false;
    SetButtonState(m_State, disable ? StateDisabled : StateNormal);
}

void CButtonWidget::SetButtonState(States from, States to) {
    if (to < 0 || to >= StateCount) return;
    m_FadeFrom = from >= 0 && from < StateCount ? from : to;
    m_FadeStart = m_Timer.GetTime();
    m_State = to;
    if (m_Label) m_Label->SetColor(m_LabelColors[to]);
}

void CButtonWidget::ChangeState(States to) {
    if (to != m_State) SetButtonState(m_State, to);
}

void CButtonWidget::OnButtonPressed() {
    PlayGuiSound(m_PressSound);
    OnChildAction(L"pressed", this);
}

bool CButtonWidget::Contains(const misc::Vector<int>& point) const {
    return point.x >= 0 && point.y >= 0 && point.x < m_Size.x && point.y < m_Size.y;
}

bool CButtonWidget::OnMouseMove(const misc::Vector<int>& point, int keys, bool broadcast) {
    if (m_State == StateDisabled) return false;
    const bool inside = Contains(point);
    if (m_Pressed)
        ChangeState(inside ? StatePressed : StateNormal);
    else
        ChangeState(inside ? StateOver : StateNormal);
    if (broadcast) return false;
    CWidget::OnMouseMove(point, keys, false);
    return true;
}

bool CButtonWidget::OnMouseDown(const misc::Vector<int>& point, MouseButtons button, int keys,
                                bool broadcast) {
    if (broadcast || m_State == StateDisabled) return false;
    if (button != LeftButton) return CWidget::OnMouseDown(point, button, keys, false);
    m_Pressed = true;
    ChangeState(StatePressed);
    return true;
}

bool CButtonWidget::OnMouseUp(const misc::Vector<int>& point, MouseButtons button, int keys, bool broadcast) {
    if (button != LeftButton || !m_Pressed)
        return broadcast ? false : CWidget::OnMouseUp(point, button, keys, false);
    m_Pressed = false;
    const bool click = !broadcast && Contains(point);
    ChangeState(Contains(point) ? StateOver : StateNormal);
    if (click) {
        const boost::intrusive_ptr<CButtonWidget> hold(this);
        OnButtonPressed();
    }
    return !broadcast;
}

void CButtonWidget::LoadKeys(const core::CSettingsGroup& group) {
    graphics::CImage image;
    if (description::ReadPicture(group, L"image", image)) SetImage(image);
    for (int i = 0; i < StateCount; ++i) description::ReadColor(group, StateColorKeys[i], m_LabelColors[i]);
    description::ReadString(group, L"press_sound", m_PressSound);
    description::ReadFloat(group, L"fade_time", m_FadeTime);
    if (!m_Label && (group.IsValue(L"font") || group.IsValue(L"text"))) TakeLabel(new CLabelWidget());
}

void CButtonWidget::Load(const core::CSettingsGroup& description, const core::CSettingsGroup& templates) {
    const core::CSettingsGroup& shared = description::FindTemplate(description, templates, L"button");
    LoadKeys(shared);
    LoadKeys(description);
    if (m_Label) {
        m_Label->LoadTextKeys(shared);
        m_Label->LoadTextKeys(description);
    }
    FitSize();
    CWidget::Load(description, templates);
}

void CButtonWidget::DoDraw(graphics::CRenderer* renderer) {
    float shown = 1.0f;
    if (m_FadeTime > 0.0f && m_FadeFrom != m_State && m_Timer.Get())
        shown = std::clamp((m_Timer.GetTime() - m_FadeStart) / m_FadeTime, 0.0f, 1.0f);
    if (shown < 1.0f) {
        m_Images[m_FadeFrom]->SetColor(graphics::Color());
        m_Images[m_FadeFrom]->Render(renderer);
    }
    m_Images[m_State]->SetColor(graphics::Color(255, 255, 255, static_cast<int>(255.0f * shown)));
    m_Images[m_State]->Render(renderer);
    CWidget::DoDraw(renderer);
}

}  // namespace brio::gui
